#include "ImageDecoder.h"

#include <algorithm>
#include <array>

namespace qrreader {

// The formats, one per unit in formats/.
extern const ImageDecoder pngDecoder;
extern const ImageDecoder bmpDecoder;
extern const ImageDecoder gifDecoder;
extern const ImageDecoder webpDecoder;
extern const ImageDecoder cr3Decoder;
extern const ImageDecoder heifDecoder;
extern const ImageDecoder rawDecoder;
extern const ImageDecoder tiffDecoder;
extern const ImageDecoder tgaDecoder;

namespace {
// CR3 before HEIF: both are ISO base media files, told apart by their brands.
// Camera RAW before TIFF: most RAW files are TIFF inside, and LibRaw refuses
// plain TIFF pictures, which then fall through to the TIFF unit. TGA has no
// magic number, so it comes last and checks its header fields instead.
constexpr auto kDecoders = std::to_array<const ImageDecoder*>({
    &jpegDecoder,
    &pngDecoder,
    &bmpDecoder,
    &gifDecoder,
    &webpDecoder,
    &cr3Decoder,
    &heifDecoder,
    &rawDecoder,
    &tiffDecoder,
    &tgaDecoder,
});
} // namespace

std::span<const ImageDecoder* const> imageDecoders()
{
    return kDecoders;
}

bool startsWith(Bytes data, std::string_view magic)
{
    return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin(), [](char m, uint8_t b) {
        return static_cast<uint8_t>(m) == b;
    });
}

} // namespace qrreader
