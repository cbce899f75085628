#include "FileBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>

namespace qrreader {

namespace {
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle openForReading(const std::filesystem::path& path)
{
#if defined(_WIN32)
    // The narrow fopen would read the path in the ANSI code page.
    return FileHandle(_wfopen(path.c_str(), L"rb"));
#else
    return FileHandle(std::fopen(path.c_str(), "rb"));
#endif
}

bool seekTo(std::FILE* file, uint64_t offset)
{
#if defined(_WIN32)
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// At most `count` bytes from `offset` on (only what the file holds there).
std::optional<FileBytes> readPart(const std::string& pathUtf8, uint64_t maxBytes, uint64_t offset, size_t count)
{
    const std::filesystem::path path = pathFromUtf8(pathUtf8);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > maxBytes || offset >= size) return std::nullopt;

    FileHandle file = openForReading(path);
    if (!file || (offset > 0 && !seekTo(file.get(), offset))) return std::nullopt;
    const size_t wanted = static_cast<size_t>(std::min<uintmax_t>(size - offset, count));
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(wanted);
    // The file may shrink between the size query and the read: keep what came.
    const size_t got = std::fread(buffer.get(), 1, wanted, file.get());
    if (got == 0) return std::nullopt;
    return FileBytes(std::move(buffer), got);
}
} // namespace

std::filesystem::path pathFromUtf8(const std::string& pathUtf8)
{
    return std::filesystem::path(std::u8string(pathUtf8.begin(), pathUtf8.end()));
}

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
