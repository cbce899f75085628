// Finding a QR code in a grayscale picture with zxing-cpp, QR codes only.
#pragma once

#include "GrayImage.h"

#include <string>

namespace qrreader {

// The default mode: one pass over the picture and zxing-cpp's own pyramid of
// reduced copies, normal finder-pattern scanning.
std::string searchQrFast(GrayImage image);

// Maximize Accuracy: every pass that finds more codes than it costs.
std::string searchQrThorough(const GrayImage& image);

// zxing-cpp's ReadBarcode with default settings, as a baseline.
std::string searchQrPlain(const GrayImage& image);

} // namespace qrreader
