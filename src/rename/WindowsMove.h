// The Win32 step of a rename on Windows, without Qt, so that the same code is
// tested on Windows and, built with MinGW, under Wine on Linux
// (tests/engine/tst_windows_move.cpp).
#pragma once

#include <string>

namespace WindowsMove {

// Moves the file from to to on its disk: MoveFileExW without
// MOVEFILE_REPLACE_EXISTING, so an existing target is refused
// (ERROR_ALREADY_EXISTS), and without MOVEFILE_COPY_ALLOWED, so nothing is
// ever copied; a change of the letter case of one name goes straight through,
// the target it finds being the file itself. The paths may be relative, use
// either separator and be longer than MAX_PATH. A file that another program
// holds for a moment is tried again for about a second. Answers ERROR_SUCCESS
// or the Win32 error.
unsigned long moveNoReplace(const std::wstring& from, const std::wstring& to);

} // namespace WindowsMove
