// Pixel filters that give the QR search a second look at a picture.
#pragma once

#include "GrayImage.h"

namespace qrreader {

// Light becomes dark: zxing-cpp 1.4 only finds dark modules on light ground.
GrayImage inverted(const GrayImage& image);

// Unsharp mask over a 3x3 neighbourhood: pixel + amount * (pixel - local mean).
// Restores the module edges of slightly blurred or reduced codes; the one-pixel
// border is copied unchanged.
GrayImage sharpened(const GrayImage& image, int amount);

// The same, rewriting the picture itself (no second picture in memory).
void sharpenInPlace(GrayImage& image, int amount);

} // namespace qrreader
