#include "WindowsPath.h"

#include "Win32.h"

namespace winfile {

namespace {
std::wstring utf16(const std::string& utf8)
{
    if (utf8.empty()) return {};
    const int length
        = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

// Absolute, backslashes only, "." and ".." resolved; not limited to MAX_PATH.
std::wstring fullPathOf(const std::wstring& path)
{
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return {};
    full.resize(length);
    return full;
}
} // namespace

std::wstring windowsLongPath(const std::wstring& path)
{
    if (path.empty()) return {};
    const std::wstring full = fullPathOf(path);
    return full.empty() ? std::wstring() : withLongPathPrefix(full);
}

std::wstring windowsLongPath(const std::string& pathUtf8)
{
    return windowsLongPath(utf16(pathUtf8));
}

} // namespace winfile
