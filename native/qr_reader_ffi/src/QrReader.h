// The QR reader behind read_qr_ffi, as a C++ library (target qr_reader_core)
// for the C wrapper, the tests, the benchmark and the fuzz harness.
//
// What `limit` means everywhere below:
//   limit > 0 (the application passes 1500, the default mode): the picture is
//       decoded at the smallest size whose long side is at or above `limit`
//       pixels (reduced JPEG/WebP decoding, RAW previews, else a box shrink)
//       and searched once, quickly.
//   limit <= 0 (Maximize Accuracy): full resolution and the thorough search
//       (harder finder-pattern scan, several scales, inverted pixels, ...).
//
// Every function is safe to call from several threads at once: there is no
// shared mutable state. None of them throws for bad input: an unreadable,
// corrupt or non-image file simply yields no code.
#pragma once

#include "GrayImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrreader {

inline constexpr int kDefaultLimit = 1500;

// The limit as the C interface receives it: decimal digits. Text that is not a
// plain non-negative number falls back to the default mode; large values are
// capped at the largest picture side.
int parseLimit(const char* text);

// Text of the first QR code found in the image file, or "" when there is none
// or the file cannot be read. The path is UTF-8 on every system.
std::string readQrFromFile(const std::string& pathUtf8, int limit);

// Same for an image already in memory.
std::string readQrFromMemory(const uint8_t* data, size_t size, int limit);

// --- Pieces, for benchmarks and tests ------------------------------------

// Name of the format that the content (not the name) of the data shows, such
// as "jpeg" or "png"; "" when no decoder recognises it.
std::string_view formatOf(const uint8_t* data, size_t size);

// The format's own decode at `limit`: for JPEG the TurboJPEG scaled decode
// straight to grayscale, which is the floor of the default mode's time.
std::optional<GrayImage> decodeGray(const uint8_t* data, size_t size, int limit);

// The picture exactly as readQrFromMemory searches it (decodeGray, then the
// box shrink for formats that cannot decode at reduced size).
std::optional<GrayImage> decodeForSearch(const uint8_t* data, size_t size, int limit);

// The QR search alone, on an already decoded picture, for the given limit.
std::string searchQr(GrayImage image, int limit);

// The plain path, the baseline to compare with: full-resolution decode, then
// zxing-cpp's ReadBarcode with its default settings (QR codes only).
std::string readQrPlainPath(const uint8_t* data, size_t size);

} // namespace qrreader
