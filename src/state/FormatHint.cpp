#include "FormatHint.h"

#include "rename/FolderFormat.h"

#include <QStringList>

namespace FormatHint {

// The text the user typed, without the formatters, which stand for values
// (a QR value with such a character is cleaned before it becomes a name).
static QString typedText(const QString& format)
{
    QString text = format;
    for (const QString& formatter : { u"{qr}"_qs, u"{file-name}"_qs, u"{file-number}"_qs })
        text.remove(formatter);
    return text;
}

QString of(const QString& format, PlatformName::Platform platform)
{
    QStringList hints;
    // The run's own test: the formatter as written, case and all.
    if (!format.contains(u"{qr}"))
        hints.append(QStringLiteral("No {qr} in the format: a run will rename no file. Press QR Data to add it."));
    switch (FolderFormat::exitOf(format, platform)) {
    case FolderFormat::Exit::None:
        break;
    case FolderFormat::Exit::Root:
        hints.append(QStringLiteral("A format may make folders inside the photos' folder, not start at a root: files "
                                    "would stay unchanged."));
        break;
    case FolderFormat::Exit::Parent:
        hints.append(QStringLiteral("A format may make folders inside the photos' folder, not step out with \"..\": "
                                    "files would stay unchanged."));
        break;
    }
    if (const std::optional<QChar> refused = PlatformName::refusedCharacter(typedText(format), platform)) {
        hints.append(QStringLiteral("%1 cannot stand in a file name here: files would stay unchanged.")
                         .arg(PlatformName::shown(*refused)));
    }
    return hints.join(u' ');
}

} // namespace FormatHint
