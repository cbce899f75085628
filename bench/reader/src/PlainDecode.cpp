/*
 * Decodes a whole picture into tightly packed pixels, with one function per library behind a
 * common signature, picked by format name. The image's format field tells the consumer the layout:
 * one grey byte a pixel by default, three for RGB, four for RGBX. An image without pixels means
 * that the library refused the file, whereas readFile() throws when it cannot open one.
 */
#include "PlainDecode.h"

#include "Baselines.h"

#include <libraw/libraw.h>
#include <tiffio.h>
#include <turbojpeg.h>
#include <webp/decode.h>
#if VELMORA_BENCH_HAS_STB
#include <stb_image.h>
#endif

#include <cstring>
#include <memory>

namespace bench {

namespace {

DecodedImage decodeJpeg(const std::string& path)
{
    const auto jpeg = readFile(path);
    DecodedImage image;
    const std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    int subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), jpeg.data(), jpeg.size(), &image.width, &image.height, &subsampling, &colorspace)
        != 0)
        return {};
    // The cast comes first so that the product is formed in size_t and not in int.
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    // The 0 after the width is the pitch: rows lie width bytes apart without padding, as the
    // buffer was sized.
    if (tjDecompress2(
            tj.get(), jpeg.data(), jpeg.size(), image.pixels.data(), image.width, 0, image.height, TJPF_GRAY, 0)
        != 0)
        return {};
    return image;
}

#if VELMORA_BENCH_HAS_STB
// PNG, BMP, GIF (first frame) and TGA.
DecodedImage decodeStb(const std::string& path)
{
    const auto bytes = readFile(path);
    DecodedImage image;
    int channels = 0;
    // The last argument makes stb convert to one grey channel, so the result is width x height
    // bytes whatever count lands in channels.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &image.width, &image.height, &channels, 1),
        stbi_image_free);
    if (!pixels) return {};
    image.pixels.assign(pixels.get(), pixels.get() + static_cast<size_t>(image.width) * image.height);
    return image;
}
#endif

DecodedImage decodeTiff(const std::string& path)
{
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
    if (!tiff) return {};
    DecodedImage image;
    uint32_t w = 0, h = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &h);
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.format = ZXing::ImageFormat::RGBX;
    // libtiff packs each pixel into a uint32_t whose bytes lie in memory as R, G, B, A on a
    // little-endian machine, hence RGBX and four bytes.
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    // Top-left is asked for because libtiff's plain RGBA call returns the rows bottom-up.
    if (!TIFFReadRGBAImageOriented(
            tiff.get(), w, h, reinterpret_cast<uint32_t*>(image.pixels.data()), ORIENTATION_TOPLEFT, 0))
        return {};
    return image;
}

DecodedImage decodeWebp(const std::string& path)
{
    const auto bytes = readFile(path);
    DecodedImage image;
    std::unique_ptr<uint8_t, void (*)(void*)> rgb(
        WebPDecodeRGB(bytes.data(), bytes.size(), &image.width, &image.height), WebPFree);
    if (!rgb) return {};
    image.format = ZXing::ImageFormat::RGB;
    image.pixels.assign(rgb.get(), rgb.get() + static_cast<size_t>(image.width) * image.height * 3);
    return image;
}

// The full raw development: demosaic at sensor resolution, then colour.
DecodedImage decodeRaw(const std::string& path)
{
    // A LibRaw object is large, so it lives on the heap and not on the stack.
    const auto raw = std::make_unique<LibRaw>();
    // Each step needs the one before it, and || stops at the first that fails.
    if (raw->open_file(path.c_str()) != LIBRAW_SUCCESS || raw->unpack() != LIBRAW_SUCCESS
        || raw->dcraw_process() != LIBRAW_SUCCESS)
        return {};
    int err = 0;
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> mem(
        raw->dcraw_make_mem_image(&err), LibRaw::dcraw_clear_mem);
    // Just an 8-bit bitmap of three colours fits the RGB layout set below; a one-colour result is
    // refused.
    if (!mem || mem->type != LIBRAW_IMAGE_BITMAP || mem->colors != 3 || mem->bits != 8) return {};
    DecodedImage image;
    image.width = mem->width;
    image.height = mem->height;
    image.format = ZXing::ImageFormat::RGB;
    image.pixels.assign(mem->data, mem->data + mem->data_size);
    return image;
}

} // namespace

// In a build without stb, png, bmp, gif and tga give nullptr too, and plainPath() then returns an
// empty text.
Decoder decoderFor(const std::string& format)
{
    if (format == "jpeg") return decodeJpeg;
    if (format == "tiff") return decodeTiff;
    if (format == "webp") return decodeWebp;
    if (format == "raw") return decodeRaw;
#if VELMORA_BENCH_HAS_STB
    if (format == "png" || format == "bmp" || format == "gif" || format == "tga") return decodeStb;
#endif
    return nullptr;
}

} // namespace bench
