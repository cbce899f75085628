#include "FormatHint.h"

#include "rename/FolderFormat.h"
#include "rename/FormatTokens.h"

#include <QStringList>

namespace FormatHint {

QString of(const QString& format, PlatformName::Platform platform)
{
    QStringList hints;
    // The run's own test: a token filled from the value, as written, case
    // and all.
    const FormatTokens::Token& value = FormatTokens::value();
    if (!FormatTokens::namesByValue(format)) {
        hints.append(QStringLiteral("No %1 in the format: a run will rename no file. Press %2 to add it.")
                         .arg(value.text, value.label));
    }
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
    // Only the text the user typed: the tokens stand for values, and a QR
    // value with such a character is cleaned before it becomes a name.
    const QString typed = FormatTokens::withoutTokens(format);
    if (const std::optional<QChar> refused = PlatformName::refusedCharacter(typed, platform)) {
        hints.append(QStringLiteral("%1 cannot stand in a file name here: files would stay unchanged.")
                         .arg(PlatformName::shown(*refused)));
    }
    return hints.join(u' ');
}

} // namespace FormatHint
