// Truevision TGA, read by hand: palette, true-colour and gray pictures,
// uncompressed or run-length encoded. TGA has no magic number, so the test
// below checks that every header field holds a value the format allows. The
// pixels are read from the file in stored order and go into the reduced
// picture a row at a time.
#include "ImageDecoder.h"
#include "PictureBuilder.h"

#include <algorithm>
#include <array>

namespace qrreader {

namespace {
constexpr size_t kHeader = 18;

struct Header
{
    size_t idLength;
    int colorMapType, imageType;
    unsigned mapFirst, mapLength, mapEntryBits;
    int width, height;
    unsigned pixelBits, descriptor;
};

Header parse(Bytes d)
{
    auto le16 = [&](size_t at) { return unsigned(d[at] | d[at + 1] << 8); };
    return { d[0], d[1], d[2], le16(3), le16(5), d[7], int(le16(12)), int(le16(14)), d[16], d[17] };
}

bool canDecode(Bytes data)
{
    if (data.size() < kHeader) return false;
    const Header h = parse(data);
    const int baseType = h.imageType & ~8;
    const bool mapped = baseType == 1;
    const bool goodMap = h.colorMapType == 0
        || (h.colorMapType == 1
            && (h.mapEntryBits == 15 || h.mapEntryBits == 16 || h.mapEntryBits == 24 || h.mapEntryBits == 32));
    const bool goodPixels = mapped ? (h.pixelBits == 8 && h.colorMapType == 1)
        : baseType == 2            ? (h.pixelBits == 15 || h.pixelBits == 16 || h.pixelBits == 24 || h.pixelBits == 32)
        : baseType == 3            ? (h.pixelBits == 8 || h.pixelBits == 16)
                                   : false;
    return (h.imageType & ~(1 | 2 | 3 | 8)) == 0 && goodMap && goodPixels && h.width > 0 && h.height > 0
        && (h.descriptor & 0xC0) == 0;
}

// Gray of one stored pixel (true colour is B, G, R[, A] little-endian).
uint8_t grayOf(const uint8_t* p, unsigned bits, bool grayscale)
{
    if (grayscale) return p[0];
    if (bits == 15 || bits == 16) {
        const unsigned v = p[0] | p[1] << 8;
        return luma((v >> 10 & 31) * 255 / 31, (v >> 5 & 31) * 255 / 31, (v & 31) * 255 / 31);
    }
    return luma(p[2], p[1], p[0]);
}

Decoded decode(ByteSource& source, Bytes head, const DecodeRequest& request)
{
    if (!canDecode(head)) return Decoded::failure(ReadStatus::ImageDamaged, "the TGA header is damaged");
    const Header h = parse(head);
    if (!acceptableSize(h.width, h.height)) return tooManyPixels("TGA", h.width, h.height);
    const bool mapped = (h.imageType & 7) == 1;
    const bool grayscale = (h.imageType & 7) == 3;
    const bool rle = (h.imageType & 8) != 0;

    uint64_t at = kHeader + h.idLength;
    std::array<uint8_t, 256> palette {};
    if (h.colorMapType == 1) {
        const size_t entryBytes = (h.mapEntryBits + 7) / 8;
        const std::optional<HeldBytes> map = holdRange(source, at, h.mapLength * entryBytes);
        if (!map) return Decoded::failure(ReadStatus::ImageDamaged, "the TGA palette is cut short");
        for (unsigned i = 0; i < h.mapLength; ++i) {
            const unsigned index = h.mapFirst + i;
            if (index < 256) palette[index] = grayOf(&map->bytes()[i * entryBytes], h.mapEntryBits, false);
        }
        at += h.mapLength * entryBytes;
    }

    const size_t pixelBytes = (h.pixelBits + 7) / 8;
    auto pixelGray = [&](const uint8_t* p) { return mapped ? palette[p[0]] : grayOf(p, h.pixelBits, grayscale); };

    // Refuse a header that promises more pixels than the bytes left can
    // hold before allocating for them: a run-length packet of at least
    // 1 + pixelBytes bytes covers at most 128 pixels.
    const uint64_t total = uint64_t(h.width) * uint64_t(h.height);
    const uint64_t left = source.size() > at ? source.size() - at : 0;
    const uint64_t mostPixels = rle ? left / (1 + pixelBytes) * 128 : left / pixelBytes;
    if (mostPixels < total)
        return Decoded::failure(ReadStatus::ImageDamaged, "the TGA file is shorter than its picture");

    // Pixels in stored order, a row at a time. Bottom-up unless the
    // descriptor says top-down; a right-to-left picture stays mirrored, which
    // the QR search reads all the same.
    PictureBuilder picture(h.width, h.height, request);
    const bool topDown = (h.descriptor & 0x20) != 0;
    std::vector<uint8_t> row(size_t(h.width));
    int stored = 0; // rows done
    size_t x = 0; // pixels done in the current row
    auto put = [&](uint8_t gray) {
        row[x++] = gray;
        if (x < row.size()) return;
        picture.addRow(topDown ? stored : h.height - 1 - stored, row.data());
        ++stored;
        x = 0;
    };
    SequentialReader pixels(source, at, 128 * pixelBytes);
    for (uint64_t done = 0; done < total;) {
        uint64_t count = 1;
        bool repeated = false;
        if (rle) {
            const uint8_t* packet = pixels.take(1);
            if (!packet) break;
            count = std::min<uint64_t>((packet[0] & 0x7Fu) + 1u, total - done);
            repeated = (packet[0] & 0x80) != 0;
        } else {
            count = std::min<uint64_t>(128, total - done);
        }
        const uint8_t* p = pixels.take(repeated ? pixelBytes : size_t(count) * pixelBytes);
        if (!p) break;
        for (uint64_t i = 0; i < count; ++i)
            put(pixelGray(p + (repeated ? 0 : i * pixelBytes)));
        done += count;
    }
    Decoded decoded = Decoded::picture(picture.finish(), h.width, h.height);
    if (uint64_t(stored) < uint64_t(h.height))
        decoded.problem = Problem { ReadStatus::ImageDamaged, "the TGA data ends before its picture does" };
    return decoded;
}
} // namespace

// 32 bits a pixel at 120 megapixels in run-length packets of one pixel each:
// five bytes a pixel.
extern const ImageDecoder tgaDecoder = { "tga", "TGA", canDecode, decode, 640 * kMiB };

} // namespace qrreader
