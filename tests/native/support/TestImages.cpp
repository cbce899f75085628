/*
 * Makes the pictures the tests read and encodes them in memory or on disk. A scene is painted from
 * a seeded generator, a QR card is laid over it, and blur comes last so that it softens both; the
 * encoders then turn the packed 8-bit RGB buffer into a file format and return an empty vector on
 * the failures they check. The writeGray functions instead ask a painter for one row at a time, so
 * no full pixel buffer is needed here. The RAW builders fix their offsets first and write their
 * TIFF directories last.
 */
#include "TestImages.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>
#include <turbojpeg.h>

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace testimages {

namespace {
// A linear congruential generator modulo 2^32, wrapping by unsigned overflow. The same seed gives
// the same sequence on each platform, which the standard distributions do not promise.
struct Random
{
    uint32_t state;
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
    // The low bits of such a generator repeat after short cycles (the lowest merely alternates),
    // so eight are dropped before the remainder. Gives 0 to n - 1; n must be positive, as zero
    // would divide by zero.
    int below(int n) { return static_cast<int>((next() >> 8) % static_cast<uint32_t>(n)); }
};

uint8_t clampByte(double v)
{
    // Converting a double far outside the range of a byte is undefined, so the clamp comes first;
    // the fraction is cut off, not rounded.
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

void paintScene(RgbImage& image, uint32_t seed)
{
    Random random { seed };
    const double phase = random.below(628) / 100.0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double u = double(x) / image.width, v = double(y) / image.height;
            uint8_t* p = &image.rgb[(size_t(y) * image.width + x) * 3];
            p[0] = clampByte(90 + 80 * u + 30 * std::sin(9 * v + phase));
            p[1] = clampByte(110 + 60 * v + 25 * std::cos(7 * u + phase));
            p[2] = clampByte(70 + 50 * (1 - u) * v);
        }
    }
    // Blotches: the texture of leaves, stones and shadows.
    for (int i = 0; i < 40; ++i) {
        const int cx = random.below(image.width), cy = random.below(image.height);
        // The floor of 6 keeps the bound positive for narrow pictures. A width of 1200 gives radii
        // of 5 to 104, one of 60 gives 5 to 10.
        const int r = 5 + random.below(std::max(6, image.width / 12));
        const int shade = random.below(160);
        for (int y = std::max(0, cy - r); y < std::min(image.height, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(image.width, cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) {
                    uint8_t* p = &image.rgb[(size_t(y) * image.width + x) * 3];
                    p[0] = uint8_t((p[0] + shade) / 2), p[1] = uint8_t((p[1] + shade) / 2);
                }
    }
    // Noise of -8 to 8 on each channel, added last so that the blotches have grain too.
    for (auto& c : image.rgb)
        c = clampByte(c + random.below(17) - 8);
}

// One box-blur pass along rows (step 3) or columns (step 3 * width), with a
// running sum; the window shrinks at the edges.
void boxBlurLines(RgbImage& image, int radius, bool alongRows)
{
    const int lines = alongRows ? image.height : image.width;
    const int length = alongRows ? image.width : image.height;
    const size_t step = alongRows ? 3 : size_t(image.width) * 3;
    // A copy of the line, because the picture is overwritten while the window still needs the old
    // values behind it.
    std::vector<int> line(static_cast<size_t>(length), 0);
    for (int l = 0; l < lines; ++l) {
        for (int channel = 0; channel < 3; ++channel) {
            uint8_t* first = &image.rgb[(alongRows ? size_t(l) * image.width : size_t(l)) * 3 + size_t(channel)];
            for (int i = 0; i < length; ++i)
                line[size_t(i)] = first[size_t(i) * step];
            int sum = 0, count = 0;
            for (int i = 0; i < std::min(radius, length); ++i, ++count)
                sum += line[size_t(i)];
            for (int i = 0; i < length; ++i) {
                if (i + radius < length) sum += line[size_t(i + radius)], ++count;
                if (i - radius - 1 >= 0) sum -= line[size_t(i - radius - 1)], --count;
                first[size_t(i) * step] = uint8_t(sum / count);
            }
        }
    }
}

void blur(RgbImage& image, int radius)
{
    for (int pass = 0; pass < 2; ++pass) {
        boxBlurLines(image, radius, true);
        boxBlurLines(image, radius, false);
    }
}

} // namespace

RgbImage sceneWithoutQr(int width, int height, uint32_t seed)
{
    RgbImage image { width, height, std::vector<uint8_t>(size_t(width) * height * 3) };
    paintScene(image, seed);
    return image;
}

std::vector<std::vector<bool>> qrModules(const std::string& text)
{
    // Size 0 by 0 makes ZXing use one pixel for each module, and margin 0 leaves the quiet zone to
    // addQrCard. The result is indexed by row first, true for dark.
    const ZXing::BitMatrix bits
        = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(text, 0, 0);
    std::vector<std::vector<bool>> modules(size_t(bits.height()), std::vector<bool>(size_t(bits.width())));
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            modules[size_t(y)][size_t(x)] = bits.get(x, y);
    return modules;
}

namespace {
void paintDisc(RgbImage& image, double cx, double cy, double radius, const uint8_t* rgb)
{
    for (int y = std::max(0, int(cy - radius)); y < std::min(image.height, int(cy + radius) + 1); ++y)
        for (int x = std::max(0, int(cx - radius)); x < std::min(image.width, int(cx + radius) + 1); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                std::copy_n(rgb, 3, &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3]);
}
} // namespace

void addQrCard(RgbImage& image, const std::string& text, const QrPlacement& placement)
{
    const int width = image.width, height = image.height;
    const std::vector<std::vector<bool>> modules = qrModules(text);
    const int size = int(modules.size());
    // Four light modules on each side are the quiet zone the QR standard asks for. A 21-module
    // code with no added margin thus gives a card of 29 modules, 116 pixels wide at 4 pixels a
    // module.
    const int quiet = 4 + placement.margin;
    const int cardModules = size + 2 * quiet;
    const int side = cardModules * placement.moduleSize;
    if (side > width || side > height) throw std::invalid_argument("QR card larger than the scene");
    // The part of the card pushed out past the right edge; a positive cut overrides
    // placement.left. With a 116-pixel card in a 400-pixel scene, 0.25 gives a cut of 29 and a
    // left of 313, and the 87 columns painted end exactly at 400.
    const int cut = int(placement.outOfFrame * side);
    const int left = cut > 0 ? width - side + cut : int(placement.left * (width - side));
    const int top = int(placement.top * (height - side));
    const uint8_t ink = placement.inverted ? 235 : 25, paper = placement.inverted ? 30 : 240;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side - cut; ++x) {
            const int mx = x / placement.moduleSize - quiet, my = y / placement.moduleSize - quiet;
            const bool inside = mx >= 0 && my >= 0 && mx < size && my < size;
            // Inverts the middle of the code and keeps nine modules along each edge, where the
            // finder, timing and format patterns are: a 21-module code has 3 by 3 modules flipped.
            // The code can still be located while the data in its middle is wrong.
            const bool flipped = placement.damaged && mx >= 9 && my >= 9 && mx < size - 9 && my < size - 9;
            // Comparing with flipped inverts the module where that is true. The test of inside
            // comes first because outside the code the indices are out of range.
            const bool dark = inside && (placement.solid || modules[size_t(my)][size_t(mx)] != flipped);
            uint8_t* p = &image.rgb[(size_t(top + y) * width + left + x) * 3];
            p[0] = p[1] = p[2] = dark ? ink : paper;
            p[2] = uint8_t(std::min(255, p[2] + 10)); // a slightly blue-white card
        }
    }
    const double module = placement.moduleSize, code = size * module;
    if (placement.glare) {
        const uint8_t white[] = { 255, 255, 252 };
        paintDisc(image, left + (quiet + 3.5) * module, top + (quiet + 3.5) * module, code * 0.4, white);
    }
    if (placement.thumb) {
        // Skin, a little uneven, from the middle of the code down out of the frame.
        const uint8_t skin[] = { 205, 150, 120 };
        const double cx = left + (quiet * module + code / 2), cy = top + (quiet * module + code / 2);
        // Discs a tenth of the code apart with a radius of three tenths overlap into one shape.
        // Beyond height plus that radius a disc no longer touches the picture, which ends the
        // loop.
        for (double y = cy; y < height + code * 0.3; y += code * 0.1)
            paintDisc(image, cx + (y - cy) * 0.15, y, code * 0.3, skin);
    }
}

