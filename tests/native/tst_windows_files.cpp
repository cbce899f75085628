// The reader's file reading through Win32: paths beyond MAX_PATH, non-ASCII
// names, relative paths, files that another program holds open, and what must
// be refused. Plain C++ without Qt, so that the same test runs on Windows
// (CTest) and, built with MinGW, under Wine on Linux (scripts/check-windows.sh).
#include "ByteSource.h"

#include "Win32.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The fixtures are made with \\?\ paths built here by hand, not with the
// code under test; the reader is then given the paths as the application
// would: plain, without the prefix.
constexpr std::wstring_view kLongPrefix = LR"(\\?\)";

std::string utf8(const std::wstring& text)
{
    const int length
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::string plainUtf8(const std::wstring& longPath)
{
    return utf8(longPath.substr(kLongPrefix.size()));
}

bool makeFolder(const std::wstring& longPath)
{
    return CreateDirectoryW(longPath.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool writeFile(const std::wstring& longPath, const std::string& bytes)
{
    const HANDLE file = CreateFileW(longPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

void removeTree(const std::wstring& longPath)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((longPath + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = longPath + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(longPath.c_str());
}

// The file's bytes from `offset` on (`count` of them, or all that follow), as
// the reader gets them: "<refused>" when the file does not open or does not
// hold them.
std::string text(const std::string& pathUtf8, uint64_t offset = 0, size_t count = SIZE_MAX)
{
    qrreader::Problem problem;
    const std::unique_ptr<qrreader::FileSource> source = qrreader::FileSource::open(pathUtf8, problem);
    if (!source) return "<refused>";
    const std::optional<qrreader::HeldBytes> bytes = count == SIZE_MAX ? qrreader::holdRest(*source, offset)
                                                                      : qrreader::holdRange(*source, offset, count);
    if (!bytes) return "<refused>";
    return std::string(reinterpret_cast<const char*>(bytes->bytes().data()), bytes->bytes().size());
}

// Whether the file is refused, with the system's reason.
bool refused(const std::string& pathUtf8)
{
    qrreader::Problem problem;
    return !qrreader::FileSource::open(pathUtf8, problem) && !problem.reason.empty();
}

struct Fixture
{
    std::wstring root; // \\?\ form

    // A folder chain under the root and a file in it holding `content`.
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
std::vector<std::wstring> deepFolders(const std::wstring& letterSuffix)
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

const Case kCases[] = {
    { "non-ASCII folder and file names",
        [](Fixture& f) {
            const std::wstring path
                = f.file({ L"Fotos \u00e9t\u00e9 \u65e5\u672c" }, L"\u00e7a \u00e4\u00f6 \U0001F4F7.jpg", "card one");
            return text(plainUtf8(path)) == "card one";
        } },
    { "a path beyond MAX_PATH",
        [](Fixture& f) {
            const std::wstring path = f.file(deepFolders(L"x"), L"deep.jpg", "deep card");
            return path.size() > MAX_PATH + kLongPrefix.size()
                && text(plainUtf8(path)) == "deep card" && text(plainUtf8(path), 0, 4) == "deep"
                && text(plainUtf8(path), 5, 4) == "card";
        } },
    { "a non-ASCII path beyond MAX_PATH",
        [](Fixture& f) {
            const std::wstring path = f.file(deepFolders(L"\u00e9"), L"\u65e5\u672c.jpg", "deep \u00e9");
            return path.size() > MAX_PATH + kLongPrefix.size()
                && text(plainUtf8(path)) == "deep \u00e9";
        } },
    { "a relative path with forward slashes and ..",
        [](Fixture& f) {
            if (f.file({ L"rel" }, L"r.jpg", "relative").empty()) return false;
            wchar_t previous[MAX_PATH];
            GetCurrentDirectoryW(MAX_PATH, previous);
            if (!SetCurrentDirectoryW(f.root.substr(kLongPrefix.size()).c_str())) return false;
            const std::string bytes = text("rel/../rel/r.jpg");
            SetCurrentDirectoryW(previous);
            return bytes == "relative";
        } },
    { "a file another program holds open for writing",
        [](Fixture& f) {
            const std::wstring path = f.file({}, L"held.jpg", "held card");
            const HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE,
                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
            const bool read
                = writer != INVALID_HANDLE_VALUE && text(plainUtf8(path)) == "held card";
            if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
            return read;
        } },
    { "a folder is refused",
        [](Fixture& f) {
            const std::wstring folder = f.root + L"\\folder.jpg";
            return makeFolder(folder) && refused(plainUtf8(folder));
        } },
    { "a folder beyond MAX_PATH is refused",
        [](Fixture& f) {
            const std::wstring path = f.file(deepFolders(L"y"), L"any.jpg", "x");
            const std::wstring folder = path.substr(0, path.rfind(L'\\'));
            return !path.empty() && refused(plainUtf8(folder));
        } },
    { "a missing file is refused", [](Fixture& f) { return refused(plainUtf8(f.root + L"\\missing.jpg")); } },
    { "an empty file gives no bytes",
        [](Fixture& f) { return text(plainUtf8(f.file({}, L"empty.jpg", ""))).empty(); } },
    { "a range past the end is refused",
        [](Fixture& f) {
            const std::wstring path = f.file({}, L"short.jpg", "short");
            return text(plainUtf8(path), 1, 4) == "hort" && text(plainUtf8(path), 2, 4) == "<refused>";
        } },
    { "a name that is not UTF-8 is refused", [](Fixture&) { return refused("\xff\xfe.jpg"); } },
};

} // namespace

int main()
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) {
        std::printf("no temporary folder\n");
        return 2;
    }
    Fixture fixture;
    fixture.root = std::wstring(kLongPrefix) + std::wstring(temp, length) + L"velmora-files-"
        + std::to_wstring(GetCurrentProcessId());
    if (!makeFolder(fixture.root)) {
        std::printf("cannot make the fixture folder\n");
        return 2;
    }
    int passed = 0;
    int failed = 0;
    for (const Case& test : kCases) {
        const bool ok = test.passes(fixture);
        std::printf("%s   : %s\n", ok ? "PASS" : "FAIL!", test.name);
        (ok ? passed : failed) += 1;
    }
    removeTree(fixture.root);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
