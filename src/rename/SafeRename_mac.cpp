// macOS: renameatx_np with RENAME_EXCL checks and renames in one step. FAT,
// exFAT and SMB disks answer ENOTSUP.
#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

namespace SafeRename {

int atomicNoReplace(const QByteArray& from, const QByteArray& to)
{
    return ::renameatx_np(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCL);
}

bool atomicUnsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

bool isLocked(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
    return info.st_flags & (UF_IMMUTABLE | SF_IMMUTABLE | UF_APPEND | SF_APPEND);
}

} // namespace SafeRename
