#include "FileBytes.h"

#include "RegularFile.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace qrreader {

namespace {
// At most `count` bytes from `offset` on (only what the file holds there).
std::optional<FileBytes> readPart(const std::string& pathUtf8, uint64_t maxBytes, uint64_t offset, size_t count)
{
    const std::optional<RegularFile> file = RegularFile::open(pathUtf8);
    if (!file) return std::nullopt;
    const uint64_t size = file->size();
    if (size == 0 || size > maxBytes || offset >= size) return std::nullopt;

    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(size - offset, count));
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(wanted);
    // The file may shrink between the size query and the read: keep what came.
    const size_t got = file->readAt(offset, buffer.get(), wanted);
    if (got == 0) return std::nullopt;
    return FileBytes(std::move(buffer), got);
}
} // namespace

std::optional<FileBytes> readFileBytes(const std::string& pathUtf8, uint64_t maxBytes)
{
    return readPart(pathUtf8, maxBytes, 0, SIZE_MAX);
}

std::optional<FileBytes> readFileHead(const std::string& pathUtf8, size_t count)
{
    return readPart(pathUtf8, kMaxFileBytes, 0, count);
}

std::optional<FileBytes> readFileRange(const std::string& pathUtf8, uint64_t offset, size_t count)
{
    std::optional<FileBytes> bytes = readPart(pathUtf8, kMaxFileBytes, offset, count);
    if (bytes && bytes->size() != count) return std::nullopt;
    return bytes;
}

} // namespace qrreader
