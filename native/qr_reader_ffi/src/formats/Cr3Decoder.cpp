// Canon CR3: an ISO base media file whose first track holds the photo as a
// full-size JPEG and whose preview box holds a JPEG of about 1620 x 1080.
// Both are read in place with our own box walk, so every body that writes
// this layout is read, also those newer than the LibRaw at hand; LibRaw
// gets its turn (the next decoder) only when neither JPEG is there.
#include "ImageDecoder.h"

#include "EmbeddedJpeg.h"
#include "IsoBoxes.h"

namespace qrreader {

namespace {
// The top-level box that holds the preview.
constexpr Uuid kPreviewUuid
    = { 0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88, 0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16 };
// Inside it, before the PRVW box, 8 bytes of its own.
constexpr uint64_t kPreviewBoxSkip = 8;
// PRVW: 16 bytes (sizes and flags), then the JPEG's length and the JPEG.
constexpr uint64_t kPreviewJpegSizeAt = 12;
constexpr uint64_t kPreviewJpegAt = 16;

bool canDecode(Bytes head)
{
    return hasBrand(head, "crx "sv, true);
}

std::optional<EmbeddedJpeg> previewJpeg(ByteSource& source)
{
    const std::optional<IsoBox> holder = findChild(source, wholeFile(source), "uuid"sv, 0, &kPreviewUuid);
    if (!holder) return std::nullopt;
    const std::optional<IsoBox> prvw = findChild(source, *holder, "PRVW"sv, kPreviewBoxSkip);
    if (!prvw) return std::nullopt;
    const std::optional<uint32_t> size = readU32(source, *prvw, kPreviewJpegSizeAt);
    if (!size || kPreviewJpegAt > prvw->contentSize() || *size > prvw->contentSize() - kPreviewJpegAt)
        return std::nullopt;
    return probeEmbeddedJpeg(source, { prvw->contentOffset + kPreviewJpegAt, *size });
}

// The first sample of the first track: its offset from the chunk offset box
// (32 or 64 bits), its size from the sample size box.
std::optional<EmbeddedJpeg> fullSizeJpeg(ByteSource& source)
{
    std::optional<IsoBox> box = findChild(source, wholeFile(source), "moov"sv);
    for (const std::string_view path : { "trak"sv, "mdia"sv, "minf"sv, "stbl"sv })
        if (box) box = findChild(source, *box, path);
    if (!box) return std::nullopt;
    const IsoBox sampleTable = *box;
    // stsz: version and flags, one size for all samples (0: a table follows), their count.
    const std::optional<IsoBox> sizes = findChild(source, sampleTable, "stsz"sv);
    if (!sizes) return std::nullopt;
    std::optional<uint32_t> size = readU32(source, *sizes, 4);
    if (size && *size == 0) size = readU32(source, *sizes, 12);
    // co64 / stco: version and flags, the count, the offsets.
    std::optional<uint64_t> offset;
    if (const std::optional<IsoBox> chunks = findChild(source, sampleTable, "co64"sv))
        offset = readU64(source, *chunks, 8);
    else if (const std::optional<IsoBox> chunks32 = findChild(source, sampleTable, "stco"sv))
        offset = readU32(source, *chunks32, 8);
    if (!size || !offset) return std::nullopt;
    return probeEmbeddedJpeg(source, { *offset, *size });
}

// The preview alone, for a file whose full-size JPEG is missing or damaged.
// Where it reaches the default mode's limit it serves as always; else what
// it shows is searched, but finding nothing there says nothing of the photo.
Decoded previewInstead(ByteSource& source, const EmbeddedJpeg& preview, const DecodeRequest& request)
{
    Decoded decoded = decodeEmbeddedJpeg(source, preview, request);
    const bool enough = request.limit > 0 && preview.longSide() >= request.limit;
    if (decoded.image && !decoded.problem && !enough)
        decoded.problem = Problem { ReadStatus::ImageDamaged,
            "the CR3 file's full-size JPEG is missing or damaged; only its preview was searched" };
    return decoded;
}

Decoded decode(ByteSource& source, Bytes /*head*/, const DecodeRequest& request)
{
    const std::optional<EmbeddedJpeg> full = fullSizeJpeg(source);
    const std::optional<EmbeddedJpeg> preview = request.window ? std::nullopt : previewJpeg(source);
    // The preview serves the default mode when it reaches the limit: a tenth
    // of the full JPEG's bytes. A closer look then goes to the full JPEG, in
    // its pixels.
    if (full && preview && request.limit > 0 && preview->longSide() >= request.limit) {
        Decoded decoded = decodeEmbeddedJpeg(source, *preview, request);
        if (decoded.image && !decoded.problem) {
            decoded.fullWidth = full->width, decoded.fullHeight = full->height;
            return decoded;
        }
    }
    if (full) {
        Decoded decoded = decodeEmbeddedJpeg(source, *full, request);
        if (decoded.image || !preview) return decoded;
    }
    if (preview) return previewInstead(source, *preview, request);
    return Decoded::failure(
        ReadStatus::ImageDamaged, "the CR3 file holds neither its JPEG picture nor its preview where they belong");
}
} // namespace

// The largest bodies' files with their JPEG, preview and sensor data.
extern const ImageDecoder cr3Decoder = { "cr3", "CR3", canDecode, decode, 512 * kMiB };

} // namespace qrreader
