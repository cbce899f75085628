// The QR reader behind read_qr_ffi and read_qr_status_ffi, as a C++ library
// (target qr_reader_core) for the C wrapper, the tests, the benchmark and the
// fuzz harnesses.
//
// What `limit` means everywhere below:
//   limit > 0 (the application passes 1500, the default mode): the picture is
//       decoded at the smallest size whose long side is at or above `limit`
//       pixels (reduced JPEG/WebP decoding, RAW previews, else a box shrink
//       as the rows arrive) and searched quickly. Where that sees a code it
//       cannot decode, the part of the photo around it is decoded again at
//       full resolution and searched as Maximize Accuracy searches.
//   limit <= 0 (Maximize Accuracy): full resolution and the thorough search
//       (harder finder-pattern scan, several scales, inverted pixels, ...).
//
// Every function is safe to call from several threads at once: there is no
// shared mutable state. None of them throws for bad input: an unreadable,
// corrupt or non-image file is an answer like any other.
#pragma once

#include "GrayImage.h"
#include "ReadStatus.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qrreader {

inline constexpr int kDefaultLimit = 1500;

// The limit as the C interface receives it: decimal digits. Text that is not a
// plain non-negative number falls back to the default mode; large values are
// capped at the largest picture side.
int parseLimit(const char* text);

struct ReadOptions
{
    // The default mode's second look where the first saw a code it could not
    // decode. Off only to measure what it costs.
    bool closerLook = true;
};

// The text of the first QR code found in the image file and how the read
// ended. The path is UTF-8 on every system.
ReadOutcome readQrStatusFromFile(const std::string& pathUtf8, int limit, const ReadOptions& options = {});

// Same for an image already in memory.
ReadOutcome readQrStatusFromMemory(const uint8_t* data, size_t size, int limit, const ReadOptions& options = {});

// The text alone: "" when there is no code or the file cannot be read.
std::string readQrFromFile(const std::string& pathUtf8, int limit);
std::string readQrFromMemory(const uint8_t* data, size_t size, int limit);

// --- Pieces, for benchmarks and tests ------------------------------------

// Name of the format that the content (not the name) of the data shows, such
// as "jpeg" or "png"; "" when no decoder recognises it.
std::string_view formatOf(const uint8_t* data, size_t size);

// The picture exactly as the first look searches it: decoded at `limit` and
// shrunk as the format allows.
std::optional<GrayImage> decodeForSearch(const uint8_t* data, size_t size, int limit);

} // namespace qrreader
