// TIFF through libtiff, reading from the file as it goes. TIFFRGBAImage knows
// every photometric interpretation and compression; its pixels reach the
// reduced picture a band of rows at a time, or a row at a time for strips too
// large to decode whole, so only the reduced picture is ever held whole.
#include "ImageDecoder.h"
#include "PictureBuilder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace qrreader {

namespace {
// No single allocation of libtiff may exceed this (strips, tiles, tables).
constexpr tmsize_t kMaxSingleAllocation = 16 * kMiB;
// A strip or tile decoded whole, and a band of RGBA rows, stay below this.
constexpr uint64_t kMaxBandBytes = 8 * kMiB;

struct Stream
{
    ByteSource* bytes = nullptr;
    uint64_t position = 0;
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* stream = static_cast<Stream*>(handle);
    if (size <= 0) return 0;
    const size_t got = stream->bytes->read(stream->position, static_cast<uint8_t*>(buffer), size_t(size));
    stream->position += got;
    return static_cast<tmsize_t>(got);
}
tmsize_t writeProc(thandle_t, void*, tmsize_t)
{
    return -1;
}
toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* stream = static_cast<Stream*>(handle);
    const uint64_t base = whence == SEEK_CUR ? stream->position : whence == SEEK_END ? stream->bytes->size() : 0;
    stream->position = base + offset;
    return stream->position;
}
int closeProc(thandle_t)
{
    return 0;
}
toff_t sizeProc(thandle_t handle)
{
    return static_cast<Stream*>(handle)->bytes->size();
}
// Bytes already in memory are handed over as they are; a file is read.
int mapProc(thandle_t handle, void** base, toff_t* size)
{
    const Bytes memory = static_cast<Stream*>(handle)->bytes->inMemory();
    if (memory.empty()) return 0;
    *base = const_cast<uint8_t*>(memory.data());
    *size = memory.size();
    return 1;
}
void unmapProc(thandle_t, void*, toff_t) { }

// Keeps the first error's text: a bad file is an ordinary answer here, and
// the reason goes back to the caller.
int keepError(TIFF*, void* user, const char*, const char* format, va_list arguments)
{
    auto* reason = static_cast<std::string*>(user);
    if (reason->empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        *reason = text;
    }
    return 1;
}
int ignoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct OptionsDeleter
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct RgbaEnd
{
    void operator()(TIFFRGBAImage* rgba) const { TIFFRGBAImageEnd(rgba); }
};

bool canDecode(Bytes head)
{
    return startsWith(head, "II*\0"sv) || startsWith(head, "MM\0*"sv) || startsWith(head, "II+\0"sv)
        || startsWith(head, "MM\0+"sv);
}

uint8_t grayOf(uint32_t pixel)
{
    const unsigned alpha = TIFFGetA(pixel);
    // Transparent areas show the white paper behind them.
    return static_cast<uint8_t>(luma(TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel)) * alpha / 255 + 255 - alpha);
}

void addRgbaRows(PictureBuilder& picture, uint32_t top, const uint32_t* rgba, uint32_t rows, std::vector<uint8_t>& row)
{
    for (uint32_t r = 0; r < rows; ++r) {
        const uint32_t* src = rgba + size_t(r) * row.size();
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = grayOf(src[x]);
        picture.addRow(int(top + r), row.data());
    }
}

// Strips or tiles decoded whole, a band of them at a time. A band holds whole
// strips (or tile rows) where it can: libtiff decodes a compressed strip from
// its start for every band that touches it.
bool readBands(TIFF* tiff, TIFFRGBAImage& rgba, PictureBuilder& picture, uint32_t width, uint32_t height)
{
    uint32_t rows = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    const uint32_t fitting = static_cast<uint32_t>(std::max<uint64_t>(1, kMaxBandBytes / (4 * uint64_t(width))));
    const uint32_t bandHeight = std::clamp<uint32_t>(rows, 1, fitting);
    std::vector<uint32_t> band(size_t(width) * bandHeight);
    std::vector<uint8_t> row(width);
    for (uint32_t top = 0; top < height; top += bandHeight) {
        const uint32_t count = std::min(bandHeight, height - top);
        rgba.row_offset = static_cast<int>(top);
        rgba.col_offset = 0;
        if (!TIFFRGBAImageGet(&rgba, band.data(), width, count)) return false;
        addRgbaRows(picture, top, band.data(), count, row);
    }
    return true;
}

