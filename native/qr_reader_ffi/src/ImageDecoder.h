// One image format = one ImageDecoder: a cheap test of the first bytes and a
// decode straight to grayscale. To add a format, write one unit in formats/
// defining its ImageDecoder and add one line to the table in ImageDecoder.cpp.
#pragma once

#include "GrayImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qrreader {

using Bytes = std::span<const uint8_t>;
// Magic numbers contain NUL bytes: write them as "..."sv literals.
using namespace std::string_view_literals;

// How much of a file is read first: enough to choose the format, and to find
// a JPEG's preview index behind an Exif segment of up to 64 KiB.
inline constexpr size_t kFileHeadBytes = 128 * 1024;

struct ImageDecoder
{
    std::string_view name;
    // Looks only at the first bytes of the file (the magic numbers), never at
    // its name. May answer true for a file that decode() then refuses.
    bool (*canDecode)(Bytes data);
    // Grayscale picture whose long side is the smallest the format can give
    // at or above `limit` (limit <= 0: full resolution). Formats without
    // reduced decoding decode fully and leave shrinking to the caller.
    // Refuses (nullopt) corrupt or truncated data and pictures beyond the
    // caps of GrayImage.h, checking the header before allocating pixels.
    std::optional<GrayImage> (*decode)(Bytes data, int limit);
    // For formats that may need only a small part of a large file (the
    // camera's preview in a RAW file or after a JPEG): the same decode,
    // reading from the file itself, so that the rest is never read. `head`
    // holds the first kFileHeadBytes of the file (fewer for a shorter one).
    // nullopt or nullptr: the whole file is read and decoded.
    std::optional<GrayImage> (*decodeFile)(const std::string& pathUtf8, Bytes head, int limit) = nullptr;
};

// Every format, in the order in which they are tried.
std::span<const ImageDecoder* const> imageDecoders();

// True when `data` starts with `magic`.
bool startsWith(Bytes data, std::string_view magic);

// The formats, one per unit in formats/.
extern const ImageDecoder jpegDecoder;
extern const ImageDecoder pngDecoder;
extern const ImageDecoder bmpDecoder;
extern const ImageDecoder gifDecoder;
extern const ImageDecoder webpDecoder;
extern const ImageDecoder rawDecoder;
extern const ImageDecoder tiffDecoder;
extern const ImageDecoder tgaDecoder;

} // namespace qrreader
