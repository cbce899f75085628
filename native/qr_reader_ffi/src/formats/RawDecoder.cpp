// Camera RAW through LibRaw. Reading the camera's embedded JPEG preview costs
// a fraction of developing the sensor data, so the preview is used whenever it
// is at least as large as the limit asks; otherwise LibRaw develops the
// sensor data at half size (each 2x2 Bayer cell becomes one pixel).
#include "ImageDecoder.h"

#include "TiffReader.h"
#include "WindowsPath.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <memory>

namespace qrreader {

namespace {
// LibRaw refuses sensor data that would take more memory than this.
constexpr unsigned kMaxRawMemoryMb = 300;

// Most RAW formats (NEF, CR2, ARW, DNG, PEF, ...) are TIFF files whose
// first directory gives them away; a plain TIFF picture shows none of this.
bool looksLikeRawTiff(Bytes data)
{
    TiffReader tiff(data);
    if (data.size() < 16 || !tiff.readByteOrder()) return false;
    if (data[8] == 'C' && data[9] == 'R') // Canon CR2
        return true;
    const size_t ifd = tiff.u32(4);
    if (ifd < 8) return false;
    // A directory beyond the bytes at hand (only the head of the file was
    // read): LibRaw decides, and refuses a plain TIFF quickly.
    if (ifd + 2 > data.size()) return true;
    const size_t count = std::min<size_t>(tiff.u16(ifd), (data.size() - ifd - 2) / 12);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + 12 * i;
        const unsigned tag = tiff.u16(entry);
        const unsigned type = tiff.u16(entry + 2);
        const unsigned value = type == 3 ? tiff.u16(entry + 8) : tiff.u32(entry + 8);
        switch (tag) {
        case 0x00FE: // NewSubfileType: the first picture is only a preview
            if (value & 1) return true;
            break;
        case 0x0102: // BitsPerSample of sensor data
            if (value == 10 || value == 12 || value == 14) return true;
            break;
        case 0x0103: // Compression schemes of camera makers
            if (value == 262 || value == 32767 || value == 32769 || value == 32770 || value == 34713 || value == 65000
                || value == 65535)
                return true;
            break;
        case 0x0106: // PhotometricInterpretation: colour filter array, linear raw
            if (value == 32803 || value == 34892) return true;
            break;
        case 0x014A: // SubIFDs: the sensor data lives in a sub-directory
        case 0x8606: // Leaf MOS data
        case 0xC612: // DNGVersion
            return true;
        }
    }
    return false;
}

bool canDecode(Bytes data)
{
    if (startsWith(data, "II*\0"sv) || startsWith(data, "MM\0*"sv)) return looksLikeRawTiff(data);
    return startsWith(data, "IIRO"sv) || startsWith(data, "IIRS"sv) || startsWith(data, "MMOR"sv)
        || startsWith(data, "IIU\0"sv) || startsWith(data, "FUJIFILM"sv) || startsWith(data, "\0MRM"sv)
        || startsWith(data, "II\x1a\0\0\0HEAPCCDR"sv) || startsWith(data, "IIII"sv) || startsWith(data, "ARRI"sv)
        || startsWith(data, "FOVb"sv);
}

void ignoreDataError(void*, const char*, const int) { }

std::optional<GrayImage> fromRgb(const uint8_t* pixels, size_t size, int width, int height, int colors)
{
    if (!acceptableSize(width, height) || (colors != 1 && colors != 3)
        || size < static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(colors))
        return std::nullopt;
    GrayImage image = makeGrayImage(width, height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint8_t* p = pixels + i * static_cast<size_t>(colors);
        image.pixels[i] = colors == 1 ? p[0] : luma(p[0], p[1], p[2]);
    }
    return image;
}

// The embedded preview, if there is one that LibRaw can hand out.
std::optional<GrayImage> preview(LibRaw& raw, int limit)
{
    if (raw.unpack_thumb() != LIBRAW_SUCCESS) return std::nullopt;
    const libraw_thumbnail_t& thumb = raw.imgdata.thumbnail;
    if (!thumb.thumb || thumb.tlength == 0) return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*>(thumb.thumb);
    if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG) return jpegDecoder.decode(Bytes(bytes, thumb.tlength), limit);
    if (thumb.tformat == LIBRAW_THUMBNAIL_BITMAP)
        return fromRgb(bytes, thumb.tlength, thumb.twidth, thumb.theight, thumb.tcolors);
    return std::nullopt;
}

std::optional<GrayImage> developHalfSize(LibRaw& raw)
{
    libraw_output_params_t& params = raw.imgdata.params;
    params.half_size = 1;
    params.output_bps = 8;
    params.use_camera_wb = 1;
    if (raw.unpack() != LIBRAW_SUCCESS || raw.dcraw_process() != LIBRAW_SUCCESS) return std::nullopt;
    int error = 0;
    libraw_processed_image_t* developed = raw.dcraw_make_mem_image(&error);
    if (!developed) return std::nullopt;
    std::optional<GrayImage> image;
    if (developed->type == LIBRAW_IMAGE_BITMAP && developed->bits == 8)
        image = fromRgb(developed->data, developed->data_size, developed->width, developed->height, developed->colors);
    LibRaw::dcraw_clear_mem(developed);
    return image;
}

// Opens the file or buffer with `open`, then picks preview or development.
template <typename Open> std::optional<GrayImage> decodeWith(Open open, int limit)
{
    // LibRaw's processor is several hundred kilobytes: never on the stack.
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
#if LIBRAW_COMPILE_CHECK_VERSION_NOTLESS(0, 21)
    raw->imgdata.rawparams.max_raw_memory_mb = kMaxRawMemoryMb;
#else
    raw->imgdata.params.max_raw_memory_mb = kMaxRawMemoryMb;
#endif
    raw->set_dataerror_handler(ignoreDataError, nullptr);
    if (open(*raw) != LIBRAW_SUCCESS) return std::nullopt;
    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    if (!acceptableSize(sizes.raw_width, sizes.raw_height) || !acceptableSize(sizes.width, sizes.height))
        return std::nullopt;

    // Maximize Accuracy wants at least the half-size development's detail.
    const int wanted = limit > 0 ? limit : longSide(sizes.width, sizes.height) / 2;
    std::optional<GrayImage> image = preview(*raw, limit);
    if (image && longSide(image->width, image->height) >= wanted) return image;
    image.reset();
    return developHalfSize(*raw);
}

std::optional<GrayImage> decode(Bytes data, int limit)
{
    return decodeWith(
        [&](LibRaw& raw) { return raw.open_buffer(const_cast<uint8_t*>(data.data()), data.size()); }, limit);
}

// LibRaw reads the file as it goes, headers included (so the head read before
// is not needed): only the headers and the preview of a RAW file of tens of
// megabytes, when the preview serves. On Windows it takes the UTF-16 path,
// in the long form that opens beyond MAX_PATH.
std::optional<GrayImage> decodeFile(const std::string& pathUtf8, Bytes /*head*/, int limit)
{
#if defined(_WIN32)
    const std::wstring path = windowsLongPath(pathUtf8);
    if (path.empty()) return std::nullopt;
#else
    const std::string& path = pathUtf8;
#endif
    return decodeWith([&](LibRaw& raw) { return raw.open_file(path.c_str()); }, limit);
}
} // namespace

const ImageDecoder rawDecoder = { "raw", canDecode, decode, decodeFile };

} // namespace qrreader
