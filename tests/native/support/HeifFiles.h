// HEIF and AVIF pictures for the reader's tests, written by libheif's own
// encoders (x265 for HEVC, aom for AV1).
#pragma once

#include "TestImages.h"

#include <string>

namespace testimages {

enum class HeifCodec { Hevc, Av1 };

struct HeifOptions
{
    HeifCodec codec = HeifCodec::Hevc;
    int bitDepth = 8; // 8 or 10
    // The turn the file asks for (an EXIF orientation, 1 to 8): libheif
    // stores the picture turned back and writes the irot/imir boxes.
    int orientation = 1;
    // A thumbnail of this picture scaled to thumbnailLongSide, when given.
    const RgbImage* thumbnail = nullptr;
    int thumbnailLongSide = 0;
};

// Empty when the encoder is missing or fails; heifEncoderMissing says which.
Bytes toHeif(const RgbImage& image, const HeifOptions& options);

// The name of the codec's encoder when this libheif has none, else empty.
std::string heifEncoderMissing(HeifCodec codec);

} // namespace testimages
