// Linux: renameat2 with RENAME_NOREPLACE checks and renames in one step.
// Disks that do not know the flag (FUSE, SMB, older drivers) answer EINVAL.
#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace SafeRename {

int atomicNoReplace(const QByteArray& from, const QByteArray& to)
{
    return int(::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
}

bool atomicUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

bool isLocked(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return false;
    int flags = 0;
    const bool known = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(descriptor);
    return known && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
}

// The kernel takes a rename onto a name that is the file itself for a rename
// onto a second link and does nothing (its own FAT driver), and FUSE disks
// may do worse: fusefat frees the file's clusters. So a change of case
// steps aside through a temporary name, every step a no-replace rename.
Result renameCaseOnly(const QString& from, const QString& to)
{
    return renameThroughTemporaryName(from, to);
}

} // namespace SafeRename
