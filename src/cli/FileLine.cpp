#include "FileLine.h"

#include "words/FileStatus.h"

#include <QDir>

namespace FileLine {

QString field(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString of(const UIFile& file)
{
    const FileStatus status = statusOf(file);
    const bool named = status == FileStatus::Renamed || status == FileStatus::WouldBeRenamed;
    return QStringList { field(QDir::toNativeSeparators(file.path())),
        field(named ? QDir::toNativeSeparators(file.newPath()) : QString()), field(file.outcome.qr),
        statusWord(status) }
        .join(u'\t');
}

} // namespace FileLine
