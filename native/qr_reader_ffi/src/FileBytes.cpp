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

// At most `prefix` bytes from the start of the file.
std::optional<FileBytes> readPrefix(const std::string& pathUtf8, uint64_t maxBytes, size_t prefix)
{
    const std::filesystem::path path = pathFromUtf8(pathUtf8);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > maxBytes) return std::nullopt;

    FileHandle file = openForReading(path);
    if (!file) return std::nullopt;
    const size_t wanted = std::min(static_cast<size_t>(size), prefix);
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(wanted);
    // The file may shrink between the size query and the read: keep what came.
    const size_t count = std::fread(buffer.get(), 1, wanted, file.get());
    if (count == 0) return std::nullopt;
    return FileBytes(std::move(buffer), count);
}
} // namespace

std::filesystem::path pathFromUtf8(const std::string& pathUtf8)
{
    return std::filesystem::path(std::u8string(pathUtf8.begin(), pathUtf8.end()));
}

std::optional<FileBytes> readFileBytes(const std::string& pathUtf8, uint64_t maxBytes)
{
    return readPrefix(pathUtf8, maxBytes, SIZE_MAX);
}

std::optional<FileBytes> readFileHead(const std::string& pathUtf8, size_t count)
{
    return readPrefix(pathUtf8, kMaxFileBytes, count);
}

} // namespace qrreader
