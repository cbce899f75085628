// JPEG through TurboJPEG: the DCT scaling of libjpeg-turbo decodes straight to
// the reduced size and to grayscale (the chroma planes are never transformed).
#include "FileBytes.h"
#include "ImageDecoder.h"
#include "JpegPreview.h"
#include "JpegSegments.h"

#include <turbojpeg.h>

#include <cstdlib>
#include <memory>

namespace qrreader {

namespace {
struct TjCloser
{
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjCloser>;

bool canDecode(Bytes data)
{
    return startsWith(data, "\xFF\xD8\xFF"sv);
}

// Progressive files keep every DCT coefficient of the whole picture in
// memory (2 bytes per sample, chroma included) whatever the output size.
constexpr uint64_t kMaxProgressivePixels = 32'000'000;

bool isProgressive(Bytes data)
{
    bool progressive = false;
    forEachJpegSegment(data, [&](const JpegSegment& segment) {
        const uint8_t m = segment.marker;
        const bool startOfFrame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (startOfFrame) progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
        return startOfFrame;
    });
    return progressive;
}

// The smallest of TurboJPEG's scaling factors (1/8 ... 1) whose long side
// stays at or above `limit`; full size when limit <= 0.
tjscalingfactor pickScale(int width, int height, int limit)
{
    tjscalingfactor best = { 1, 1 };
    if (limit <= 0) return best;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom) continue;
        const int side = longSide(TJSCALED(width, f), TJSCALED(height, f));
        if (side >= limit && f.num * best.denom < best.num * f.denom) best = f;
    }
    return best;
}

// Adobe CMYK JPEGs store inverted inks; libjpeg cannot turn them into gray.
std::optional<GrayImage> decodeCmyk(void* handle, Bytes data, int width, int height, int flags)
{
    std::vector<uint8_t> cmyk(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (tjDecompress2(handle, data.data(), static_cast<unsigned long>(data.size()), cmyk.data(), width, 0, height,
            TJPF_CMYK, flags)
            != 0
        && tjGetErrorCode(handle) != TJERR_WARNING)
        return std::nullopt;
    GrayImage image = makeGrayImage(width, height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint8_t* p = &cmyk[i * 4];
        image.pixels[i] = luma(p[0] * p[3] / 255u, p[1] * p[3] / 255u, p[2] * p[3] / 255u);
    }
    return image;
}

// The photo itself, at the smallest scale at or above `limit`.
std::optional<GrayImage> decodePicture(Bytes data, int limit)
{
    TjHandle handle(tjInitDecompress());
    if (!handle) return std::nullopt;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), data.data(), static_cast<unsigned long>(data.size()), &width, &height,
            &subsampling, &colorspace)
        != 0)
        return std::nullopt;
    if (!acceptableSize(width, height)
        || (uint64_t(width) * uint64_t(height) > kMaxProgressivePixels && isProgressive(data)))
        return std::nullopt;

    const tjscalingfactor scale = pickScale(width, height, limit);
    const int outWidth = TJSCALED(width, scale);
    const int outHeight = TJSCALED(height, scale);
    // LIMITSCANS stops progressive files built to make the decoder loop
    // over thousands of scans.
    const int flags = TJFLAG_LIMITSCANS | TJFLAG_FASTDCT;
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK)
        return decodeCmyk(handle.get(), data, outWidth, outHeight, flags);

    GrayImage image = makeGrayImage(outWidth, outHeight, 128);
    // A warning (typically a truncated file, whose missing rows come out
    // gray) still leaves the decoded part usable; only errors are fatal.
    if (tjDecompress2(handle.get(), data.data(), static_cast<unsigned long>(data.size()), image.pixels.data(), outWidth,
            outWidth, outHeight, TJPF_GRAY, flags)
            != 0
        && tjGetErrorCode(handle.get()) != TJERR_WARNING)
        return std::nullopt;
    return image;
}

struct Size
{
    int width = 0;
    int height = 0;
};

// The dimensions in the header; the header alone is read (a file's head is enough).
std::optional<Size> headerSize(Bytes data)
{
    TjHandle handle(tjInitDecompress());
    Size size;
    int subsampling = 0, colorspace = 0;
    if (!handle
        || tjDecompressHeader3(handle.get(), data.data(), static_cast<unsigned long>(data.size()), &size.width,
               &size.height, &subsampling, &colorspace)
            != 0
        || !acceptableSize(size.width, size.height))
        return std::nullopt;
    return size;
}

// A camera's preview stands in for the photo only when it is large enough
// for the limit and shows the whole frame: the same shape within 2%.
std::optional<GrayImage> decodePreview(Bytes preview, Size photo, int limit)
{
    const std::optional<Size> size = headerSize(preview);
    if (!size || longSide(size->width, size->height) < limit) return std::nullopt;
    const int64_t previewShape = int64_t(size->width) * photo.height;
    const int64_t photoShape = int64_t(photo.width) * size->height;
    if (std::abs(previewShape - photoShape) * 50 > photoShape) return std::nullopt;
    return decodePicture(preview, limit);
}

// The default mode reads the camera's large preview when there is one: a
// tenth of the bytes of the photo to decode.
std::optional<GrayImage> decode(Bytes data, int limit)
{
    if (limit > 0) {
        const std::optional<ByteRange> range = findLargePreview(data);
        const std::optional<Size> photo = range ? headerSize(data) : std::nullopt;
        if (photo && range->offset < data.size() && range->size <= data.size() - range->offset) {
            if (std::optional<GrayImage> image = decodePreview(data.subspan(range->offset, range->size), *photo, limit))
                return image;
        }
    }
    return decodePicture(data, limit);
}

// The same preview, read from the file without the photo's own bytes: the
// head for the index, then the preview alone. Anything else (no preview, a
// small one, an index that does not hold up) reads the whole file.
std::optional<GrayImage> decodeFile(const std::string& pathUtf8, Bytes head, int limit)
{
    if (limit <= 0) return std::nullopt;
    // The largest preview cameras write is a few hundred kilobytes.
    constexpr uint64_t kMaxPreviewBytes = 16 * 1024 * 1024;
    const std::optional<ByteRange> range = findLargePreview(head);
    if (!range || range->size > kMaxPreviewBytes) return std::nullopt;
    const std::optional<Size> photo = headerSize(head);
    if (!photo) return std::nullopt;
    const std::optional<FileBytes> preview = readFileRange(pathUtf8, range->offset, static_cast<size_t>(range->size));
    if (!preview) return std::nullopt;
    return decodePreview(Bytes(preview->data(), preview->size()), *photo, limit);
}
} // namespace

const ImageDecoder jpegDecoder = { "jpeg", canDecode, decode, decodeFile };

} // namespace qrreader
