// The Win32 step of a rename: it never replaces a file, changes the case of a
// name by itself, reaches beyond MAX_PATH, and waits a moment for a file that
// another program holds. Plain C++ without Qt (see WindowsFixture.h).
#include "rename/WindowsMove.h"

#include "WindowsFixture.h"

#include <algorithm>

namespace {

using namespace windowsfixture;

// Compares the spelling exactly as the folder lists it. Opening a file by name would not do,
// because Windows finds it in any case.
bool lists(const std::wstring& folder, const std::wstring& name)
{
    const std::vector<std::wstring> names = namesIn(folder);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Moves from to to in the folder, both given by name as the application
// would give them: plain paths with forward slashes.
unsigned long move(const std::wstring& folder, const std::wstring& from, const std::wstring& to)
{
    // The fixture's paths can carry a long-path prefix. Taking it off leaves the slashes and the
    // length for moveNoReplace to deal with.
    std::wstring base = plain(folder);
    std::replace(base.begin(), base.end(), L'\\', L'/');
    return WindowsMove::moveNoReplace(base + L"/" + from, base + L"/" + to);
}

// Both files keep their names and their own bytes.
bool bothUntouched(const std::wstring& folder, const std::wstring& first, const std::string& firstBytes,
    const std::wstring& second, const std::string& secondBytes)
{
    // The two files are given different bytes, so a replaced or swapped file shows up even when
    // both names still exist.
    return readFile(folder + L"\\" + first) == firstBytes && readFile(folder + L"\\" + second) == secondBytes;
}

// A case passes when its function returns true. The checks are chained with &&, which runs left to
// right, so the move comes before the look at its result.
const Case kCases[] = {
    { "non-ASCII names",
        [](Fixture& f) {
            f.file({}, L"IMG_0001.JPG", "photo");
            // The camera sign lies beyond the 16-bit range and takes two wchar_t units on Windows.
            return move(f.root, L"IMG_0001.JPG", L"Jos\u00e9 \u65e5\u672c \U0001F4F7 IMG_0001.JPG") == ERROR_SUCCESS
                && readFile(f.root + L"\\Jos\u00e9 \u65e5\u672c \U0001F4F7 IMG_0001.JPG") == "photo"
                && !lists(f.root, L"IMG_0001.JPG");
        } },
    { "a taken name is refused and both files stay",
        [](Fixture& f) {
            f.file({}, L"IMG_0001.JPG", "mine");
            f.file({}, L"Box 17.JPG", "someone else's");
            const unsigned long error = move(f.root, L"IMG_0001.JPG", L"Box 17.JPG");
            // Either code means that the name is taken.
            return (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
                && bothUntouched(f.root, L"IMG_0001.JPG", "mine", L"Box 17.JPG", "someone else's");
        } },
    { "a name taken in another case is refused",
        [](Fixture& f) {
            f.file({}, L"IMG_0001.JPG", "mine");
            f.file({}, L"box 17.jpg", "someone else's");
            const unsigned long error = move(f.root, L"IMG_0001.JPG", L"Box 17.JPG");
            return error != ERROR_SUCCESS
                && bothUntouched(f.root, L"IMG_0001.JPG", "mine", L"box 17.jpg", "someone else's");
        } },
    { "a change of case only goes straight through",
        [](Fixture& f) {
            f.file({}, L"img_0001.jpg", "photo");
            // The new name already leads to the file itself, so a plain test for a taken name
            // would refuse this move.
            if (move(f.root, L"img_0001.jpg", L"IMG_0001.JPG") != ERROR_SUCCESS) return false;
            const bool spelled = lists(f.root, L"IMG_0001.JPG") && !lists(f.root, L"img_0001.jpg");
            // Under Wine the listed spelling may stay the old one; the move must still succeed and
            // the bytes be readable.
            return (spelled || runningUnderWine()) && readFile(f.root + L"\\IMG_0001.JPG") == "photo";
        } },
    { "a folder beyond MAX_PATH",
        [](Fixture& f) {
            const std::wstring path = f.file(deepFolders(L"m"), L"IMG_0001.JPG", "deep photo");
            const std::wstring folder = path.substr(0, path.rfind(L'\\'));
            // The prefix is not counted, so the case fails if the plain path is not really too
            // long.
            return path.size() > MAX_PATH + kLongPrefix.size()
                && move(folder, L"IMG_0001.JPG", L"Box 17 IMG_0001.JPG") == ERROR_SUCCESS
                && readFile(folder + L"\\Box 17 IMG_0001.JPG") == "deep photo";
        } },
    { "a file another program holds unshared for a moment",
        [](Fixture& f) {
            const std::wstring path = f.file({}, L"IMG_0001.JPG", "photo");
            const Holder scanner(path, std::chrono::milliseconds(150));
            // Without held() the case could pass with no wait at all. The move can succeed only
            // after the 150 ms hold ends.
            return scanner.held() && move(f.root, L"IMG_0001.JPG", L"Box 17.JPG") == ERROR_SUCCESS
                && readFile(f.root + L"\\Box 17.JPG") == "photo";
        } },
    { "a file held unshared for good is left after a second",
        [](Fixture& f) {
            const std::wstring path = f.file({}, L"IMG_0001.JPG", "photo");
            // The hold must outlast the second of retries, or the move would go through in the
            // end.
            const Holder owner(path, std::chrono::milliseconds(3000));
            return owner.held() && move(f.root, L"IMG_0001.JPG", L"Box 17.JPG") == ERROR_SHARING_VIOLATION
                && lists(f.root, L"IMG_0001.JPG") && !lists(f.root, L"Box 17.JPG");
        } },
    { "a missing file",
        [](Fixture& f) { return move(f.root, L"IMG_0404.JPG", L"Box 17.JPG") == ERROR_FILE_NOT_FOUND; } },
};

} // namespace

int main()
{
    // The result of the cases becomes the exit code, which is how a test runner learns of a
    // failure.
    return runCases("tst_windows_move", kCases);
}
