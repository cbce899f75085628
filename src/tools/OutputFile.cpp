#include "OutputFile.h"

#include <QDir>
#include <QSaveFile>

namespace OutputFile {

QString write(const OutputPath::Target& target, const Fill& fill)
{
    if (const QString refused = OutputPath::refusal(target); !refused.isEmpty()) return refused;
    const auto failed
        = [&](const QString& why) { return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target.path), why); };
    // QSaveFile writes into the target of a link it finds at open; the
    // refusal above has made sure there is none, and the one below that
    // none came meanwhile. Without its fallback it never writes the target
    // in place, where a half-written file could be left.
    QSaveFile file(target.path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
    if (const QString why = fill(file); !why.isEmpty()) {
        file.cancelWriting();
        return failed(why);
    }
    if (const QString refused = OutputPath::refusal(target); !refused.isEmpty()) {
        file.cancelWriting();
        return refused;
    }
    if (!file.commit()) return failed(file.errorString());
    return {};
}

QString write(const OutputPath::Target& target, const QByteArray& contents)
{
    return write(target, [&](QFileDevice& file) {
        file.write(contents);
        return QString();
    });
}

} // namespace OutputFile
