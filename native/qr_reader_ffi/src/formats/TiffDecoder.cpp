// TIFF through libtiff, opened on the bytes in memory. TIFFRGBAImage handles
// every photometric interpretation and compression; it runs over bands of
// rows so that only the gray picture is ever held whole.
#include "ImageDecoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace qrreader {

namespace {
// No single allocation of libtiff may exceed this (strips, tiles, tables).
constexpr tmsize_t kMaxSingleAllocation = 64 * 1024 * 1024;
// Rows go through RGBA bands of at most this size.
constexpr size_t kMaxBandBytes = 32 * 1024 * 1024;

struct Stream
{
    Bytes data;
    uint64_t position = 0;
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* stream = static_cast<Stream*>(handle);
    if (size <= 0 || stream->position >= stream->data.size()) return 0;
    const size_t count = std::min<uint64_t>(static_cast<uint64_t>(size), stream->data.size() - stream->position);
    std::memcpy(buffer, stream->data.data() + stream->position, count);
    stream->position += count;
    return static_cast<tmsize_t>(count);
}
tmsize_t writeProc(thandle_t, void*, tmsize_t)
{
    return -1;
}
toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* stream = static_cast<Stream*>(handle);
    const uint64_t base = whence == SEEK_CUR ? stream->position : whence == SEEK_END ? stream->data.size() : 0;
    stream->position = base + offset;
    return stream->position;
}
int closeProc(thandle_t)
{
    return 0;
}
toff_t sizeProc(thandle_t handle)
{
    return static_cast<Stream*>(handle)->data.size();
}
int mapProc(thandle_t handle, void** base, toff_t* size)
{
    auto* stream = static_cast<Stream*>(handle);
    *base = const_cast<uint8_t*>(stream->data.data());
    *size = stream->data.size();
    return 1;
}
void unmapProc(thandle_t, void*, toff_t) { }

// Keeps libtiff quiet: a bad file is an ordinary answer here, not news.
int silence(TIFF*, void*, const char*, const char*, va_list)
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

bool canDecode(Bytes data)
{
    return startsWith(data, "II*\0"sv) || startsWith(data, "MM\0*"sv) || startsWith(data, "II+\0"sv)
        || startsWith(data, "MM\0+"sv);
}

// A band holds whole strips (or tile rows) where possible: libtiff decodes
// a compressed strip from its start for every band that touches it.
uint32_t bandRows(TIFF* tiff, uint32_t width)
{
    uint32_t rows = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    const uint32_t fitting = static_cast<uint32_t>(std::max<size_t>(1, kMaxBandBytes / (4 * size_t(width))));
    return std::clamp<uint32_t>(rows, 1, fitting);
}

bool readBands(TIFF* tiff, TIFFRGBAImage& rgba, GrayImage& image)
{
    // Keep the file's own row order: the QR search does not mind a flip.
    rgba.req_orientation = rgba.orientation;
    const uint32_t bandHeight = bandRows(tiff, static_cast<uint32_t>(image.width));
    std::vector<uint32_t> band(static_cast<size_t>(image.width) * bandHeight);
    for (uint32_t top = 0; top < static_cast<uint32_t>(image.height); top += bandHeight) {
        const uint32_t rows = std::min<uint32_t>(bandHeight, static_cast<uint32_t>(image.height) - top);
        rgba.row_offset = static_cast<int>(top);
        rgba.col_offset = 0;
        if (!TIFFRGBAImageGet(&rgba, band.data(), static_cast<uint32_t>(image.width), rows)) return false;
        for (uint32_t r = 0; r < rows; ++r) {
            const uint32_t* src = &band[static_cast<size_t>(r) * static_cast<size_t>(image.width)];
            uint8_t* dst = image.row(static_cast<int>(top + r));
            for (int x = 0; x < image.width; ++x) {
                const uint32_t p = src[x];
                const unsigned alpha = TIFFGetA(p);
                // Transparent areas show the white paper behind them.
                dst[x] = static_cast<uint8_t>(luma(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)) * alpha / 255 + 255 - alpha);
            }
        }
    }
    return true;
}

std::optional<GrayImage> decode(Bytes data, int /*limit*/)
{
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options) return std::nullopt;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), silence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), silence, nullptr);

    Stream stream { data };
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt(
        "memory", "r", &stream, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc, unmapProc, options.get()));
    if (!tiff) return std::nullopt;
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height)
        || !acceptableSize(width, height))
        return std::nullopt;

    char message[1024] = {};
    TIFFRGBAImage rgba;
    if (!TIFFRGBAImageOK(tiff.get(), message) || !TIFFRGBAImageBegin(&rgba, tiff.get(), 0, message))
        return std::nullopt;
    GrayImage image = makeGrayImage(static_cast<int>(width), static_cast<int>(height));
    const bool ok = readBands(tiff.get(), rgba, image);
    TIFFRGBAImageEnd(&rgba);
    if (!ok) return std::nullopt;
    return image;
}
} // namespace

const ImageDecoder tiffDecoder = { "tiff", canDecode, decode };

} // namespace qrreader
