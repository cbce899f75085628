// Pictures for the reader's tests: a photo-like scene with a printed QR card
// on it, and writers for every format the reader takes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testimages {

struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top to bottom, 3 bytes per pixel
};

struct QrPlacement
{
    int moduleSize = 6; // pixels per module at full resolution
    double left = 0.3; // card position as a fraction of the free space
    double top = 0.4;
    bool inverted = false; // light modules on a dark card
    int blurRadius = 0; // out of focus: two box blurs of this radius over the whole picture
    // Every module of the data area away from the finder patterns, the timing
    // patterns and the format information flipped: zxing-cpp finds the
    // symbol but cannot correct it. Needs a code of version 3 or more.
    bool damaged = false;
    // As a card comes out of a bad shot: a washed-out disc of glare over a
    // third of the code and its top-left finder pattern; this share of the
    // card beyond the right edge of the frame; a thumb, a band of skin from
    // the bottom edge of the frame over the middle of the code.
    bool glare = false;
    // Paper beyond the quiet zone, in modules, as a printed card has.
    int margin = 0;
    // Not a code: a square of solid ink where the code would be.
    bool solid = false;
    double outOfFrame = 0;
    bool thumb = false;
};

// A scene of gradients, blotches and noise (seeded, so every run is alike)
// with a white card carrying the QR code of `text`.
RgbImage sceneWithQr(
    const std::string& text, int width, int height, const QrPlacement& placement = {}, uint32_t seed = 1);

// The card of `text` painted onto a scene as sceneWithQr paints it, but for
// the blur, which sceneWithQr gives the whole picture.
void addQrCard(RgbImage& image, const std::string& text, const QrPlacement& placement);

// The same scene without any code.
RgbImage sceneWithoutQr(int width, int height, uint32_t seed = 1);

// The picture at another size, each pixel the nearest of the original.
RgbImage resized(const RgbImage& image, int width, int height);

using Bytes = std::vector<uint8_t>;

Bytes toJpeg(const RgbImage& image, int quality = 90, bool progressive = false);
// Interlaced: Adam7 for PNG, four passes of rows for GIF.
Bytes toPng(const RgbImage& image, bool interlaced = false);
Bytes toBmp(const RgbImage& image);
Bytes toWebp(const RgbImage& image);
Bytes toGif(const RgbImage& image, bool interlaced = false);
Bytes toTga(const RgbImage& image, bool runLength);
// How a TIFF cuts its picture into pieces: strips of 32 rows, one strip for
// the whole picture, or tiles of 64 x 64 pixels (LZW-compressed, all).
enum class TiffLayout { Strips, OneStrip, Tiles };
Bytes toTiff(const RgbImage& image, TiffLayout layout = TiffLayout::Strips);

// A minimal DNG camera RAW: `sensor` as 16-bit Bayer data (every photosite
// takes the pixel's gray, so development gives the same picture back) and
// `preview` as the embedded JPEG preview in the first directory.
Bytes toDng(const RgbImage& preview, const RgbImage& sensor);

// A TIFF-based camera RAW file that LibRaw cannot read, as Nikon's High
// Efficiency NEF: its sensor data in a compression LibRaw does not know, a
// small JPEG in the first directory and `preview` as a JPEG in a
// sub-directory (JPEGInterchangeFormat and its length). The first directory
// follows the header, or, as some writers put it, comes after all the data.
Bytes toRawLibRawCannotRead(const RgbImage& thumbnail, const RgbImage& preview, bool firstDirectoryLast = false);

// A camera JPEG: the photo, then a large preview after its end, listed in a
// Multi-Picture Format index (an APP2 segment right after SOI) as a full-HD
// large thumbnail. `previewOffsetShift` moves the listed offset, to make an
// index that lies.
Bytes toJpegWithPreview(const RgbImage& photo, const RgbImage& preview, int64_t previewOffsetShift = 0);

// A picture too large to hold as a whole in a test, written row by row: the
// painter fills row y (width bytes of gray) each time it is asked.
using RowPainter = std::function<void(int y, uint8_t* row)>;
bool writeGrayPng(const std::string& path, int width, int height, const RowPainter& paint);
bool writeGrayTiffOneStrip(const std::string& path, int width, int height, const RowPainter& paint);
// A baseline grayscale JPEG at `quality`, written a row at a time.
bool writeGrayJpeg(const std::string& path, int width, int height, int quality, const RowPainter& paint);

// The modules of the QR code of `text` as zxing-cpp writes it, no quiet zone:
// true for dark, row by row.
std::vector<std::vector<bool>> qrModules(const std::string& text);

// Writes the bytes to a file; false on failure.
bool writeFile(const std::string& path, const Bytes& bytes);

// PNG chunk CRC, to forge headers that pass libpng's own checks.
uint32_t crc32(const uint8_t* data, size_t size);

} // namespace testimages
