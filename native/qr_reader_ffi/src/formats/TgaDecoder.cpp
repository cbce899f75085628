// Truevision TGA, read by hand: palette, true-colour and gray pictures,
// uncompressed or run-length encoded. TGA has no magic number, so the test
// below checks that every header field holds a value the format allows.
#include "ImageDecoder.h"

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

std::optional<GrayImage> decode(Bytes data, int /*limit*/)
{
    if (!canDecode(data)) return std::nullopt;
    const Header h = parse(data);
    if (!acceptableSize(h.width, h.height)) return std::nullopt;
    const bool mapped = (h.imageType & 7) == 1;
    const bool grayscale = (h.imageType & 7) == 3;
    const bool rle = (h.imageType & 8) != 0;

    size_t at = kHeader + h.idLength;
    std::array<uint8_t, 256> palette {};
    if (h.colorMapType == 1) {
        const size_t entryBytes = (h.mapEntryBits + 7) / 8;
        if (at + h.mapLength * entryBytes > data.size()) return std::nullopt;
        for (unsigned i = 0; i < h.mapLength; ++i) {
            const unsigned index = h.mapFirst + i;
            if (index < 256) palette[index] = grayOf(&data[at + i * entryBytes], h.mapEntryBits, false);
        }
        at += h.mapLength * entryBytes;
    }

    const size_t pixelBytes = (h.pixelBits + 7) / 8;
    auto pixelGray = [&](const uint8_t* p) { return mapped ? palette[p[0]] : grayOf(p, h.pixelBits, grayscale); };

    // Refuse a header that promises more pixels than the bytes left can
    // hold before allocating for them: a run-length packet of at least
    // 1 + pixelBytes bytes covers at most 128 pixels.
    const size_t total = size_t(h.width) * size_t(h.height);
    if (at > data.size()) return std::nullopt;
    const size_t left = data.size() - at;
    const size_t mostPixels = rle ? left / (1 + pixelBytes) * 128 : left / pixelBytes;
    if (mostPixels < total) return std::nullopt;

    // Pixels in stored order; row order is fixed afterwards.
    GrayImage image = makeGrayImage(h.width, h.height);
    size_t done = 0;
    if (!rle) {
        for (; done < total; ++done, at += pixelBytes)
            image.pixels[done] = pixelGray(&data[at]);
    }
    while (done < total) {
        if (at >= data.size()) return std::nullopt;
        const uint8_t packet = data[at++];
        const size_t count = std::min<size_t>((packet & 0x7F) + 1u, total - done);
        const bool repeated = (packet & 0x80) != 0;
        const size_t needed = repeated ? pixelBytes : count * pixelBytes;
        if (data.size() - at < needed) return std::nullopt;
        for (size_t i = 0; i < count; ++i)
            image.pixels[done + i] = pixelGray(&data[at + (repeated ? 0 : i * pixelBytes)]);
        at += needed;
        done += count;
    }

    // Bottom-up unless the descriptor says top-down; a right-to-left
    // picture stays mirrored, which the QR search reads all the same.
    if (!(h.descriptor & 0x20)) {
        for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(image.row(top), image.row(top) + image.width, image.row(bottom));
    }
    return image;
}
} // namespace

const ImageDecoder tgaDecoder = { "tga", canDecode, decode };

} // namespace qrreader
