/*
 * Reads, writes and extends files through POSIX calls on descriptors. A file's type is asked of
 * the descriptor already open, not of the path again, so the file checked is the file read or
 * extended. Inside, failures travel as errno numbers with 0 for success, and causeOf turns them
 * into text on the way out. writeWhole and append both go through writeAll and then forceToDisk,
 * which append skips unless durable is set.
 */
#include "JournalFile.h"

#include "files/PathTerms.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace JournalFile {

extern std::atomic<int> writeFault;

static QString causeOf(int error, const QString& path)
{
    return QStringLiteral("%1: %2").arg(qt_error_string(error), QDir::toNativeSeparators(path));
}

// A write that the test fault, or the system, refused; 0 when it went.
static int writeAll(int descriptor, const QByteArray& bytes)
{
    if (const int forced = writeFault.load()) return forced;
    qsizetype written = 0;
    // The system may take fewer bytes than offered, so the loop goes on from where it stopped: of
    // 100 bytes with 60 taken, the next call offers 40 from offset 60. A call broken off by a
    // signal is made again.
    while (written < bytes.size()) {
        const ssize_t wrote = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        written += wrote;
    }
    return 0;
}

static int forceToDisk(int descriptor)
{
    return ::fdatasync(descriptor) == 0 ? 0 : errno;
}

Read readRegular(const QString& path, qint64 limit)
{
    Read read;
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer. O_NOFOLLOW fails with
    // ELOOP when the last component is a link; links among the folders above are still followed.
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        if (errno == ENOENT)
            read.missing = true;
        else if (errno == ELOOP)
            read.error = QStringLiteral("it is a link, not a journal: %1").arg(path);
        else
            read.error = causeOf(errno, path);
        return read;
    }
    struct stat info;
    if (::fstat(descriptor, &info) != 0) {
        read.error = causeOf(errno, path);
    } else if (!S_ISREG(info.st_mode)) {
        read.error = QStringLiteral("it is not a regular file: %1").arg(QDir::toNativeSeparators(path));
    } else if (info.st_size > limit) {
        read.error = QStringLiteral("it is larger than a journal can be: %1").arg(QDir::toNativeSeparators(path));
    } else {
        // The size seen by fstat bounds the read, so bytes added to the file afterwards are left
        // out.
        read.bytes.resize(info.st_size);
        qint64 got = 0;
        while (got < info.st_size) {
            const ssize_t chunk = ::read(descriptor, read.bytes.data() + got, size_t(info.st_size - got));
            if (chunk < 0 && errno == EINTR) continue;
            if (chunk < 0) {
                read.error = causeOf(errno, path);
                break;
            }
            // The file became shorter since fstat; the truncate below drops the part of the buffer
            // that was never filled.
            if (chunk == 0) break;
            got += chunk;
        }
        // After a failed read this keeps the bytes that came before the failure, so look at ok()
        // before using them.
        read.bytes.truncate(got);
    }
    ::close(descriptor);
    return read;
}

QString makeFolder(const QString& folder)
{
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    // From the top, so that the folder that refuses is the one named.
    const QStringList steps = absolute.split(u'/');
    QString path;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // "/a/b" splits into "", "a" and "b": the empty first step is skipped, then "/a" and
        // "/a/b" are tried.
        path = i == 0 ? steps[0] : path + u'/' + steps[i];
        if (path.isEmpty()) continue;
        struct stat info;
        const QByteArray name = QFile::encodeName(path);
        if (::stat(name.constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return causeOf(ENOTDIR, path);
            continue;
        }
        // EEXIST means the folder appeared between stat and mkdir, which is as good as made here.
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return causeOf(errno, path);
    }
    return {};
}

QString writeWhole(const QString& path, const QByteArray& bytes)
{
    // Beside path, so that the rename stays within one file system. The number is padded to eight
    // hex digits: 255 gives ".000000ff.new".
    const QString temporary
        = QStringLiteral("%1.%2.new").arg(path).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QByteArray name = QFile::encodeName(temporary);
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return causeOf(errno, PathTerms::directoryPart(path));
    int error = writeAll(descriptor, bytes);
    // Forced before the rename, so that path never names contents that are still on their way to
    // the disk.
    if (error == 0) error = forceToDisk(descriptor);
    ::close(descriptor);
    // Skipped after an earlier error, which leaves the file already at path as it was.
    if (error == 0 && ::rename(name.constData(), QFile::encodeName(path).constData()) != 0) error = errno;
    if (error == 0) return {};
    ::unlink(name.constData());
    return causeOf(error, path);
}

QString append(const QString& path, const QByteArray& bytes, bool durable)
{
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return causeOf(errno, path);
    struct stat info;
    // Something other than a regular file has no errno of its own from fstat, so EINVAL stands for
    // it.
    int error = ::fstat(descriptor, &info) != 0 ? errno : (S_ISREG(info.st_mode) ? 0 : EINVAL);
    if (error == 0) error = writeAll(descriptor, bytes);
    if (error == 0 && durable) error = forceToDisk(descriptor);
    ::close(descriptor);
    return error == 0 ? QString() : causeOf(error, path);
}

} // namespace JournalFile
