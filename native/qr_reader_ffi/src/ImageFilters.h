// Pixel filters that give the QR search a second look at a picture.
#pragma once

#include "GrayImage.h"

namespace qrreader {

// Both filters rewrite the picture itself: a second picture of a large photo
// would be the largest thing in memory.

// Light becomes dark: zxing-cpp 1.4 only finds dark modules on light ground.
void invertInPlace(GrayImage& image);

// Unsharp mask over a 3x3 neighbourhood: pixel + amount * (pixel - local mean).
// Restores the module edges of slightly blurred or reduced codes; the one-pixel
// border stays unchanged.
void sharpenInPlace(GrayImage& image, int amount);

} // namespace qrreader
