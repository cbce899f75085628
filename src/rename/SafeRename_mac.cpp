// macOS: renameatx_np with RENAME_EXCL checks and renames in one step. FAT,
// exFAT and SMB disks answer ENOTSUP.
#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include "files/PathTerms.h"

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

// rename() changes the case of a name on macOS's own disks when from and to
// are one file; the folder listing tells whether it did, and where it did
// nothing the change steps aside through a temporary name.
Result renameCaseOnly(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        const QString folder = PathTerms::directoryPart(to);
        if (listsExactly(folder, PathTerms::baseName(to)) && !listsExactly(folder, PathTerms::baseName(from)))
            return { Status::Renamed, {}, {} };
    }
    return renameThroughTemporaryName(from, to);
}

} // namespace SafeRename
