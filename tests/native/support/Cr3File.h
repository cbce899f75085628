// Canon CR3 files for the reader's tests, in the box layout Canon's bodies
// write: the file type (crx), the movie box with Canon's header box and the
// JPEG track, the preview box, and the media data holding the full-size
// JPEG. No sensor data: the reader never needs it.
#pragma once

#include "TestImages.h"

#include <string_view>

namespace testimages {

Bytes toCr3(const RgbImage& photo, const RgbImage& preview);

// Where the box of that type starts (its size field), or SIZE_MAX.
size_t boxAt(const Bytes& file, std::string_view type);

} // namespace testimages
