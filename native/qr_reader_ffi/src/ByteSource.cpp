#include "ByteSource.h"

#include "WindowsPath.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace qrreader {

namespace {
// Length of the valid UTF-8 sequence at the start of `s`, 0 when there is none.
size_t utf8SequenceLength(std::string_view s)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || s.size() < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // Overlong forms, UTF-16 surrogates and code points beyond U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) || (lead == 0xF0 && byte(1) < 0x90)
        || (lead == 0xF4 && byte(1) >= 0x90))
        return 0;
    return length;
}
} // namespace

const std::filesystem::path& ByteSource::filePath() const
{
    static const std::filesystem::path none;
    return none;
}

MemorySource::MemorySource(Bytes data) : _data(data)
{
    _size = data.size();
}

size_t MemorySource::read(uint64_t offset, uint8_t* into, size_t count)
{
    if (offset >= _data.size()) return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, _data.size() - offset));
    std::copy_n(_data.data() + offset, n, into);
    return n;
}

SliceSource::SliceSource(ByteSource& outer, uint64_t offset, uint64_t size) : _outer(outer), _offset(offset)
{
    _size = size;
}

size_t SliceSource::read(uint64_t offset, uint8_t* into, size_t count)
{
    if (offset >= _size) return 0;
    return _outer.read(_offset + offset, into, static_cast<size_t>(std::min<uint64_t>(count, _size - offset)));
}

Bytes SliceSource::inMemory() const
{
    const Bytes memory = _outer.inMemory();
    if (memory.empty()) return {};
    return memory.subspan(static_cast<size_t>(_offset), static_cast<size_t>(_size));
}

FileSource::FileSource(std::filesystem::path path, RegularFile file) : _path(std::move(path)), _file(std::move(file))
{
    _size = _file.size();
}

std::unique_ptr<FileSource> FileSource::open(const std::string& pathUtf8, Problem& problem)
{
    problem.status = ReadStatus::FileUnreadable;
    int error = 0;
    std::optional<RegularFile> file = RegularFile::open(pathUtf8, &error);
    if (!file) {
        // A pipe or a device would block the read or never end.
        problem.reason = error ? systemReason(error) : "not a regular file";
        return nullptr;
    }
#if defined(_WIN32)
    // LibRaw opens the file again by this path: in the form that opens
    // beyond MAX_PATH.
    std::filesystem::path path(winfile::windowsLongPath(pathUtf8));
#else
    std::filesystem::path path = pathFromUtf8(pathUtf8);
#endif
    return std::unique_ptr<FileSource>(new FileSource(std::move(path), std::move(*file)));
}

size_t FileSource::read(uint64_t offset, uint8_t* into, size_t count)
{
    if (_readError || offset >= _size || count == 0) return 0;
    int error = 0;
    const size_t got = _file.readAt(offset, into, count, &error);
    // The file may have shrunk since it was opened: that is not a read error.
    if (got < count && error) _readError = Problem { ReadStatus::FileUnreadable, systemReason(error) };
    return got;
}

SequentialReader::SequentialReader(ByteSource& source, uint64_t offset, size_t piece)
    : _source(source), _next(offset), _capacity(std::max<size_t>(piece, 64 * 1024))
{
    _buffer = std::make_unique_for_overwrite<uint8_t[]>(_capacity);
}

const uint8_t* SequentialReader::take(size_t count)
{
    if (_end - _start < count) {
        // Keep what is left, then fill the rest of the buffer.
        std::copy(_buffer.get() + _start, _buffer.get() + _end, _buffer.get());
        _end -= _start;
        _start = 0;
        const size_t got = _source.read(_next, _buffer.get() + _end, _capacity - _end);
        _next += got;
        _end += got;
        if (_end < count) return nullptr;
    }
    const uint8_t* bytes = _buffer.get() + _start;
    _start += count;
    return bytes;
}

std::optional<HeldBytes> holdRange(ByteSource& source, uint64_t offset, size_t count)
{
    if (offset > source.size() || count > source.size() - offset) return std::nullopt;
    if (const Bytes memory = source.inMemory(); !memory.empty())
        return HeldBytes(memory.subspan(static_cast<size_t>(offset), count));
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(count);
    if (source.read(offset, buffer.get(), count) != count) return std::nullopt;
    return HeldBytes(std::move(buffer), count);
}

std::optional<HeldBytes> holdRest(ByteSource& source, uint64_t offset)
{
    if (offset > source.size() || source.size() - offset > SIZE_MAX) return std::nullopt;
    return holdRange(source, offset, static_cast<size_t>(source.size() - offset));
}

std::filesystem::path pathFromUtf8(const std::string& pathUtf8)
{
    return std::filesystem::path(std::u8string(pathUtf8.begin(), pathUtf8.end()));
}

std::string systemReason(int errorNumber)
{
    return validUtf8(std::generic_category().message(errorNumber));
}

std::string validUtf8(std::string text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8SequenceLength(std::string_view(text).substr(i));
        if (length == 0)
            text[i++] = '?';
        else
            i += length;
    }
    return text;
}

} // namespace qrreader
