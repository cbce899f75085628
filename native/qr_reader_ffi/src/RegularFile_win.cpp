#include "RegularFile.h"

#include "RetryWhileHeld.h"
#include "Win32.h"
#include "WindowsPath.h"

#include <algorithm>
#include <cerrno>

namespace qrreader {

namespace {
HANDLE nativeHandle(intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

bool isFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The errno value that says in the C runtime's words what Windows reported.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}
} // namespace

std::optional<RegularFile> RegularFile::open(const std::string& pathUtf8, int* error)
{
    const auto fail = [error](int why) -> std::optional<RegularFile> {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::wstring path = winfile::windowsLongPath(pathUtf8);
    if (path.empty()) return fail(ENOENT);
    // Others keep every right to the file while it is read: an indexer, a
    // sync client or the rename run itself may read, write, rename or delete
    // it meanwhile. A program that opened it without sharing it (a scanner,
    // a sync client) usually lets go within a moment, so that is waited for.
    HANDLE handle = INVALID_HANDLE_VALUE;
    const DWORD openError = winfile::retryWhileHeld([&]() -> unsigned long {
        handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return ERROR_SUCCESS;
        const DWORD error = GetLastError();
        // A folder does not open without backup semantics and answers access
        // denied, which no wait changes.
        return error == ERROR_ACCESS_DENIED && isFolder(path) ? ERROR_DIRECTORY : error;
    });
    if (openError == ERROR_DIRECTORY) return fail(EISDIR);
    if (openError != ERROR_SUCCESS) return fail(errnoOf(openError));
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const bool directory
            = GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        CloseHandle(handle);
        return fail(directory ? EISDIR : 0);
    }
    const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return RegularFile(reinterpret_cast<intptr_t>(handle), size);
}

RegularFile::RegularFile(RegularFile&& other) noexcept : _handle(other._handle), _size(other._size)
{
    other._handle = kClosed;
}

RegularFile::~RegularFile()
{
    if (_handle != kClosed) CloseHandle(nativeHandle(_handle));
}

size_t RegularFile::readAt(uint64_t offset, uint8_t* buffer, size_t count, int* error) const
{
    constexpr size_t kMaxChunk = size_t(1) << 30;
    size_t got = 0;
    while (got < count) {
        // The position travels with each read, so the handle keeps none.
        const uint64_t position = offset + got;
        OVERLAPPED at {};
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD n = 0;
        if (!ReadFile(
                nativeHandle(_handle), buffer + got, static_cast<DWORD>(std::min(count - got, kMaxChunk)), &n, &at)) {
            if (error && GetLastError() != ERROR_HANDLE_EOF) *error = errnoOf(GetLastError());
            break;
        }
        if (n == 0) break;
        got += n;
    }
    return got;
}

} // namespace qrreader
