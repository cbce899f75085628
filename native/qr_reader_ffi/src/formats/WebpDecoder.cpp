// WebP through libwebp: decoded to Y'UV, of which the Y' plane is the gray
// picture, with libwebp's own scaling for the default mode.
#include "ImageDecoder.h"

#include <webp/decode.h>

#include <cstring>

namespace qrreader {

namespace {
bool canDecode(Bytes data)
{
    return data.size() >= 12 && startsWith(data, "RIFF"sv) && startsWith(data.subspan(8), "WEBP"sv);
}

struct DecodedBuffer
{
    WebPDecBuffer* buffer;
    ~DecodedBuffer() { WebPFreeDecBuffer(buffer); }
};

std::optional<GrayImage> decode(Bytes data, int limit)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(data.data(), data.size(), &config.input) != VP8_STATUS_OK)
        return std::nullopt;
    const int width = config.input.width;
    const int height = config.input.height;
    if (!acceptableSize(width, height)) return std::nullopt;

    int outWidth = width, outHeight = height;
    if (limit > 0 && longSide(width, height) > limit) {
        // Any size is possible here, so the long side becomes exactly `limit`.
        if (width >= height)
            outWidth = limit, outHeight = std::max(1, static_cast<int>(int64_t(height) * limit / width));
        else
            outHeight = limit, outWidth = std::max(1, static_cast<int>(int64_t(width) * limit / height));
        config.options.use_scaling = 1;
        config.options.scaled_width = outWidth;
        config.options.scaled_height = outHeight;
    }
    config.output.colorspace = MODE_YUV;
    DecodedBuffer owner { &config.output };
    if (WebPDecode(data.data(), data.size(), &config) != VP8_STATUS_OK) return std::nullopt;

    const WebPYUVABuffer& yuv = config.output.u.YUVA;
    if (config.output.width != outWidth || config.output.height != outHeight || !yuv.y) return std::nullopt;
    GrayImage image = makeGrayImage(outWidth, outHeight);
    for (int y = 0; y < outHeight; ++y)
        std::memcpy(image.row(y), yuv.y + static_cast<ptrdiff_t>(y) * yuv.y_stride, static_cast<size_t>(outWidth));
    return image;
}
} // namespace

const ImageDecoder webpDecoder = { "webp", canDecode, decode };

} // namespace qrreader
