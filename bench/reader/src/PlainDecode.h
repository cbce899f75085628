// Full-resolution decoding as an application without a reader of its own
// would do it: each format's usual library, every pixel, no shortcuts.
#pragma once

#include <ZXing/ImageView.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct DecodedImage
{
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    ZXing::ImageFormat format = ZXing::ImageFormat::Lum;
};

using Decoder = DecodedImage (*)(const std::string& path);

// The decoder for a corpus format ("jpeg", "png", ..., "raw"), or nullptr
// when this build has none for it.
Decoder decoderFor(const std::string& format);

} // namespace bench
