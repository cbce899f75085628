// The reader's file reading through Win32: paths beyond MAX_PATH, non-ASCII
// names, relative paths, files that another program holds open, and what must
// be refused. Plain C++ without Qt (see WindowsFixture.h).
#include "ByteSource.h"

#include "WindowsFixture.h"

#include <cerrno>
#include <memory>
#include <optional>

namespace {

using namespace windowsfixture;

std::string plainUtf8(const std::wstring& longPath)
{
    return utf8(plain(longPath));
}

// The file's bytes from `offset` on (`count` of them, or all that follow), as
// the reader gets them: "<refused>" when the file does not open or does not
// hold them.
std::string text(const std::string& pathUtf8, uint64_t offset = 0, size_t count = SIZE_MAX)
{
    qrreader::Problem problem;
    const std::unique_ptr<qrreader::FileSource> source = qrreader::FileSource::open(pathUtf8, problem);
    if (!source) return "<refused>";
    const std::optional<qrreader::HeldBytes> bytes
        = count == SIZE_MAX ? qrreader::holdRest(*source, offset) : qrreader::holdRange(*source, offset, count);
    if (!bytes) return "<refused>";
    return std::string(reinterpret_cast<const char*>(bytes->bytes().data()), bytes->bytes().size());
}

// Why the file is refused, in the system's words; empty when it opens.
std::string refusal(const std::string& pathUtf8)
{
    qrreader::Problem problem;
    if (qrreader::FileSource::open(pathUtf8, problem)) return {};
    return problem.reason.empty() ? "<no reason>" : problem.reason;
}

bool refused(const std::string& pathUtf8)
{
    return !refusal(pathUtf8).empty();
}

// A folder is told apart from a file the system keeps closed.
bool refusedAsFolder(const std::string& pathUtf8)
{
    return refusal(pathUtf8) == qrreader::systemReason(EISDIR);
}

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
            return path.size() > MAX_PATH + kLongPrefix.size() && text(plainUtf8(path)) == "deep card"
                && text(plainUtf8(path), 0, 4) == "deep" && text(plainUtf8(path), 5, 4) == "card";
        } },
    { "a non-ASCII path beyond MAX_PATH",
        [](Fixture& f) {
            const std::wstring path = f.file(deepFolders(L"\u00e9"), L"\u65e5\u672c.jpg", "deep \u00e9");
            return path.size() > MAX_PATH + kLongPrefix.size() && text(plainUtf8(path)) == "deep \u00e9";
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
            const bool read = writer != INVALID_HANDLE_VALUE && text(plainUtf8(path)) == "held card";
            if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
            return read;
        } },
    { "a file another program holds unshared for a moment",
        [](Fixture& f) {
            const std::wstring path = f.file({}, L"scanned.jpg", "scanned card");
            const Holder scanner(path, std::chrono::milliseconds(150));
            return scanner.held() && text(plainUtf8(path)) == "scanned card";
        } },
    { "a file held unshared for good is refused after a second",
        [](Fixture& f) {
            const std::wstring path = f.file({}, L"locked.jpg", "locked card");
            const Holder owner(path, std::chrono::milliseconds(3000));
            return owner.held() && refused(plainUtf8(path));
        } },
    { "a folder is refused",
        [](Fixture& f) {
            const std::wstring folder = f.root + L"\\folder.jpg";
            return makeFolder(folder) && refusedAsFolder(plainUtf8(folder));
        } },
    { "a folder beyond MAX_PATH is refused",
        [](Fixture& f) {
            const std::wstring path = f.file(deepFolders(L"y"), L"any.jpg", "x");
            const std::wstring folder = path.substr(0, path.rfind(L'\\'));
            return !path.empty() && refusedAsFolder(plainUtf8(folder));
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
    return runCases("tst_windows_files", kCases);
}
