#include "WindowsPath.h"

namespace winfile {

std::wstring withLongPathPrefix(std::wstring_view fullPath)
{
    const auto startsWith = [&](std::wstring_view prefix) { return fullPath.substr(0, prefix.size()) == prefix; };
    if (startsWith(LR"(\\?\)") || startsWith(LR"(\\.\)")) return std::wstring(fullPath);
    if (startsWith(LR"(\\)")) return LR"(\\?\UNC\)" + std::wstring(fullPath.substr(2));
    const bool drive = fullPath.size() >= 3 && fullPath[1] == L':' && fullPath[2] == L'\\'
        && ((fullPath[0] >= L'A' && fullPath[0] <= L'Z') || (fullPath[0] >= L'a' && fullPath[0] <= L'z'));
    if (drive) return LR"(\\?\)" + std::wstring(fullPath);
    return std::wstring(fullPath);
}

} // namespace winfile
