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

static QString lineOf(const QString& path, const QString& newPath, const QString& qr, const QString& status)
{
    return QStringList { field(QDir::toNativeSeparators(path)), field(QDir::toNativeSeparators(newPath)), field(qr),
        status }
        .join(u'\t');
}

QStringList of(const UIFile& file)
{
    const FileStatus status = statusOf(file);
    const bool named = status == FileStatus::Renamed || status == FileStatus::WouldBeRenamed;
    QStringList lines { lineOf(file.path(), named ? file.newPath() : QString(), file.outcome.qr, statusWord(status)) };
    for (qsizetype i = 0; i < file.companions.size(); ++i) {
        lines.append(lineOf(file.companions[i].path, named ? file.companionNewPath(i) : QString(), file.outcome.qr,
            statusWord(status)));
    }
    return lines;
}

} // namespace FileLine
