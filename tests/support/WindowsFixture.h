// For the Windows tests that need no Qt (tst_windows_files, tst_windows_move):
// they run on Windows through CTest and, built with MinGW, under Wine on
// Linux (scripts/check-windows.sh). The fixtures are made with \\?\ paths
// built here by hand, not with the code under test, which is then given the
// paths as the application would: plain, without the prefix.
#pragma once

#include "Win32.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace windowsfixture {

constexpr std::wstring_view kLongPrefix = LR"(\\?\)";

inline std::string utf8(const std::wstring& text)
{
    const int length
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

// A \\?\ path as the application holds it.
inline std::wstring plain(const std::wstring& longPath)
{
    return longPath.substr(kLongPrefix.size());
}

inline bool makeFolder(const std::wstring& longPath)
{
    return CreateDirectoryW(longPath.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

inline bool writeFile(const std::wstring& longPath, const std::string& bytes)
{
    const HANDLE file = CreateFileW(longPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// The file's bytes, or "<missing>" when it does not open.
inline std::string readFile(const std::wstring& longPath)
{
    const HANDLE file = CreateFileW(
        longPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes(4096, '\0');
    DWORD got = 0;
    const bool ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    bytes.resize(ok ? got : 0);
    return bytes;
}

// The names in the folder, as spelled there.
inline std::vector<std::wstring> namesIn(const std::wstring& longPath)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((longPath + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

inline void removeTree(const std::wstring& longPath)
{
    for (const std::wstring& name : namesIn(longPath)) {
        const std::wstring child = longPath + L"\\" + name;
        const DWORD attributes = GetFileAttributesW(child.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            removeTree(child);
        else
            DeleteFileW(child.c_str());
    }
    RemoveDirectoryW(longPath.c_str());
}

// Wine keeps the old spelling when a rename changes only the case of a name,
// and answers success: on Windows the name changes.
inline bool runningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Another program's handle on a file, shared with no one, as a scanner or a
// sync client holds a photo: taken at once, let go after releaseAfter, or at
// the end of the scope.
class Holder
{
public:
    Holder(const std::wstring& longPath, std::chrono::milliseconds releaseAfter)
        : _handle(CreateFileW(longPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))
    {
        if (held())
            _release = std::thread([this, releaseAfter] {
                std::this_thread::sleep_for(releaseAfter);
                CloseHandle(_handle);
            });
    }
    ~Holder()
    {
        if (_release.joinable()) _release.join();
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool held() const { return _handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE _handle;
    std::thread _release;
};

struct Fixture
{
    std::wstring root; // \\?\ form

    // A folder chain under the root and a file in it holding content; the
    // file's \\?\ path, empty when it could not be made.
    std::wstring file(const std::vector<std::wstring>& folders, const std::wstring& name, const std::string& content)
    {
        std::wstring path = root;
        for (const std::wstring& folder : folders) {
            path += L"\\" + folder;
            if (!makeFolder(path)) return {};
        }
        path += L"\\" + name;
        return writeFile(path, content) ? path : std::wstring();
    }
};

// Six folders of sixty characters: well past MAX_PATH (260) wherever the
// temporary folder is.
inline std::vector<std::wstring> deepFolders(const std::wstring& letterSuffix)
{
    std::vector<std::wstring> folders;
    for (wchar_t c = L'a'; c < L'a' + 6; ++c)
        folders.push_back(std::wstring(59, c) + letterSuffix);
    return folders;
}

struct Case
{
    const char* name;
    std::function<bool(Fixture&)> passes;
};

// Runs each case in a fresh folder under the temporary folder and prints a
// line for it; the exit code says whether all passed.
template <size_t N> int runCases(const char* program, const Case (&cases)[N])
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) {
        std::printf("%s: no temporary folder\n", program);
        return 2;
    }
    int failed = 0;
    for (size_t i = 0; i < N; ++i) {
        Fixture fixture;
        fixture.root = std::wstring(kLongPrefix) + std::wstring(temp, length) + L"velmora-"
            + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(i);
        const bool ok = makeFolder(fixture.root) && cases[i].passes(fixture);
        removeTree(fixture.root);
        std::printf("%s   : %s: %s\n", ok ? "PASS" : "FAIL!", program, cases[i].name);
        failed += ok ? 0 : 1;
    }
    std::printf("%s: %d of %d cases failed\n", program, failed, int(N));
    return failed == 0 ? 0 : 1;
}

} // namespace windowsfixture