RgbImage sceneWithQr(const std::string& text, int width, int height, const QrPlacement& placement, uint32_t seed)
{
    RgbImage image = sceneWithoutQr(width, height, seed);
    addQrCard(image, text, placement);
    if (placement.blurRadius > 0) blur(image, placement.blurRadius);
    return image;
}

RgbImage resized(const RgbImage& image, int width, int height)
{
    RgbImage out { width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3) };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Nearest neighbour, rounding down. The division comes before the multiplication by
            // the width so that the row is a whole number; the other order could start in the
            // middle of a row. From 5 rows to 2, row 1 reads row 1 * 5 / 2 = 2.
            const size_t from = (size_t(y) * size_t(image.height) / size_t(height) * size_t(image.width)
                                    + size_t(x) * size_t(image.width) / size_t(width))
                * 3;
            std::copy_n(&image.rgb[from], 3, &out.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]);
        }
    return out;
}

Bytes toJpeg(const RgbImage& image, int quality, bool progressive)
{
    tjhandle handle = tjInitCompress();
    // With a null pointer and size 0 TurboJPEG allocates the output itself, so it has to go back
    // through tjFree, after the copy.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
    const int status = tjCompress2(
        handle, image.rgb.data(), image.width, 0, image.height, TJPF_RGB, &out, &size, TJSAMP_420, quality, flags);
    Bytes bytes;
    if (status == 0) bytes.assign(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

namespace {
void put16(Bytes& b, unsigned v)
{
    b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v)
{
    put16(b, v & 0xFFFF), put16(b, v >> 16);
}
} // namespace

Bytes toJpegWithPreview(const RgbImage& photo, const RgbImage& preview, int64_t previewOffsetShift)
{
    const Bytes main = toJpeg(photo, 92);
    const Bytes small = toJpeg(preview, 85);
    // The index, offsets counted from its TIFF header: header (8), a directory
    // of three entries (2 + 36 + 4), then the two 16-byte picture entries.
    constexpr uint32_t kEntriesAt = 8 + 2 + 3 * 12 + 4;
    constexpr uint32_t kIndexSize = kEntriesAt + 2 * 16;
    constexpr uint32_t kSegmentSize = 4 + 4 + kIndexSize; // marker, length, "MPF\0", index
    const uint32_t mpStart = 2 + 4 + 4; // SOI, APP2 marker and length, "MPF\0"
    // The first picture as it ends up in the file: the 90-byte segment goes in, and the SOI
    // dropped from main is written again ahead of it, so those two bytes cancel out.
    const uint32_t photoSize = uint32_t(main.size()) + kSegmentSize;
    Bytes index = { 'I', 'I', '*', 0 };
    put32(index, 8);
    put16(index, 3);
    put16(index, 0xB000), put16(index, 7), put32(index, 4), index.insert(index.end(), { '0', '1', '0', '0' });
    put16(index, 0xB001), put16(index, 4), put32(index, 1), put32(index, 2);
    put16(index, 0xB002), put16(index, 7), put32(index, 32), put32(index, kEntriesAt);
    put32(index, 0);
    put32(index, 0x20030000), put32(index, photoSize), put32(index, 0), put32(index, 0); // the photo
    // The preview starts at file byte photoSize, and the index counts from byte 10. For a main
    // JPEG of 1000 bytes that is byte 1090 and offset 1080. A previewOffsetShift other than 0
    // makes the index point beside the preview, which itself stays in place.
    put32(index, 0x00010002), put32(index, uint32_t(small.size())),
        put32(index, uint32_t(int64_t(photoSize) - mpStart + previewOffsetShift)), put32(index, 0);

    // The length field counts itself but not the marker: 90 - 2 = 88.
    Bytes out
        = { 0xFF, 0xD8, 0xFF, 0xE2, uint8_t((kSegmentSize - 2) >> 8), uint8_t(kSegmentSize - 2), 'M', 'P', 'F', 0 };
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), main.begin() + 2, main.end());
    out.insert(out.end(), small.begin(), small.end());
    return out;
}

