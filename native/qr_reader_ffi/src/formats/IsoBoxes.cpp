/*
 * Finds boxes in an ISO base media file through small reads from a ByteSource. A caller starts
 * from wholeFile, hands each box it gets back to findChild as the next parent, and takes fields
 * out with readU32 and readU64. No position is kept between calls, so each search begins again at
 * the parent's first child. hasBrand works apart from this, on bytes already in memory.
 */
#include "IsoBoxes.h"

#include <algorithm>

namespace qrreader {

namespace {
// A file of nothing but empty boxes would otherwise cost a read for every
// eight of its bytes.
constexpr int kMaxBoxesPerLevel = 4096;

uint64_t bigEndian(const uint8_t* bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// The box whose header starts at `at`, which must end by `end`.
std::optional<IsoBox> readHeader(ByteSource& source, uint64_t at, uint64_t end)
{
    // The longest header is 32 bytes: 8 for size and type, 8 for a 64-bit size, 16 for a uuid. One
    // read covers it.
    std::array<uint8_t, 32> header {};
    // Needs at <= end, or this wraps; the loop in findChild sees to it.
    const uint64_t room = end - at;
    const size_t got = source.read(at, header.data(), size_t(std::min<uint64_t>(room, header.size())));
    if (got < 8) return std::nullopt;
    IsoBox box;
    box.offset = at;
    std::copy_n(header.begin() + 4, 4, box.type.begin());
    uint64_t size = bigEndian(header.data(), 4);
    size_t headerSize = 8;
    if (size == 1) { // the size follows as 64 bits
        if (got < 16) return std::nullopt;
        size = bigEndian(header.data() + 8, 8);
        headerSize = 16;
    } else if (size == 0) { // up to the end of what holds it
        size = room;
    }
    if (box.is("uuid")) {
        if (got < headerSize + box.uuid.size()) return std::nullopt;
        std::copy_n(header.begin() + std::ptrdiff_t(headerSize), box.uuid.size(), box.uuid.begin());
        headerSize += box.uuid.size();
    }
    // Comparing with room, not at + size, keeps a huge 64-bit size from wrapping past the check.
    if (size < headerSize || size > room) return std::nullopt;
    box.size = size;
    box.contentOffset = at + headerSize;
    return box;
}
} // namespace

IsoBox wholeFile(const ByteSource& source)
{
    IsoBox file;
    file.size = source.size();
    return file;
}

std::optional<IsoBox> findChild(
    ByteSource& source, const IsoBox& parent, std::string_view type, uint64_t skip, const Uuid* uuid)
{
    if (skip > parent.contentSize()) return std::nullopt;
    uint64_t at = parent.contentOffset + skip;
    for (int count = 0; count < kMaxBoxesPerLevel && at < parent.end(); ++count) {
        const std::optional<IsoBox> box = readHeader(source, at, parent.end());
        if (!box) return std::nullopt;
        if (box->is(type) && (!uuid || box->uuid == *uuid)) return box;
        at = box->end();
    }
    return std::nullopt;
}

std::optional<uint32_t> readU32(ByteSource& source, const IsoBox& box, uint64_t at)
{
    std::array<uint8_t, 4> bytes {};
    // Subtracting avoids overflow in at + 4. With 10 bytes of content, 6 is the last offset
    // accepted.
    if (at > box.contentSize() || box.contentSize() - at < bytes.size()) return std::nullopt;
    if (source.read(box.contentOffset + at, bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
    return uint32_t(bigEndian(bytes.data(), 4));
}

std::optional<uint64_t> readU64(ByteSource& source, const IsoBox& box, uint64_t at)
{
    const std::optional<uint32_t> high = readU32(source, box, at), low = readU32(source, box, at + 4);
    if (!high || !low) return std::nullopt;
    return uint64_t(*high) << 32 | *low;
}

bool hasBrand(Bytes head, std::string_view brand, bool majorOnly)
{
    if (head.size() < 16 || !startsWith(head.subspan(4), "ftyp"sv)) return false;
    const uint64_t size = bigEndian(head.data(), 4);
    if (startsWith(head.subspan(8), brand)) return true;
    // Sizes 0 and 1 are not interpreted here as in readHeader, so such a box matches by major
    // brand alone.
    if (majorOnly || size < 16) return false;
    // After the major brand, its version, then the compatible brands.
    const size_t end = size_t(std::min<uint64_t>(size, head.size()));
    // A size of 24 gives compatible brands at 16 and 20.
    for (size_t at = 16; at + 4 <= end; at += 4)
        if (startsWith(head.subspan(at), brand)) return true;
    return false;
}

} // namespace qrreader
