// What Linux and macOS share: the no-replace ladder and the words for
// failures.
#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include "files/PathTerms.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeRename {

static const Result renamed { Status::Renamed, {}, {} };

// Makes one system call, or fails it as a test asked: 0, or an errno.
template <typename Perform> static int systemCall(Call call, const QString& path, Perform perform)
{
    if (const int forced = forcedError(call, path)) return forced;
    return perform() == 0 ? 0 : errno;
}

static bool canWriteFolder(const QString& folder)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// A folder with the sticky bit lets only the owners of a file (or of the
// folder) rename it.
static bool keepsFilesToTheirOwners(const QString& folder, const QString& file)
{
    struct stat folderInfo;
    struct stat fileInfo;
    if (::stat(QFile::encodeName(folder).constData(), &folderInfo) != 0
        || ::lstat(QFile::encodeName(file).constData(), &fileInfo) != 0)
        return false;
    const uid_t user = ::geteuid();
    return (folderInfo.st_mode & S_ISVTX) && user != 0 && user != folderInfo.st_uid && user != fileInfo.st_uid;
}

static Result permissionFailure(const QString& from, const QString& to, bool creating)
{
    if (isLocked(from)) return failed(Reason::FileLocked);
    for (const QString& folder : { PathTerms::directoryPart(from), PathTerms::directoryPart(to) }) {
        if (!canWriteFolder(folder)) return failed(Reason::FolderNotWritable, folder);
    }
    const QString folder = PathTerms::directoryPart(from);
    if (keepsFilesToTheirOwners(folder, from)) return failed(Reason::OwnerOnly, folder);
    // A writable folder that refuses a new, empty file refuses its name.
    if (creating) return failed(Reason::NameRefused);
    return failed(Reason::NoPermission);
}

Result failure(int error, const QString& from, const QString& to, bool creating)
{
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
        return failed(Reason::Taken);
    case ENOENT:
        return failed(isTaken(from) ? Reason::FolderMissing : Reason::Vanished);
    case EACCES:
    case EPERM:
        return permissionFailure(from, to, creating);
    case EROFS:
        return failed(Reason::ReadOnly);
    case ENOSPC:
    case EDQUOT:
        return failed(Reason::DiskFull);
    case ENAMETOOLONG:
        return failed(Reason::TooLong);
    case EBUSY:
    case ETXTBSY:
        return failed(Reason::InUse);
    case EXDEV:
        return failed(Reason::OtherDisk);
    case EINVAL:
    case EILSEQ:
        return failed(Reason::NameRefused);
    default:
        return failed(qt_error_string(error));
    }
}

// Whether a disk without hard links refused one: the next step needs none.
static bool linkUnsupported(int error)
{
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

static Result renameByLinking(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int removed = systemCall(Call::Unlink, from, [&] { return ::unlink(source.constData()); });
    if (removed == 0) return renamed;
    const Result why = failure(removed, from, to);
    // Both names reach the file now: take the new one back, so that a file
    // reported as not renamed has exactly the one name it had.
    if (systemCall(Call::Unlink, to, [&] { return ::unlink(target.constData()); }) == 0) return why;
    return failed(QStringLiteral("Not renamed, and the file now has a second name, %1, that could not be removed: %2")
                      .arg(PathTerms::baseName(to), why.error));
}

static bool isStill(const QByteArray& path, const struct stat& placeholder)
{
    struct stat now;
    return ::lstat(path.constData(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == placeholder.st_dev
        && now.st_ino == placeholder.st_ino && now.st_size == 0;
}

// For disks with neither the atomic rename nor hard links: an exclusive
// create claims the name, and a plain rename replaces only that empty file of
// ours. Between the last look and the rename another program could still put
// a file of its own in the placeholder's place; no system call closes that.
static Result renameOverPlaceholder(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // Noted first, so that after a crash the empty file is known for ours.
    if (const QString why = refusedStep(Step::Placeholder, to); !why.isEmpty()) return failed(why);
    int descriptor = -1;
    const int created = systemCall(Call::CreateExclusive, to, [&] {
        descriptor = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return descriptor < 0 ? -1 : 0;
    });
    if (created != 0) return failure(created, from, to, true);
    struct stat placeholder;
    if (::fstat(descriptor, &placeholder) != 0) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(target.constData());
        return failure(error, from, to);
    }
    ::close(descriptor);

    const int moved = systemCall(Call::PlainRename, to, [&] {
        // Someone who replaced the placeholder owns the name now.
        if (!isStill(target, placeholder)) {
            errno = EEXIST;
            return -1;
        }
        return ::rename(source.constData(), target.constData());
    });
    if (moved == 0) return renamed;
    const Result why = failure(moved, from, to);
    if (!isStill(target, placeholder)
        || systemCall(Call::Unlink, to, [&] { return ::unlink(target.constData()); }) == 0)
        return why;
    return failed(QStringLiteral("Not renamed, and an empty file %1 that could not be removed was left: %2")
                      .arg(PathTerms::baseName(to), why.error));
}

Result renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int atomic
        = systemCall(Call::NoReplaceRename, to, [&] { return atomicNoReplace(source, target) == 0 ? 0 : -1; });
    if (atomic == 0) return renamed;
    if (!atomicUnsupported(atomic)) return failure(atomic, from, to);

    // Such a folder lets anyone link a file but only its owner unlink it:
    // linking would leave the file with two names.
    const QString folder = PathTerms::directoryPart(from);
    if (keepsFilesToTheirOwners(folder, from)) return failed(Reason::OwnerOnly, folder);
    const int linked = systemCall(
        Call::Link, to, [&] { return ::linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), 0); });
    if (linked == 0) return renameByLinking(from, to);
    if (!linkUnsupported(linked)) return failure(linked, from, to);

    return renameOverPlaceholder(from, to);
}

} // namespace SafeRename
