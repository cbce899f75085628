// Windows bitmaps, read by hand (no library needed): uncompressed 1, 4, 8 bit
// palette pictures and 16, 24, 32 bit pictures with or without bit fields.
// RLE-compressed bitmaps are refused; cameras and scanners do not write them.
// The header comes from the file's head; the rows are read from the file in
// the order they are stored and go into the reduced picture one by one.
#include "ImageDecoder.h"
#include "PictureBuilder.h"

#include <algorithm>
#include <bit>

namespace qrreader {

namespace {
uint32_t le16(const uint8_t* p)
{
    return p[0] | p[1] << 8;
}
uint32_t le32(const uint8_t* p)
{
    return le16(p) | le16(p + 2) << 16;
}

bool canDecode(Bytes head)
{
    return startsWith(head, "BM"sv) && head.size() >= 26;
}

// One colour channel of a bit-field pixel, scaled to 0..255.
struct Channel
{
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit Channel(uint32_t m) : mask(m), shift(m ? std::countr_zero(m) : 0), max(m ? m >> shift : 0) { }
    unsigned operator()(uint32_t pixel) const { return max ? ((pixel & mask) >> shift) * 255u / max : 0u; }
};

Decoded decode(ByteSource& source, Bytes data, const DecodeRequest& request)
{
    const auto damaged = [](const char* reason) {
        return Decoded::failure(ReadStatus::ImageDamaged, std::string("the BMP header is damaged: ") + reason);
    };
    constexpr size_t kFileHeader = 14;
    const size_t pixelOffset = le32(&data[10]);
    const size_t infoSize = le32(&data[kFileHeader]);
    const bool core = infoSize == 12;
    if (!core && (infoSize < 40 || kFileHeader + infoSize > data.size())) return damaged("bad info size");

    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0, paletteCount = 0;
    if (core) {
        width = le16(&data[18]);
        height = static_cast<int16_t>(le16(&data[20]));
        bits = le16(&data[24]);
    } else {
        width = static_cast<int32_t>(le32(&data[18]));
        height = static_cast<int32_t>(le32(&data[22]));
        bits = le16(&data[28]);
        compression = le32(&data[30]);
        paletteCount = le32(&data[46]);
    }
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    if (!acceptableSize(width, height)) return tooManyPixels("BMP", width, height);

    // Bit fields: inside the header from version 2 on, else right after it.
    constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    uint32_t masks[3] = { 0x7C00, 0x03E0, 0x001F };
    if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (compression == kBitFields || compression == kAlphaBitFields) {
        if (kFileHeader + 40 + 12 > data.size()) return damaged("no bit fields");
        for (int i = 0; i < 3; ++i)
            masks[i] = le32(&data[kFileHeader + 40 + 4 * static_cast<size_t>(i)]);
    } else if (compression != kRgb) {
        return Decoded::failure(ReadStatus::UnsupportedImage, "a compressed BMP, which the reader does not decode");
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

    uint8_t palette[256];
    std::fill(std::begin(palette), std::end(palette), uint8_t(0));
    if (bits <= 8) {
        if (bits != 1 && bits != 4 && bits != 8) return damaged("bad bit depth");
        const size_t entry = core ? 3 : 4;
        const size_t start = kFileHeader + infoSize;
        size_t count = paletteCount ? paletteCount : size_t(1) << bits;
        count = std::min<size_t>(count, 256);
        if (start + count * entry > data.size()) return damaged("the palette is cut short");
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = &data[start + i * entry];
            palette[i] = luma(p[2], p[1], p[0]);
        }
    } else if (bits != 16 && bits != 24 && bits != 32) {
        return damaged("bad bit depth");
    }

    // A header that promises more rows than the file holds is refused
    // before any pixel is allocated.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    if (pixelOffset > source.size() || stride * static_cast<size_t>(height) > source.size() - pixelOffset)
        return damaged("the file is shorter than its picture");

    PictureBuilder picture(static_cast<int>(width), static_cast<int>(height), request);
    std::vector<uint8_t> row(static_cast<size_t>(width));
    SequentialReader rows(source, pixelOffset, stride);
    for (int stored = 0; stored < height; ++stored) {
        const uint8_t* src = rows.take(stride);
        if (!src) break; // the file shrank since it was opened
        uint8_t* dst = row.data();
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            case 1:
                dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                break;
            case 8:
                dst[x] = palette[src[x]];
                break;
            case 24:
                dst[x] = luma(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            default: {
                const uint32_t pixel = bits == 16 ? le16(src + 2 * x) : le32(src + 4 * x);
                dst[x] = luma(red(pixel), green(pixel), blue(pixel));
            }
            }
        }
        picture.addRow(static_cast<int>(topDown ? stored : height - 1 - stored), row.data());
    }
    return Decoded::picture(picture.finish(), static_cast<int>(width), static_cast<int>(height));
}
} // namespace

// 32 bits a pixel at 120 megapixels.
extern const ImageDecoder bmpDecoder = { "bmp", "BMP", canDecode, decode, 512 * kMiB };

} // namespace qrreader
