#include "RetryWhileHeld.h"

#include "Win32.h"

namespace winfile {

bool isBriefHold(unsigned long error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

unsigned long retryWhileHeld(const std::function<unsigned long()>& attempt)
{
    constexpr int kTries = 5;
    constexpr DWORD kFirstWaitMs = 100;
    unsigned long error = attempt();
    for (int tried = 1; tried < kTries && isBriefHold(error); ++tried) {
        Sleep(kFirstWaitMs * DWORD(tried));
        error = attempt();
    }
    return error;
}

} // namespace winfile
