// What Linux and macOS share: looking at paths, and the words for failures.
#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace SafeRename {

bool isTaken(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat first;
    struct stat second;
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

Result failure(int error, const QString& from)
{
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
        return failed(Reason::Taken);
    case ENOENT:
        return failed(isTaken(from) ? Reason::FolderMissing : Reason::Vanished);
    case EACCES:
    case EPERM:
        return failed(Reason::NoPermission);
    case EROFS:
        return failed(Reason::ReadOnly);
    case ENAMETOOLONG:
        return failed(Reason::TooLong);
    case EBUSY:
    case ETXTBSY:
        return failed(Reason::InUse);
    case EXDEV:
        return failed(Reason::OtherDisk);
    default:
        return failed(qt_error_string(error));
    }
}

} // namespace SafeRename
