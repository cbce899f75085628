#include "JpegPreview.h"

#include "JpegSegments.h"

namespace qrreader {

namespace {
// A TIFF structure (the Multi-Picture index) inside a byte span, read with
// its own byte order. Callers ask has() before every read.
class TiffReader
{
public:
    explicit TiffReader(Bytes data) : _data(data) { }

    bool readByteOrder()
    {
        if (startsWith(_data, "II*\0"sv))
            _little = true;
        else if (startsWith(_data, "MM\0*"sv))
            _little = false;
        else
            return false;
        return true;
    }
    bool has(uint64_t at, uint64_t count) const { return at <= _data.size() && count <= _data.size() - at; }
    uint32_t u16(uint64_t at) const
    {
        const uint8_t* p = &_data[at];
        return _little ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] << 8 | p[1]);
    }
    uint32_t u32(uint64_t at) const { return _little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2); }

private:
    Bytes _data;
    bool _little = true;
};

constexpr uint32_t kMpEntryTag = 0xB002;
constexpr uint64_t kMpEntrySize = 16;

// Image attribute: bits 24-26 the data format (0: JPEG), bits 0-23 the type.
bool isLargeThumbnail(uint32_t attribute)
{
    const uint32_t format = attribute >> 24 & 7;
    const uint32_t type = attribute & 0xFFFFFF;
    return format == 0 && (type == 0x010001 || type == 0x010002); // VGA, full HD
}

// The index proper: `mp` starts at the TIFF header, which every offset in it
// counts from.
std::optional<ByteRange> largestThumbnail(Bytes mp, uint64_t mpOffsetInFile)
{
    TiffReader tiff(mp);
    if (!tiff.has(0, 8) || !tiff.readByteOrder()) return std::nullopt;
    const uint64_t ifd = tiff.u32(4);
    if (!tiff.has(ifd, 2)) return std::nullopt;
    const uint32_t count = tiff.u16(ifd);
    std::optional<ByteRange> best;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t entry = ifd + 2 + 12 * uint64_t(i);
        if (!tiff.has(entry, 12)) break;
        if (tiff.u16(entry) != kMpEntryTag) continue;
        const uint64_t bytes = tiff.u32(entry + 4); // type UNDEFINED: the count is in bytes
        const uint64_t table = tiff.u32(entry + 8);
        if (bytes < 2 * kMpEntrySize || !tiff.has(table, bytes)) return std::nullopt;
        // The first entry is the photo itself.
        for (uint64_t at = table + kMpEntrySize; at + kMpEntrySize <= table + bytes; at += kMpEntrySize) {
            const uint32_t size = tiff.u32(at + 4);
            const uint32_t offset = tiff.u32(at + 8);
            if (!isLargeThumbnail(tiff.u32(at)) || offset == 0 || size == 0) continue;
            if (!best || size > best->size) best = ByteRange { mpOffsetInFile + offset, size };
        }
        break;
    }
    return best;
}
} // namespace

std::optional<ByteRange> findLargePreview(Bytes head)
{
    if (!startsWith(head, "\xFF\xD8"sv)) return std::nullopt;
    std::optional<ByteRange> preview;
    forEachJpegSegment(head, [&](const JpegSegment& segment) {
        if (segment.length < 2) return true; // a broken header: no index to trust
        constexpr std::string_view kMpfId = "MPF\0"sv;
        if (segment.marker != 0xE2 || !startsWith(segment.payload, kMpfId)) return false;
        preview = largestThumbnail(segment.payload.subspan(kMpfId.size()), segment.payloadOffset + kMpfId.size());
        return true;
    });
    return preview;
}

} // namespace qrreader
