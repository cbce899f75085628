// Windows: MoveFileExW without MOVEFILE_REPLACE_EXISTING refuses an existing
// target, and without MOVEFILE_COPY_ALLOWED it never copies.
#include "SafeRename.h"
#include "SafeRenameFailure.h"

#include "WindowsMove.h"
#include "WindowsPath.h"

#include <windows.h>

namespace SafeRename {

// In the \\?\ form, so that a folder deeper than MAX_PATH is looked at too.
static std::wstring nativePath(const QString& path)
{
    return winfile::windowsLongPath(path.toStdWString());
}

bool isTaken(const QString& path)
{
    return ::GetFileAttributesW(nativePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

static bool fileId(const QString& path, BY_HANDLE_FILE_INFORMATION& info)
{
    const HANDLE handle
        = ::CreateFileW(nativePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool ok = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    return ok;
}

bool isSameFile(const QString& a, const QString& b)
{
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    if (!fileId(a, first) || !fileId(b, second)) return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh
        && first.nFileIndexLow == second.nFileIndexLow;
}

static Result failure(DWORD error, const QString& from)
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
        return failed(Reason::NoPermission);
    case ERROR_WRITE_PROTECT:
        return failed(Reason::ReadOnly);
    case ERROR_FILENAME_EXCED_RANGE:
        return failed(Reason::TooLong);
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
    if (error == ERROR_SUCCESS) return { Status::Renamed, {} };
    return failure(error, from);
}

} // namespace SafeRename
