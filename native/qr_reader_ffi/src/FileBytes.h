// Reading a file, whole or in part, into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qrreader {

// Larger files are refused unread: the largest camera RAW files stay below it.
inline constexpr uint64_t kMaxFileBytes = 400ull * 1024 * 1024;

// A file's bytes. The buffer is never zero-filled before the read: for a
// camera RAW file of tens of megabytes that pass alone costs more than the
// whole decode of its preview.
class FileBytes
{
public:
    FileBytes(std::unique_ptr<uint8_t[]> buffer, size_t size) : _buffer(std::move(buffer)), _size(size) { }
    const uint8_t* data() const { return _buffer.get(); }
    size_t size() const { return _size; }

private:
    std::unique_ptr<uint8_t[]> _buffer;
    size_t _size;
};

// The bytes of a regular file given by its UTF-8 path, or nullopt for a missing file, a directory, a read error, an
// empty file or one larger than `maxBytes`.
std::optional<FileBytes> readFileBytes(const std::string& pathUtf8, uint64_t maxBytes = kMaxFileBytes);

// The first `count` bytes (fewer for a shorter file) of a file that
// readFileBytes would read, with the same refusals.
std::optional<FileBytes> readFileHead(const std::string& pathUtf8, size_t count);

// Exactly `count` bytes from `offset` on, or nullopt when the file does not
// hold them all (or readFileBytes would refuse it).
std::optional<FileBytes> readFileRange(const std::string& pathUtf8, uint64_t offset, size_t count);

} // namespace qrreader
