// Linux: renameat2 with RENAME_NOREPLACE, which checks and renames in one
// step. File systems that do not know the flag get link + unlink, which is
// just as safe: link refuses an existing target.
#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace SafeRename {

static std::atomic<bool> forceLinkFallback { false };

void forceLinkFallbackForTesting(bool force)
{
    forceLinkFallback = force;
}

static Result renameByLinking(const QByteArray& from, const QByteArray& to, const QString& fromPath)
{
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0) != 0) return failure(errno, fromPath);
    if (::unlinkat(AT_FDCWD, from.constData(), 0) != 0) {
        const int error = errno;
        // Both names now reach the file; drop the new one again so the file
        // is left as it was found.
        ::unlinkat(AT_FDCWD, to.constData(), 0);
        return failure(error, fromPath);
    }
    return { Status::Renamed, {} };
}

Result renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (!forceLinkFallback) {
        if (::syscall(SYS_renameat2, AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return { Status::Renamed, {} };
        const int error = errno;
        if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return failure(error, from);
    }
    return renameByLinking(source, target, from);
}

} // namespace SafeRename