namespace {
void appendPng(png_structp png, png_bytep data, size_t length)
{
    auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// libpng's simplified writer has no interlacing: the full interface does.
Bytes toInterlacedPng(const RgbImage& image)
{
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Adam7 goes over the picture several times, so png_write_image needs pointers to all rows at
    // once. The vector is filled before setjmp because a longjmp must not skip destructors.
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height; ++y)
        rows.push_back(const_cast<png_bytep>(&image.rgb[size_t(y) * size_t(image.width) * 3]));
    // Only plain data lives between here and libpng's longjmp on an error.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_interlace_handling(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
} // namespace

Bytes toPng(const RgbImage& image, bool interlaced)
{
    if (interlaced) return toInterlacedPng(image);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer the call only reports the size needed; the second call encodes into the
    // vector, and size then holds what was written.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr)) return {};
    Bytes bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

Bytes toBmp(const RgbImage& image)
{
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
    const uint32_t stride = (uint32_t(image.width) * 3 + 3) / 4 * 4;
    Bytes b;
    b.push_back('B'), b.push_back('M');
    put32(b, 54 + stride * image.height), put32(b, 0), put32(b, 54);
    put32(b, 40), put32(b, uint32_t(image.width)), put32(b, uint32_t(image.height));
    put16(b, 1), put16(b, 24), put32(b, 0), put32(b, stride * image.height);
    put32(b, 2835), put32(b, 2835), put32(b, 0), put32(b, 0);
    // A positive height in the header means bottom-up rows, so the last row goes first; pixels are
    // stored as blue, green, red.
    for (int y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = &image.rgb[size_t(y) * image.width * 3];
        for (int x = 0; x < image.width; ++x)
            b.push_back(row[3 * x + 2]), b.push_back(row[3 * x + 1]), b.push_back(row[3 * x]);
        b.resize(b.size() + (stride - image.width * 3));
    }
    return b;
}

Bytes toWebp(const RgbImage& image)
{
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeRGB(image.rgb.data(), image.width, image.height, image.width * 3, 92, &out);
    Bytes bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

namespace {
int collect(GifFileType* gif, const GifByteType* data, int length)
{
    auto* bytes = static_cast<Bytes*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}
} // namespace

Bytes toGif(const RgbImage& image, bool interlaced)
{
    Bytes bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, collect, &error);
    GifColorType colours[256];
    // A grey ramp: entry i is the grey i, so a pixel's brightness is its palette index.
    for (int i = 0; i < 256; ++i)
        colours[i] = { GifByteType(i), GifByteType(i), GifByteType(i) };
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // Has to come before the screen descriptor, since the version is in the header written with
    // it.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) != GIF_ERROR
        && EGifPutImageDesc(gif, 0, 0, image.width, image.height, interlaced, nullptr) != GIF_ERROR;
    // An interlaced frame's rows go out in four passes: every eighth from 0,
    // every eighth from 4, every fourth from 2, every second from 1.
    std::vector<int> order;
    // For a height of 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. giflib writes lines as they
    // come, so the order is made here.
    constexpr int kStart[] = { 0, 4, 2, 1 }, kStep[] = { 8, 8, 4, 2 };
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int y = interlaced ? kStart[pass] : 0; y < image.height; y += interlaced ? kStep[pass] : 1)
            order.push_back(y);
    std::vector<GifPixelType> line(size_t(image.width));
    for (const int y : order) {
        if (!ok) break;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgb[(size_t(y) * image.width + x) * 3];
            // The weights add up to 1024, so the shift by 10 keeps the range: white gives 255,
            // black 0.
            line[size_t(x)] = GifPixelType((p[0] * 306 + p[1] * 601 + p[2] * 117) >> 10);
        }
        ok = EGifPutLine(gif, line.data(), image.width) != GIF_ERROR;
    }
    // Closing writes the trailer into bytes, so the result is taken only after it.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return ok ? bytes : Bytes();
}

