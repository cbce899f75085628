// Paths for Win32 file calls. Without the \\?\ form a path is cut at MAX_PATH
// (260 characters) unless the machine and the program both opt in to long
// paths: in deeper folders files would list but never open.
#pragma once

#include <string>
#include <string_view>

namespace winfile {

// The \\?\ form of a full path as GetFullPathNameW gives it: "C:\a" becomes
// "\\?\C:\a", "\\server\share\a" becomes "\\?\UNC\server\share\a". Paths
// already in a \\?\ or \\.\ form, and anything else, come back unchanged.
std::wstring withLongPathPrefix(std::wstring_view fullPath);

#if defined(_WIN32)
// A UTF-8 path as Win32 file calls take it: UTF-16, absolute, with the
// separators and "." and ".." resolved (which the \\?\ form no longer does),
// in the \\?\ form. Empty when the text is not UTF-8 or not a path.
std::wstring windowsLongPath(const std::string& pathUtf8);
// The same for a UTF-16 path.
std::wstring windowsLongPath(const std::wstring& path);
#endif

} // namespace winfile