// A row at a time, for strips too large to decode whole: libtiff decodes a
// strip's rows in order from a part of its data at a time, and
// TIFFRGBAImage's own pixel conversion turns each row into RGBA.
bool readScanlines(TIFF* tiff, TIFFRGBAImage& rgba, PictureBuilder& picture, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> samples(size_t(TIFFScanlineSize(tiff)));
    std::vector<uint32_t> pixels(width);
    std::vector<uint8_t> row(width);
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, samples.data(), y, 0) < 0) return false;
        rgba.put.contig(&rgba, pixels.data(), 0, y, width, 1, 0, 0, samples.data());
        addRgbaRows(picture, y, pixels.data(), 1, row);
    }
    return true;
}

Decoded decode(ByteSource& source, Bytes /*head*/, const DecodeRequest& request)
{
    std::string reason;
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options) return Decoded::failure(ReadStatus::TooLarge, "no memory for the TIFF decoder");
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepError, &reason);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);

    Stream stream { &source };
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt(
        "file", "r", &stream, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc, unmapProc, options.get()));
    if (!tiff) return Decoded::failure(ReadStatus::ImageDamaged, "the TIFF data is damaged: " + reason);
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width)
        || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
        return Decoded::failure(ReadStatus::ImageDamaged, "the TIFF file gives no picture size");
    if (!acceptableSize(width, height)) return tooManyPixels("TIFF", width, height);

    char message[1024] = {};
    TIFFRGBAImage rgba;
    if (!TIFFRGBAImageOK(tiff.get(), message) || !TIFFRGBAImageBegin(&rgba, tiff.get(), 0, message))
        return Decoded::failure(
            ReadStatus::UnsupportedImage, std::string("a TIFF the reader cannot convert: ") + message);
    const std::unique_ptr<TIFFRGBAImage, RgbaEnd> end(&rgba);
    // Keep the file's own row order: the QR search does not mind a flip.
    rgba.req_orientation = rgba.orientation;

    const bool tiled = TIFFIsTiled(tiff.get());
    const uint64_t pieceBytes = uint64_t(tiled ? TIFFTileSize64(tiff.get()) : TIFFStripSize64(tiff.get()));
    const bool contiguous = rgba.isContig && !tiled;
    if (pieceBytes > kMaxBandBytes && !contiguous)
        return Decoded::failure(ReadStatus::TooLarge,
            "the TIFF's " + std::string(tiled ? "tiles" : "strips") + " are " + std::to_string(pieceBytes / kMiB)
                + " MB each, more than the reader decodes at once");

    PictureBuilder picture(int(width), int(height), request);
    const bool whole = pieceBytes > kMaxBandBytes ? readScanlines(tiff.get(), rgba, picture, width, height)
                                                  : readBands(tiff.get(), rgba, picture, width, height);
    Decoded decoded = Decoded::picture(picture.finish(), int(width), int(height));
    // libtiff goes on past a bad strip, and says so.
    if (!whole || !reason.empty())
        decoded.problem = Problem { ReadStatus::ImageDamaged,
            "the TIFF data is damaged" + (reason.empty() ? std::string() : ": " + reason) };
    return decoded;
}
} // namespace

// 16-bit samples, four or five of them, at 120 megapixels, uncompressed.
extern const ImageDecoder tiffDecoder = { "tiff", "TIFF", canDecode, decode, 1024 * kMiB };

} // namespace qrreader
