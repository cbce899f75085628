// An 8-bit grayscale picture, the only thing the QR search ever looks at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qrreader {

struct GrayImage
{
    int width = 0;
    int height = 0;
    // Rows top to bottom, each exactly `width` bytes (no padding).
    std::vector<uint8_t> pixels;

    uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
};

// Largest pictures a decoder that holds the whole picture accepts, checked
// against the header before any pixel buffer exists: 120 megapixels covers
// the biggest camera sensors, and the grayscale copy of such a picture still
// fits in the memory budget of Maximize Accuracy.
inline constexpr uint64_t kMaxPixels = 120'000'000;
inline constexpr int kMaxSide = 65'535;

// The most pixels the search is handed in each mode, with its own copies of
// them within the memory budget of one read (64 MB in the default mode, 300
// MB in Maximize Accuracy): 16 megapixels and kMaxPixels.
inline constexpr uint64_t kMaxReducedPixels = 16'000'000;
inline uint64_t maxSearchPixels(int limit)
{
    return limit > 0 ? kMaxReducedPixels : kMaxPixels;
}

// True when a header's dimensions are positive and within the caps above.
bool acceptableSize(int64_t width, int64_t height);

// A file with less than a byte for this many of its pixels is no photograph,
// however well it compresses: a decompression bomb, or near enough.
inline constexpr uint64_t kMinPixelsPerByteOfPhoto = 20;

// For the decoders that reduce the picture as its rows arrive, whatever its
// size (JPEG, PNG): true when its dimensions are positive and within
// kMaxSide. What a picture takes then depends on the size it is decoded at.
bool acceptableSideSize(int64_t width, int64_t height);

// The smallest whole factor that brings a width x height picture within
// `pixels`.
int factorWithin(int64_t width, int64_t height, uint64_t pixels);

// A picture of the given size, every pixel `fill`; the size must be acceptable.
GrayImage makeGrayImage(int width, int height, uint8_t fill = 0);

// Long side of a width x height picture.
inline int longSide(int width, int height)
{
    return width > height ? width : height;
}

// Shrinks by the largest whole factor that keeps the long side at or above
// `limit` (box average, so thin QR modules survive better than by skipping
// pixels). limit <= 0 or an already small picture comes back unchanged.
GrayImage shrinkToLimit(GrayImage image, int limit);

// A copy reduced by a whole factor (box average); factor >= 2.
GrayImage shrinkBy(const GrayImage& image, int factor);

// Luma of an RGB triple (BT.601 weights, as zxing-cpp uses).
inline uint8_t luma(unsigned r, unsigned g, unsigned b)
{
    return static_cast<uint8_t>((306 * r + 601 * g + 117 * b + 0x200) >> 10);
}

} // namespace qrreader
