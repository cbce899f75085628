#include "RegularFile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qrreader {

std::optional<RegularFile> RegularFile::open(const std::string& pathUtf8, int* error)
{
    const auto fail = [error](int why) -> std::optional<RegularFile> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a named pipe would wait for a writer before
    // the check below could refuse it.
    const int fd = ::open(pathUtf8.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(errno);
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int why = S_ISDIR(status.st_mode) ? EISDIR : 0;
        ::close(fd);
        return fail(why);
    }
    return RegularFile(fd, static_cast<uint64_t>(status.st_size));
}

RegularFile::RegularFile(RegularFile&& other) noexcept : _handle(other._handle), _size(other._size)
{
    other._handle = kClosed;
}

RegularFile::~RegularFile()
{
    if (_handle != kClosed) ::close(static_cast<int>(_handle));
}

size_t RegularFile::readAt(uint64_t offset, uint8_t* buffer, size_t count, int* error) const
{
    // macOS refuses single reads above INT_MAX bytes.
    constexpr size_t kMaxChunk = size_t(1) << 30;
    size_t got = 0;
    while (got < count) {
        const ssize_t n = pread(static_cast<int>(_handle), buffer + got, std::min(count - got, kMaxChunk),
            static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && error) *error = errno;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

} // namespace qrreader
