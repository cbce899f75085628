// Finding a QR code in a grayscale picture with zxing-cpp, QR codes only.
#pragma once

#include "GrayImage.h"

#include <string>

namespace qrreader {

// The default mode: the picture sharpened, with the harder finder-pattern
// scan; when that finds nothing, a copy reduced to a third.
std::string searchQrFast(GrayImage image);

// Maximize Accuracy: every pass that finds more codes than it costs.
std::string searchQrThorough(GrayImage image);

// zxing-cpp's ReadBarcode with default settings, as a baseline.
std::string searchQrPlain(const GrayImage& image);

} // namespace qrreader
