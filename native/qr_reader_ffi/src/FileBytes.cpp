#include "FileBytes.h"

#include <cstdio>
#include <filesystem>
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
} // namespace

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& pathUtf8, uint64_t maxBytes)
{
    const std::filesystem::path path(std::u8string(pathUtf8.begin(), pathUtf8.end()));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > maxBytes) return std::nullopt;

    FileHandle file = openForReading(path);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The file may shrink between the size query and the read: keep what came.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

} // namespace qrreader
