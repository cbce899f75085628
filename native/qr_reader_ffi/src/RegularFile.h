// A regular file open for reading: the one place where the reader opens files
// by path. One implementation per platform (RegularFile_posix.cpp,
// RegularFile_win.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qrreader {

class RegularFile
{
public:
    // The file at a UTF-8 path, or nullopt for a missing file, a directory,
    // a device or pipe, or a file the system will not open; then `error`
    // gets why, as an errno value (EISDIR for a directory, 0 for something
    // that is no regular file). On Windows the path may be relative, use
    // either separator and be longer than MAX_PATH.
    static std::optional<RegularFile> open(const std::string& pathUtf8, int* error = nullptr);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&&) = delete;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The size when the file was opened.
    uint64_t size() const { return _size; }

    // Reads up to `count` bytes from `offset` on and returns how many came:
    // fewer at the end of the file or after a read error, which sets
    // `error` (an errno value) when it is given.
    size_t readAt(uint64_t offset, uint8_t* buffer, size_t count, int* error = nullptr) const;

private:
    // A POSIX file descriptor or a Windows HANDLE; -1 is neither.
    static constexpr intptr_t kClosed = -1;

    RegularFile(intptr_t handle, uint64_t size) : _handle(handle), _size(size) { }

    intptr_t _handle;
    uint64_t _size;
};

} // namespace qrreader
