// PNG through libpng's simplified API, which keeps libpng's longjmp error
// handling inside libpng and converts any colour type to 8-bit gray.
#include "ImageDecoder.h"

#include <png.h>

#include <cstring>

namespace qrreader {

namespace {
bool canDecode(Bytes data)
{
    return startsWith(data, "\x89PNG\r\n\x1a\n"sv);
}

std::optional<GrayImage> decode(Bytes data, int /*limit: PNG has no reduced decoding*/)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) return std::nullopt;
    if (!acceptableSize(png.width, png.height)) {
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_GRAY;
    GrayImage image = makeGrayImage(static_cast<int>(png.width), static_cast<int>(png.height));
    // Transparent pixels become white, the paper a code is printed on.
    const png_color white = { 255, 255, 255 };
    const bool ok
        = png_image_finish_read(&png, &white, image.pixels.data(), static_cast<png_int_32>(png.width), nullptr);
    png_image_free(&png);
    if (!ok) return std::nullopt;
    return image;
}
} // namespace

const ImageDecoder pngDecoder = { "png", canDecode, decode };

} // namespace qrreader
