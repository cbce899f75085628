// One image format = one ImageDecoder: a cheap test of the first bytes and a
// decode straight to grayscale. To add a format, write one unit in formats/
// defining its ImageDecoder and add it to the table in ImageDecoder.cpp.
#pragma once

#include "ByteSource.h"
#include "GrayImage.h"
#include "ReadStatus.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qrreader {

// Magic numbers contain NUL bytes: write them as "..."sv literals.
using namespace std::string_view_literals;

// How much of a file is read first: enough to choose the format, and to find
// a JPEG's preview index behind an Exif segment of up to 64 KiB.
inline constexpr size_t kFileHeadBytes = 128 * 1024;

// A rectangle of a picture, in its full-resolution pixels.
struct Window
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

// What the search wants from a decoder.
struct DecodeRequest
{
    // The long side the picture is reduced to at the least: the smallest size
    // the format can give at or above it; limit <= 0: full resolution.
    int limit = 0;
    // A closer look: only this part of the picture, at full resolution
    // (`limit` does not apply then).
    std::optional<Window> window;
};

// A decoder's answer: the picture, or why there is none. A picture may come
// with a problem too: the part of a damaged file that could be decoded.
struct Decoded
{
    std::optional<GrayImage> image;
    std::optional<Problem> problem;
    // The picture's own size, before any reduction: the image's pixels scale
    // to it (for a window, its place in this picture).
    int fullWidth = 0;
    int fullHeight = 0;

    static Decoded failure(ReadStatus status, std::string reason)
    {
        return { std::nullopt, Problem { status, std::move(reason) }, 0, 0 };
    }
    static Decoded picture(GrayImage image, int fullWidth, int fullHeight)
    {
        return { std::move(image), std::nullopt, fullWidth, fullHeight };
    }
};

// The reason for a picture over the pixel caps of GrayImage.h.
Decoded tooManyPixels(std::string_view format, int64_t width, int64_t height);

struct ImageDecoder
{
    std::string_view name;
    // The format's name in a sentence for a person, such as "JPEG".
    std::string_view title;
    // Looks only at the first bytes of the file (the magic numbers), never at
    // its name. May answer true for a file that decode() then refuses.
    bool (*canDecode)(Bytes head);
    // The grayscale picture the request asks for, reading from `source` only
    // what the format needs; `head` holds its first kFileHeadBytes (fewer for
    // a shorter one). Checks the header against the caps of GrayImage.h before
    // allocating pixels. Formats without a window decode refuse a request for
    // one (nothing to look closer at).
    Decoded (*decode)(ByteSource& source, Bytes head, const DecodeRequest& request);
    // The largest file that a picture within the caps can take in this format:
    // a larger one is refused unread.
    uint64_t maxFileBytes;
};

// Every format, in the order in which they are tried.
std::span<const ImageDecoder* const> imageDecoders();

// True when `data` starts with `magic`.
bool startsWith(Bytes data, std::string_view magic);

inline constexpr uint64_t kMiB = 1024 * 1024;

// JPEG, which other formats carry inside them (a camera's previews); the
// other formats are known only to the decoder table.
extern const ImageDecoder jpegDecoder;

} // namespace qrreader
