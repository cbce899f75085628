/*
 * Does the journals' file work through Qt's file classes, with causes carried as text instead of
 * error numbers. Links and other things that are not regular files are turned away by path, before
 * the file is opened. Both writers ask for the forced fault first, so a test's fault leaves the
 * disk untouched. A whole file goes through QSaveFile, which puts it in place only at commit.
 */
#include "JournalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <io.h>

namespace JournalFile {

extern std::atomic<int> writeFault;

static QString causeOf(const QString& message, const QString& path)
{
    return QStringLiteral("%1: %2").arg(message, QDir::toNativeSeparators(path));
}

static QString forcedCause(const QString& path)
{
    const int forced = writeFault.load();
    return forced ? causeOf(qt_error_string(forced), path) : QString();
}

// Windows disks hold no pipes or devices by name; a link or a junction is
// still no journal.
static QString notRegular(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isShortcut() || info.isJunction())
        return QStringLiteral("it is a link, not a journal: %1").arg(QDir::toNativeSeparators(path));
    if (!info.isFile()) return QStringLiteral("it is not a regular file: %1").arg(QDir::toNativeSeparators(path));
    return {};
}

Read readRegular(const QString& path, qint64 limit)
{
    Read read;
    // exists follows a link and is false when its target is gone; the second test keeps such a
    // link from passing as missing, so that notRegular refuses it.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        read.missing = true;
        return read;
    }
    if ((read.error = notRegular(path)).isEmpty()) {
        QFile file(path);
        // A file of exactly limit bytes is still read. The read below is bounded by limit too,
        // should the file grow after this look.
        if (QFileInfo(path).size() > limit)
            read.error = QStringLiteral("it is larger than a journal can be: %1").arg(QDir::toNativeSeparators(path));
        else if (!file.open(QIODevice::ReadOnly))
            read.error = causeOf(file.errorString(), path);
        else
            read.bytes = file.read(limit);
    }
    return read;
}

QString makeFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir()) return {};
    if (info.exists()) return causeOf(QStringLiteral("Not a folder"), folder);
    // The deepest folder that is there is the one that refused.
    QString parent = QDir::cleanPath(QDir(folder).absolutePath());
    // Looked for before mkpath, which may add folders itself. With only C:/a there, C:/a/b/c
    // climbs to C:/a; a root is its own parent, which ends the climb.
    while (!QFileInfo(parent).isDir() && parent != QFileInfo(parent).path())
        parent = QFileInfo(parent).path();
    if (QDir().mkpath(folder)) return {};
    return causeOf(QStringLiteral("Could not make a folder there"), parent);
}

QString writeWhole(const QString& path, const QByteArray& bytes)
{
    if (QString forced = forcedCause(path); !forced.isEmpty()) return forced;
    QSaveFile file(path);
    // Written bytes may still sit in Qt's buffer, so flush belongs to the test: a full disk may
    // show only there.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = causeOf(file.errorString(), path);
        file.cancelWriting();
        return why;
    }
    ::_commit(file.handle());
    return file.commit() ? QString() : causeOf(file.errorString(), path);
}

QString append(const QString& path, const QByteArray& bytes, bool durable)
{
    if (QString forced = forcedCause(path); !forced.isEmpty()) return forced;
    // Opening for append would create a missing file; this refuses it first, as isFile is false
    // for a path with nothing there.
    if (QString why = notRegular(path); !why.isEmpty()) return why;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush())
        return causeOf(file.errorString(), path);
    if (durable) ::_commit(file.handle());
    return {};
}

} // namespace JournalFile
