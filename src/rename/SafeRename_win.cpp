// Windows: MoveFileExW without MOVEFILE_REPLACE_EXISTING refuses an existing
// target, and without MOVEFILE_COPY_ALLOWED it never copies. Every Windows
// disk, FAT and SMB shares included, takes it, so there is no ladder here.
#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include "WindowsMove.h"
#include "files/PathTerms.h"

#include <windows.h>

namespace SafeRename {

static Result failure(DWORD error, const QString& from, const QString& to)
{
    switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return failed(Reason::Taken);
    case ERROR_FILE_NOT_FOUND:
        return failed(Reason::Vanished);
    case ERROR_PATH_NOT_FOUND:
        return failed(isTaken(from) ? Reason::FolderMissing : Reason::Vanished);
    case ERROR_ACCESS_DENIED:
        return failed(Reason::FolderNotWritable, PathTerms::directoryPart(to));
    case ERROR_WRITE_PROTECT:
        return failed(Reason::ReadOnly);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return failed(Reason::DiskFull);
    case ERROR_FILENAME_EXCED_RANGE:
        return failed(Reason::TooLong);
    case ERROR_INVALID_NAME:
        return failed(Reason::NameRefused);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return failed(Reason::InUse);
    case ERROR_NOT_SAME_DEVICE:
        return failed(Reason::OtherDisk);
    default:
        return failed(qt_error_string(int(error)));
    }
}

Result renameNoReplace(const QString& from, const QString& to)
{
    const DWORD error = WindowsMove::moveNoReplace(from.toStdWString(), to.toStdWString());
    if (error == ERROR_SUCCESS) return { Status::Renamed, {}, {} };
    return failure(error, from, to);
}

// MoveFileExW changes the case of a name by itself: the target it finds is
// the file being renamed.
Result renameCaseOnly(const QString& from, const QString& to)
{
    return renameNoReplace(from, to);
}

} // namespace SafeRename
