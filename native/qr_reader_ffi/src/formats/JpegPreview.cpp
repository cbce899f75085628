#include "JpegPreview.h"

#include "JpegSegments.h"
#include "TiffReader.h"

namespace qrreader {

namespace {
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
