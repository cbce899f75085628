// WebP through libwebp: decoded to Y'UV, of which the Y' plane is the gray
// picture, with libwebp's own scaling for the default mode and its cropping
// for a closer look.
#include "ImageDecoder.h"
#include "PictureBuilder.h"

#include <webp/decode.h>

#include <algorithm>
#include <vector>

namespace qrreader {

namespace {
bool canDecode(Bytes head)
{
    return head.size() >= 12 && startsWith(head, "RIFF"sv) && startsWith(head.subspan(8), "WEBP"sv);
}

// A lossless WebP is decoded into a whole ARGB picture first, 4 bytes a
// pixel, whatever the output size: 40 MP in either mode. A photo refused in
// the default mode would stop a shoot's names as surely as a missing card.
constexpr uint64_t kMaxLosslessBytesReduced = 160 * kMiB;
constexpr uint64_t kMaxLosslessBytesFull = 160 * kMiB;

// The lossy picture of an extended WebP without its alpha chunk: libwebp
// decodes alpha into a plane of the full size, a byte a pixel, even for Y'UV
// output, which never shows it. Its raw VP8 data decodes without. Any other
// file is handed over whole.
Bytes withoutAlpha(Bytes data)
{
    auto le32 = [&](size_t at) {
        return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16
            | uint32_t(data[at + 3]) << 24;
    };
    if (data.size() < 20 || !startsWith(data.subspan(12), "VP8X"sv)) return data;
    bool alpha = false;
    for (size_t at = 12; at + 8 <= data.size();) {
        const uint64_t size = le32(at + 4);
        if (startsWith(data.subspan(at), "ALPH"sv)) alpha = true;
        if (startsWith(data.subspan(at), "VP8 "sv) && alpha && size <= data.size() - at - 8)
            return data.subspan(at + 8, size_t(size));
        at += 8 + size + (size & 1);
    }
    return data;
}

struct DecodedBuffer
{
    WebPDecBuffer* buffer;
    ~DecodedBuffer() { WebPFreeDecBuffer(buffer); }
};

std::string reasonOf(VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return "out of memory";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return "a feature the decoder does not support";
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return "the file ends before the picture does";
    default:
        return "bad data (status " + std::to_string(int(status)) + ")";
    }
}

Decoded decode(ByteSource& source, Bytes /*head*/, const DecodeRequest& request)
{
    // libwebp decodes from bytes in memory.
    const std::optional<HeldBytes> held = holdRest(source);
    if (!held) return Decoded::failure(ReadStatus::ImageDamaged, "the WebP file could not be read whole");
    const Bytes data = held->bytes();

    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return Decoded::failure(ReadStatus::UnsupportedImage, "libwebp is too old");
    if (const VP8StatusCode status = WebPGetFeatures(data.data(), data.size(), &config.input); status != VP8_STATUS_OK)
        return Decoded::failure(ReadStatus::ImageDamaged, "the WebP data is damaged: " + reasonOf(status));
    const int width = config.input.width;
    const int height = config.input.height;
    if (!acceptableSize(width, height)) return tooManyPixels("WebP", width, height);
    if (config.input.has_animation)
        return Decoded::failure(ReadStatus::UnsupportedImage, "an animated WebP, which the reader does not decode");
    const bool reduced = request.limit > 0 && !request.window;
    const uint64_t maxLossless = reduced ? kMaxLosslessBytesReduced : kMaxLosslessBytesFull;
    if (config.input.format == 2 && uint64_t(width) * uint64_t(height) * 4 > maxLossless)
        return Decoded::failure(ReadStatus::TooLarge,
            "a lossless WebP of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs "
                + std::to_string(uint64_t(width) * uint64_t(height) * 4 / kMiB) + " MB to decode, more than the "
                + std::to_string(maxLossless / kMiB) + " MB allowed " + (reduced ? "in the default mode" : "a read"));

    int outWidth = width, outHeight = height;
    int left = 0, top = 0;
    if (request.window) {
        // libwebp crops from even coordinates.
        left = std::clamp(request.window->left, 0, width - 1) & ~1;
        top = std::clamp(request.window->top, 0, height - 1) & ~1;
        outWidth = std::clamp(request.window->right() - left, 1, width - left);
        outHeight = std::clamp(request.window->bottom() - top, 1, height - top);
        config.options.use_cropping = 1;
        config.options.crop_left = left, config.options.crop_top = top;
        config.options.crop_width = outWidth, config.options.crop_height = outHeight;
    } else if (request.limit > 0 && longSide(width, height) > request.limit) {
        // Any size is possible here, so the long side becomes exactly `limit`.
        if (width >= height)
            outWidth = request.limit,
            outHeight = std::max(1, static_cast<int>(int64_t(height) * request.limit / width));
        else
            outHeight = request.limit,
            outWidth = std::max(1, static_cast<int>(int64_t(width) * request.limit / height));
        config.options.use_scaling = 1;
        config.options.scaled_width = outWidth;
        config.options.scaled_height = outHeight;
    }

    // The Y' plane is written straight into the picture; the chroma planes,
    // a quarter of its size each, are the price of libwebp's Y'UV output.
    PictureBuilder picture(outWidth, outHeight, DecodeRequest {}, 128);
    std::vector<uint8_t> u(size_t((outWidth + 1) / 2) * size_t((outHeight + 1) / 2));
    std::vector<uint8_t> v(u.size());
    WebPYUVABuffer& yuv = config.output.u.YUVA;
    config.output.colorspace = MODE_YUV;
    config.output.is_external_memory = 1;
    yuv.y = picture.directRow(0);
    yuv.y_stride = outWidth;
    yuv.y_size = size_t(outWidth) * size_t(outHeight);
    yuv.u = u.data(), yuv.v = v.data();
    yuv.u_stride = yuv.v_stride = (outWidth + 1) / 2;
    yuv.u_size = yuv.v_size = u.size();
    DecodedBuffer owner { &config.output };
    const Bytes bitstream = withoutAlpha(data);
    if (const VP8StatusCode status = WebPDecode(bitstream.data(), bitstream.size(), &config); status != VP8_STATUS_OK)
        return Decoded::failure(status == VP8_STATUS_OUT_OF_MEMORY ? ReadStatus::TooLarge : ReadStatus::ImageDamaged,
            "the WebP data is damaged: " + reasonOf(status));
    if (config.output.width != outWidth || config.output.height != outHeight)
        return Decoded::failure(ReadStatus::ImageDamaged, "the WebP decoder gave a picture of another size");
    return Decoded::picture(picture.finish(), width, height);
}
} // namespace

// Lossless at 120 megapixels of noise, with room for the container.
extern const ImageDecoder webpDecoder = { "webp", "WebP", canDecode, decode, 512 * kMiB };

} // namespace qrreader