Bytes toTga(const RgbImage& image, bool runLength)
{
    Bytes b { 0, 0, uint8_t(runLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    put16(b, unsigned(image.width)), put16(b, unsigned(image.height));
    b.push_back(24), b.push_back(0); // bottom-up rows
    for (int y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = &image.rgb[size_t(y) * image.width * 3];
        for (int x = 0; x < image.width;) {
            // A packet covers at most 128 pixels and does not cross rows, because the search stops
            // at the row's end. Its header is 0x80 plus the length less one, so 300 equal pixels
            // in a row give 0xFF, 0xFF and 0xAB for 128, 128 and 44. A pixel unlike its right
            // neighbour becomes a raw packet of one, header 0.
            int run = 1;
            while (runLength && x + run < image.width && run < 128
                && std::memcmp(row + 3 * x, row + 3 * (x + run), 3) == 0)
                ++run;
            if (runLength) b.push_back(uint8_t(run > 1 ? 0x80 | (run - 1) : 0));
            b.push_back(row[3 * x + 2]), b.push_back(row[3 * x + 1]), b.push_back(row[3 * x]);
            x += runLength ? run : 1;
        }
    }
    return b;
}

Bytes toTiff(const RgbImage& image, TiffLayout layout)
{
    // libtiff writes through a file; a temporary one next to the system's.
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("velmora-tiff-" + std::to_string(std::random_device()()) + ".tif");
#ifdef _WIN32
    // Windows paths are UTF-16, and so is what path.c_str() gives there.
    TIFF* tiff = TIFFOpenW(path.c_str(), "w");
#else
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
#endif
    if (!tiff) return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    bool ok = true;
    if (layout == TiffLayout::Tiles) {
        constexpr uint32_t kTile = 64;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
        std::vector<uint8_t> tile(kTile * kTile * 3);
        for (uint32_t ty = 0; ok && ty < uint32_t(image.height); ty += kTile) {
            for (uint32_t tx = 0; ok && tx < uint32_t(image.width); tx += kTile) {
                // Edge tiles are written at full size, so the part beyond the picture must be zero
                // and not left over from the tile before. A width of 100 leaves 36 columns in the
                // second tile and 28 of padding.
                std::fill(tile.begin(), tile.end(), uint8_t(0));
                for (uint32_t y = ty; y < std::min(ty + kTile, uint32_t(image.height)); ++y)
                    for (uint32_t x = tx; x < std::min(tx + kTile, uint32_t(image.width)); ++x)
                        std::memcpy(
                            &tile[((y - ty) * kTile + (x - tx)) * 3], &image.rgb[(size_t(y) * image.width + x) * 3], 3);
                ok = TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) >= 0;
            }
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout == TiffLayout::OneStrip ? uint32_t(image.height) : 32u);
        for (int y = 0; ok && y < image.height; ++y)
            ok = TIFFWriteScanline(tiff, const_cast<uint8_t*>(&image.rgb[size_t(y) * image.width * 3]), uint32_t(y))
                == 1;
    }
    // The directory reaches the file on close, so reading it back has to wait until then.
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return ok ? bytes : Bytes();
}

bool writeGrayPng(const std::string& path, int width, int height, const RowPainter& paint)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One row, reused without clearing: paint finds the previous row's bytes in it and has to set
    // each pixel that differs. Made before setjmp, so a longjmp skips no destructor.
    std::vector<uint8_t> row(static_cast<size_t>(width));
    bool ok = false;
    // Only plain data lives between here and libpng's longjmp on an error.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_compression_level(png, 1); // fast: the pictures are mostly white
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            paint(y, row.data());
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        // Set after the last libpng call that can jump back, so an error leaves it false.
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that the file is closed after a failure too, and its own result
    // counts, because buffered bytes may be written only then.
    return std::fclose(file) == 0 && ok;
}

