#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Fixture {

// Puts at path what a row of a table of output targets names, so that the
// table reads as words: nothing (empty), "link:" and where the link leads
// (seen from path's folder), "file:" and its text, "folder"; on POSIX systems
// also "hardlink:" and the file path becomes a second name of, and "pipe".
// False when it could not.
inline bool putAt(const QString& path, const QString& what)
{
    if (what.isEmpty()) return true;
    if (what.startsWith(u"link:")) return QFile::link(what.mid(5), path);
    if (what.startsWith(u"file:")) {
        QFile file(path);
        const QByteArray bytes = what.mid(5).toUtf8();
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    if (what == u"folder") return QDir().mkpath(path);
#ifdef Q_OS_UNIX
    if (what.startsWith(u"hardlink:")) {
        const QString original = QFileInfo(path).dir().filePath(what.mid(9));
        return ::link(QFile::encodeName(original).constData(), QFile::encodeName(path).constData()) == 0;
    }
    if (what == u"pipe") return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#endif
    return false;
}

} // namespace Fixture
