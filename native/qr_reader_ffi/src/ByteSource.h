// Where a decoder reads an image's bytes from: a file, read piece by piece as
// the decoder asks, or bytes already in memory. Decoders that read only what
// they need keep a read's memory independent of the file's size.
#pragma once

#include "ReadStatus.h"
#include "RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace qrreader {

using Bytes = std::span<const uint8_t>;

class ByteSource
{
public:
    virtual ~ByteSource() = default;

    uint64_t size() const { return _size; }

    // Copies up to `count` bytes from `offset` on and returns how many: fewer
    // only at the end of the data, or after a read error (readError() says).
    virtual size_t read(uint64_t offset, uint8_t* into, size_t count) = 0;

    // All the bytes, when they are in memory anyway; else empty.
    virtual Bytes inMemory() const { return {}; }

    // The file, for libraries that open it themselves; empty for memory.
    virtual const std::filesystem::path& filePath() const;

    // Why a read came back short, if the system said why.
    const std::optional<Problem>& readError() const { return _readError; }

protected:
    uint64_t _size = 0;
    std::optional<Problem> _readError;
};

class MemorySource : public ByteSource
{
public:
    explicit MemorySource(Bytes data);
    size_t read(uint64_t offset, uint8_t* into, size_t count) override;
    Bytes inMemory() const override { return _data; }

private:
    Bytes _data;
};

// A part of another source, as a source of its own: a picture stored inside
// a container (a camera RAW file's JPEG) read in place, from the file or from
// memory, never copied. Read errors land on the outer source.
class SliceSource : public ByteSource
{
public:
    // The part must lie within `outer`.
    SliceSource(ByteSource& outer, uint64_t offset, uint64_t size);
    size_t read(uint64_t offset, uint8_t* into, size_t count) override;
    Bytes inMemory() const override;

private:
    ByteSource& _outer;
    uint64_t _offset;
};

class FileSource : public ByteSource
{
public:
    // Opens a regular file given by its UTF-8 path (converted to UTF-16 on
    // Windows). Null when it cannot, with the system's reason in `problem`.
    static std::unique_ptr<FileSource> open(const std::string& pathUtf8, Problem& problem);

    size_t read(uint64_t offset, uint8_t* into, size_t count) override;
    const std::filesystem::path& filePath() const override { return _path; }

private:
    FileSource(std::filesystem::path path, RegularFile file);

    std::filesystem::path _path;
    RegularFile _file;
};

// Bytes held for a decoder that needs them all at once: a view of the
// source's memory, or a copy read from the file. The copy is never
// zero-filled first: for a large file that pass alone costs a noticeable
// part of the read.
class HeldBytes
{
public:
    HeldBytes() = default;
    explicit HeldBytes(Bytes view) : _bytes(view) { }
    HeldBytes(std::unique_ptr<uint8_t[]> owned, size_t size) : _owned(std::move(owned)), _bytes(_owned.get(), size) { }
    Bytes bytes() const { return _bytes; }

private:
    std::unique_ptr<uint8_t[]> _owned;
    Bytes _bytes;
};

// Reads a source front to back in pieces, for formats whose data is a
// stream of rows or packets.
class SequentialReader
{
public:
    // Starts at `offset`; `piece` is the most that take() is ever asked for.
    SequentialReader(ByteSource& source, uint64_t offset, size_t piece);

    // The next `count` bytes (count <= piece), or nullptr when the source
    // ends before them.
    const uint8_t* take(size_t count);

private:
    ByteSource& _source;
    uint64_t _next; // the source's offset of the byte after the buffer
    std::unique_ptr<uint8_t[]> _buffer;
    size_t _capacity;
    size_t _start = 0; // the next byte to hand out
    size_t _end = 0; // the end of what was read
};

// Exactly `count` bytes from `offset` on, or nullopt when the source does not
// hold them all (or a read fails).
std::optional<HeldBytes> holdRange(ByteSource& source, uint64_t offset, size_t count);

// The source's bytes from `offset` to its end.
std::optional<HeldBytes> holdRest(ByteSource& source, uint64_t offset = 0);

// The path of a UTF-8 path text, in the system's own encoding.
std::filesystem::path pathFromUtf8(const std::string& pathUtf8);

// The system's text for an error number, as valid UTF-8 (a legacy locale may
// give other bytes; those become '?').
std::string systemReason(int errorNumber);

// Text with every byte that is not part of valid UTF-8 replaced by '?'.
std::string validUtf8(std::string text);

} // namespace qrreader