bool writeGrayJpeg(const std::string& path, int width, int height, int quality, const RowPainter& paint)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // libjpeg's own error handler ends the test program: no corrupt input here.
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr errors {};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so that is set before this call, and the quality
    // after it, since the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width));
    while (cinfo.next_scanline < cinfo.image_height) {
        paint(int(cinfo.next_scanline), row.data());
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

bool writeGrayTiffOneStrip(const std::string& path, int width, int height, const RowPainter& paint)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // This tag belongs to the deflate codec, so libtiff knows it only after the compression has
    // been set.
    TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    std::vector<uint8_t> row(static_cast<size_t>(width));
    bool ok = true;
    for (int y = 0; ok && y < height; ++y) {
        paint(y, row.data());
        ok = TIFFWriteScanline(tiff, row.data(), uint32_t(y)) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

namespace {
// A little-endian TIFF directory under construction; values that do not
// fit in an entry go to an area appended after all directories.
struct TiffDirectory
{
    struct Entry
    {
        uint16_t tag, type;
        // The number of values, not of bytes, while value holds them as little-endian bytes: three
        // shorts are count 3 and 6 bytes.
        uint32_t count;
        Bytes value;
    };
    std::vector<Entry> entries;

    void add(uint16_t tag, uint16_t type, uint32_t count, Bytes value)
    {
        entries.push_back({ tag, type, count, std::move(value) });
    }
    void addShort(uint16_t tag, std::initializer_list<unsigned> values)
    {
        Bytes v;
        for (unsigned x : values)
            put16(v, x);
        add(tag, 3, uint32_t(values.size()), v);
    }
    void addLong(uint16_t tag, uint32_t value)
    {
        Bytes v;
        put32(v, value);
        add(tag, 4, 1, v);
    }
    void addText(uint16_t tag, const std::string& text)
    {
        Bytes v(text.begin(), text.end());
        v.push_back(0);
        add(tag, 2, uint32_t(v.size()), v);
    }
    // Entry count, 12 bytes an entry, offset of the next directory. Overflowing values are not in
    // it, so a caller can work out offsets from the number of entries alone.
    size_t size() const { return 2 + 12 * entries.size() + 4; }

    // Writes the directory at `at` of `file`, overflowing values at its end.
    void write(Bytes& file, size_t at, uint32_t next) const
    {
        // TIFF requires entries in ascending tag order; sorting a copy lets callers add them in
        // whatever order.
        std::vector<Entry> sorted = entries;
        std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        Bytes d;
        put16(d, unsigned(sorted.size()));
        for (const Entry& e : sorted) {
            put16(d, e.tag), put16(d, e.type), put32(d, e.count);
            if (e.value.size() <= 4) {
                Bytes v = e.value;
                v.resize(4);
                d.insert(d.end(), v.begin(), v.end());
            } else {
                // The value starts at the current end of the file, and the padding below keeps the
                // next one on an even offset.
                put32(d, uint32_t(file.size()));
                file.insert(file.end(), e.value.begin(), e.value.end());
                if (file.size() % 2) file.push_back(0);
            }
        }
        put32(d, next);
        // Overwrites bytes that must exist already: the caller has to grow file to at least at +
        // size() before the call.
        std::copy(d.begin(), d.end(), file.begin() + std::ptrdiff_t(at));
    }
};
} // namespace

Bytes toDng(const RgbImage& preview, const RgbImage& sensor)
{
    const Bytes jpeg = toJpeg(preview, 90);
    Bytes bayer;
    // One brightness sample per pixel, whatever its colour in the filter pattern. Times 257
    // spreads a byte over 16 bits: 255 becomes 65535, the white level set below.
    for (size_t i = 0; i < sensor.rgb.size(); i += 3)
        put16(bayer, unsigned((sensor.rgb[i] * 306 + sensor.rgb[i + 1] * 601 + sensor.rgb[i + 2] * 117) >> 10) * 257);

    Bytes file { 'I', 'I', 42, 0, 8, 0, 0, 0 };
    TiffDirectory main, raw;
    // The offsets are fixed before the directories are filled, since the entries have to contain
    // them: rawAt is 8 + 210 = 218 and jpegAt 218 + 162 = 380.
    const size_t mainAt = 8;
    const size_t rawAt = mainAt + 2 + 12 * 17 + 4; // the main directory has 17 entries
    const size_t jpegAt = rawAt + 2 + 12 * 13 + 4; // the sensor directory has 13
    const size_t bayerAt = jpegAt + jpeg.size() + (jpeg.size() % 2);

    main.addLong(0x00FE, 1); // a reduced-resolution preview
    main.addLong(0x0100, uint32_t(preview.width));
    main.addLong(0x0101, uint32_t(preview.height));
    main.addShort(0x0102, { 8, 8, 8 });
    main.addShort(0x0103, { 7 }); // JPEG
    main.addShort(0x0106, { 6 }); // YCbCr
    main.addText(0x010F, "Velmora");
    main.addText(0x0110, "Test Camera");
    main.addLong(0x0111, uint32_t(jpegAt));
    main.addShort(0x0115, { 3 });
    main.addLong(0x0116, uint32_t(preview.height));
    main.addLong(0x0117, uint32_t(jpeg.size()));
    main.addLong(0x014A, uint32_t(rawAt)); // SubIFDs
    main.add(0xC612, 1, 4, { 1, 4, 0, 0 }); // DNGVersion
    main.add(0xC613, 1, 4, { 1, 1, 0, 0 }); // DNGBackwardVersion
    main.addText(0xC614, "Velmora Test Camera");
    Bytes matrix; // ColorMatrix1: the identity, as signed rationals
    for (int i = 0; i < 9; ++i)
        put32(matrix, i % 4 == 0 ? 1 : 0), put32(matrix, 1);
    main.add(0xC621, 10, 9, matrix);

    raw.addLong(0x00FE, 0);
    raw.addLong(0x0100, uint32_t(sensor.width));
    raw.addLong(0x0101, uint32_t(sensor.height));
    raw.addShort(0x0102, { 16 });
    raw.addShort(0x0103, { 1 });
    raw.addShort(0x0106, { 32803 }); // colour filter array
    raw.addLong(0x0111, uint32_t(bayerAt));
    raw.addShort(0x0115, { 1 });
    raw.addLong(0x0116, uint32_t(sensor.height));
    raw.addLong(0x0117, uint32_t(bayer.size()));
    raw.addShort(0x828D, { 2, 2 });
    raw.add(0x828E, 1, 4, { 0, 1, 1, 2 }); // RGGB
    raw.addLong(0xC61D, 65535); // WhiteLevel

    // An entry added or removed above moves what follows it, so a stale count stops here instead
    // of giving a file with wrong offsets.
    if (mainAt + main.size() != rawAt || rawAt + raw.size() != jpegAt)
        throw std::logic_error("DNG directory sizes changed: update the offsets");
    file.resize(bayerAt);
    std::copy(jpeg.begin(), jpeg.end(), file.begin() + std::ptrdiff_t(jpegAt));
    // The sensor data must be appended before the directories are written, because write puts
    // overflowing values at the end of the file and would push it away from bayerAt.
    file.insert(file.end(), bayer.begin(), bayer.end());
    main.write(file, mainAt, 0);
    raw.write(file, rawAt, 0);
    return file;
}

Bytes toRawLibRawCannotRead(const RgbImage& thumbnail, const RgbImage& preview, bool firstDirectoryLast)
{
    const Bytes small = toJpeg(thumbnail, 85);
    const Bytes large = toJpeg(preview, 90);
    // Noise where the sensor data belongs, in a compression no decoder knows.
    Bytes sensor(64 * 1024);
    uint32_t noise = 7;
    for (auto& b : sensor)
        b = uint8_t((noise = noise * 1664525u + 1013904223u) >> 24);

    TiffDirectory main, previewDirectory, raw;
    constexpr size_t mainSize = 2 + 12 * 9 + 4; // the main directory has 9 entries
    // With firstDirectoryLast the other two directories move up to byte 8 and the main one follows
    // the sensor data. They then start at 8 and 62 and the thumbnail at 188; otherwise at 122, 176
    // and 302.
    const size_t previewAt = firstDirectoryLast ? 8 : 8 + mainSize;
    const size_t rawAt = previewAt + 2 + 12 * 4 + 4; // the preview's has 4
    const size_t smallAt = rawAt + 2 + 12 * 10 + 4; // the sensor's has 10
    const size_t largeAt = smallAt + small.size() + small.size() % 2;
    const size_t sensorAt = largeAt + large.size() + large.size() % 2;
    const size_t mainAt = firstDirectoryLast ? sensorAt + sensor.size() : 8;

    main.addLong(0x00FE, 1);
    main.addLong(0x0100, uint32_t(thumbnail.width));
    main.addLong(0x0101, uint32_t(thumbnail.height));
    main.addShort(0x0103, { 6 });
    main.addText(0x010F, "NIKON CORPORATION");
    main.addText(0x0110, "NIKON Z 9");
    Bytes subDirectories;
    put32(subDirectories, uint32_t(previewAt)), put32(subDirectories, uint32_t(rawAt));
    main.add(0x014A, 4, 2, subDirectories);
    main.addLong(0x0201, uint32_t(smallAt));
    main.addLong(0x0202, uint32_t(small.size()));

    previewDirectory.addLong(0x00FE, 1);
    previewDirectory.addShort(0x0103, { 6 });
    previewDirectory.addLong(0x0201, uint32_t(largeAt));
    previewDirectory.addLong(0x0202, uint32_t(large.size()));

    raw.addLong(0x00FE, 0);
    raw.addLong(0x0100, 256);
    raw.addLong(0x0101, 128);
    raw.addShort(0x0102, { 14 });
    raw.addShort(0x0103, { 52546 });
    raw.addShort(0x0106, { 32803 });
    raw.addLong(0x0111, uint32_t(sensorAt));
    raw.addShort(0x0115, { 1 });
    raw.addLong(0x0116, 128);
    raw.addLong(0x0117, uint32_t(sensor.size()));

    if (main.size() != mainSize || previewAt + previewDirectory.size() != rawAt || rawAt + raw.size() != smallAt)
        throw std::logic_error("RAW directory sizes changed: update the offsets");
    Bytes file { 'I', 'I', 42, 0 };
    put32(file, uint32_t(mainAt));
    file.resize(sensorAt);
    std::copy(small.begin(), small.end(), file.begin() + std::ptrdiff_t(smallAt));
    std::copy(large.begin(), large.end(), file.begin() + std::ptrdiff_t(largeAt));
    file.insert(file.end(), sensor.begin(), sensor.end());
    // Makes room for a main directory at the end, 114 bytes; in the other layout the file is
    // already longer and stays as it is. It has to happen before the first write, whose overflow
    // would otherwise take that place.
    file.resize(std::max(file.size(), mainAt + mainSize));
    main.write(file, mainAt, 0);
    previewDirectory.write(file, previewAt, 0);
    raw.write(file, rawAt, 0);
    return file;
}

bool writeFile(const std::string& path, const Bytes& bytes)
{
    // The path is UTF-8; going through u8string makes filesystem::path read it as such, where a
    // plain string would be taken in the local code page on Windows.
    std::ofstream out(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

uint32_t crc32(const uint8_t* data, size_t size)
{
    // The CRC-32 of PNG chunks and zlib: it starts at all ones and is inverted at the end, so
    // empty input gives 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Works from the lowest bit, with 0 - (crc & 1) as a mask of all ones or zero, so the
        // polynomial is mixed in only when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace testimages
