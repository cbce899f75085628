#include "WindowsMove.h"

#include "RetryWhileHeld.h"
#include "Win32.h"
#include "WindowsPath.h"

namespace WindowsMove {

unsigned long moveNoReplace(const std::wstring& from, const std::wstring& to)
{
    const std::wstring source = winfile::windowsLongPath(from);
    const std::wstring target = winfile::windowsLongPath(to);
    if (source.empty() || target.empty()) return ERROR_INVALID_NAME;
    // A failed move changes nothing, so it may be tried again.
    return winfile::retryWhileHeld([&]() -> unsigned long {
        return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) ? ERROR_SUCCESS : GetLastError();
    });
}

} // namespace WindowsMove
