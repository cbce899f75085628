// macOS: renameatx_np with RENAME_EXCL checks and renames in one step.
#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>

namespace SafeRename {

Result renameNoReplace(const QString& from, const QString& to)
{
    if (::renameatx_np(
            AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(), RENAME_EXCL)
        == 0)
        return { Status::Renamed, {} };
    return failure(errno, from);
}

} // namespace SafeRename
