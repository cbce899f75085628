/*
 * Builds a small CR3 file in memory, from the innermost box outwards: helpers append big-endian
 * fields to a byte vector, box puts a size and a type in front of finished content, and toCr3
 * joins the top-level boxes. The movie box must hold the absolute offset of the full-size JPEG
 * that follows it, so toCr3 builds that box twice: once to measure it, once with the real offset.
 */
#include "Cr3File.h"

#include <cstdint>
#include <initializer_list>

namespace testimages {

namespace {
// Big-endian; a field wider than the value (16 zero bytes) is padded.
void put(Bytes& b, uint64_t value, int bytes)
{
    // Shifting a 64-bit value by 64 or more is undefined, so the bytes above the eighth are
    // written as zero without a shift.
    for (int i = bytes - 1; i >= 0; --i)
        b.push_back(i < 8 ? uint8_t(value >> (8 * i)) : uint8_t(0));
}

void putType(Bytes& b, std::string_view type)
{
    b.insert(b.end(), type.begin(), type.end());
}

// A box of that type around the content.
Bytes box(std::string_view type, const Bytes& content)
{
    Bytes b;
    // The size counts its own four bytes and the type's four: 16 bytes of content give a box of
    // 24.
    put(b, 8 + content.size(), 4);
    putType(b, type);
    b.insert(b.end(), content.begin(), content.end());
    return b;
}

Bytes uuidBox(std::initializer_list<uint8_t> uuid, const Bytes& content)
{
    Bytes inner(uuid);
    inner.insert(inner.end(), content.begin(), content.end());
    return box("uuid", inner);
}

Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (const Bytes& part : parts)
        b.insert(b.end(), part.begin(), part.end());
    return b;
}

Bytes numbers(std::initializer_list<std::pair<uint64_t, int>> values)
{
    Bytes b;
    for (const auto& [value, bytes] : values)
        put(b, value, bytes);
    return b;
}

// The JPEG track: its sample, the full-size JPEG, is `size` bytes at `offset`.
Bytes jpegTrack(const RgbImage& photo, uint64_t offset, uint64_t size)
{
    Bytes craw = numbers({ { 0, 4 }, { 0, 2 }, { 1, 2 }, { 0, 16 }, { uint64_t(photo.width), 2 },
        { uint64_t(photo.height), 2 }, { 0x00480000, 4 }, { 0x00480000, 4 }, { 0, 4 }, { 1, 2 } });
    // The fields above take 42 bytes and this zero fill 36, which makes the fixed 78 bytes of a
    // visual sample entry; child boxes such as JPEG may only follow after them.
    craw.resize(craw.size() + 32 + 4); // compressor name, depth, colour table
    craw = joined({ craw, box("JPEG", numbers({ { 0, 4 } })) });
    const Bytes sampleTable = joined({
        box("stsd", joined({ numbers({ { 0, 4 }, { 1, 4 } }), box("CRAW", craw) })),
        box("stts", numbers({ { 0, 4 }, { 1, 4 }, { 1, 4 }, { 1, 4 } })),
        box("stsc", numbers({ { 0, 4 }, { 1, 4 }, { 1, 4 }, { 1, 4 }, { 1, 4 } })),
        box("stsz", numbers({ { 0, 4 }, { size, 4 }, { 1, 4 } })),
        box("free", Bytes(7)),
        box("co64", numbers({ { 0, 4 }, { 1, 4 }, { offset, 8 } })),
    });
    const Bytes media = joined({
        box("mdhd", Bytes(24)),
        box("hdlr", joined({ numbers({ { 0, 8 } }), Bytes { 'v', 'i', 'd', 'e' }, Bytes(13) })),
        box("minf", joined({ box("vmhd", Bytes(12)), box("stbl", sampleTable) })),
    });
    return box("trak", joined({ box("tkhd", Bytes(84)), box("mdia", media) }));
}

Bytes canonHeader()
{
    const std::string_view version = "CanonCR3_001/00.09.00/00.00.00";
    return uuidBox({ 0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0, 0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48 },
        box("CNCV", Bytes(version.begin(), version.end())));
}

Bytes previewBox(const RgbImage& preview)
{
    const Bytes jpeg = toJpeg(preview, 85);
    const Bytes prvw = box("PRVW",
        joined({ numbers({ { 0, 4 }, { 1, 2 }, { uint64_t(preview.width), 2 }, { uint64_t(preview.height), 2 },
                     { 1, 2 }, { jpeg.size(), 4 } }),
            jpeg }));
    return uuidBox({ 0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88, 0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16 },
        joined({ numbers({ { 0, 4 }, { 1, 4 } }), prvw }));
}
} // namespace

Bytes toCr3(const RgbImage& photo, const RgbImage& preview)
{
    const Bytes fileType
        = box("ftyp", Bytes { 'c', 'r', 'x', ' ', 0, 0, 0, 1, 'c', 'r', 'x', ' ', 'i', 's', 'o', 'm' });
    const Bytes full = toJpeg(photo, 90);
    const Bytes previewPart = previewBox(preview);
    // The movie box's size does not depend on the offset it holds.
    const size_t movieSize = box("moov", joined({ canonHeader(), jpegTrack(photo, 0, full.size()) })).size();
    // The extra 8 is the mdat box's size and type, which stand before the JPEG. The sum holds only
    // while the parts are joined below in this same order.
    const uint64_t fullAt = fileType.size() + movieSize + previewPart.size() + 8;
    const Bytes movie = box("moov", joined({ canonHeader(), jpegTrack(photo, fullAt, full.size()) }));
    return joined({ fileType, movie, previewPart, box("mdat", full) });
}

size_t boxAt(const Bytes& file, std::string_view type)
{
    // Starts at 4 so that the size field before a match lies inside the file. The scan does not
    // follow the nesting, so it finds inner boxes as well, and the first match wins.
    for (size_t at = 4; at + type.size() <= file.size(); ++at)
        if (std::equal(type.begin(), type.end(), file.begin() + std::ptrdiff_t(at))) return at - 4;
    return SIZE_MAX;
}

} // namespace testimages
