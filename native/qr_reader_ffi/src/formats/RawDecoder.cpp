// Camera RAW through LibRaw. Reading the camera's embedded JPEG preview costs
// a fraction of developing the sensor data, so the preview is used whenever it
// is at least as large as the limit asks; otherwise LibRaw develops the
// sensor data at half size (each 2x2 Bayer cell becomes one pixel).
#include "ImageDecoder.h"

#include "EmbeddedJpeg.h"
#include "IsoBoxes.h"
#include "PictureBuilder.h"
#include "QrReader.h"
#include "TiffJpegs.h"
#include "TiffReader.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace qrreader {

namespace {
// LibRaw refuses sensor data that would take more memory than this: a 120
// megapixel sensor in Maximize Accuracy, 64 megapixels in the default mode.
// The default mode rarely gets that far (cameras embed a large preview), but
// when it does, a photo left unread would stop a whole shoot's names.
constexpr unsigned kMaxRawMemoryMb = 240;
constexpr unsigned kMaxRawMemoryMbReduced = 128;

// Most RAW formats (NEF, CR2, ARW, DNG, PEF, ...) are TIFF files whose
// first directory gives them away; a plain TIFF picture shows none of this.
// `unseen`: the answer when the directory lies beyond the bytes at hand.
bool looksLikeRawTiff(Bytes data, bool unseen)
{
    TiffReader tiff(data);
    if (data.size() < 16 || !tiff.readByteOrder()) return false;
    if (data[8] == 'C' && data[9] == 'R') // Canon CR2
        return true;
    const size_t ifd = tiff.u32(4);
    if (ifd < 8) return false;
    // A directory beyond the bytes at hand (only the head of the file was
    // read): LibRaw decides, and refuses a plain TIFF quickly.
    if (ifd + 2 > data.size()) return unseen;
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

bool isTiff(Bytes head)
{
    return startsWith(head, "II*\0"sv) || startsWith(head, "MM\0*"sv);
}

bool canDecode(Bytes head)
{
    if (isTiff(head)) return looksLikeRawTiff(head, true);
    return startsWith(head, "IIRO"sv) || startsWith(head, "IIRS"sv) || startsWith(head, "MMOR"sv)
        || startsWith(head, "IIU\0"sv) || startsWith(head, "FUJIFILM"sv) || startsWith(head, "\0MRM"sv)
        || startsWith(head, "II\x1a\0\0\0HEAPCCDR"sv) || startsWith(head, "IIII"sv) || startsWith(head, "ARRI"sv)
        || startsWith(head, "FOVb"sv) || hasBrand(head, "crx "sv, true);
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
    if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG) {
        const Bytes jpeg(bytes, thumb.tlength);
        MemorySource source(jpeg);
        return std::move(jpegDecoder
                             .decode(source, jpeg.first(std::min<size_t>(jpeg.size(), kFileHeadBytes)),
                                 { limit > 0 ? limit : 0, std::nullopt })
                             .image);
    }
    if (thumb.tformat == LIBRAW_THUMBNAIL_BITMAP)
        return fromRgb(bytes, thumb.tlength, thumb.twidth, thumb.theight, thumb.tcolors);
    return std::nullopt;
}

// The sensor data of a Bayer mosaic straight to gray at half size: each 2 x 2
// cell (one red, two green, one blue photosite) becomes one pixel, the sum of
// its four above the black level, brightened and gamma-encoded. That is what LibRaw's
// half-size development gives a black and white card, without the 2 bytes a
// pixel of its 16-bit RGB picture and the 0.75 of its 8-bit copy: a 24 MP
// sensor costs its raw data and the reduced picture, some 55 MB instead of
// 126, and a tenth of the time. The mosaic itself must be held whole:
// LibRaw's decoders write it so.
std::optional<GrayImage> developBayerGray(LibRaw& raw, const DecodeRequest& request)
{
    const libraw_rawdata_t& data = raw.imgdata.rawdata;
    const libraw_image_sizes_t& sizes = raw.imgdata.sizes;
    // Only a mosaic that repeats every 2 x 2 (not X-Trans, Foveon or
    // linear DNG, which LibRaw develops itself).
    if (!data.raw_image || raw.imgdata.idata.filters < 1000 || sizes.raw_pitch < 2 * sizes.raw_width
        || sizes.left_margin + sizes.width > sizes.raw_width || sizes.top_margin + sizes.height > sizes.raw_height)
        return std::nullopt;
    const libraw_colordata_t& color = raw.imgdata.color;
    const int black = int(color.black) * 4 + int(color.cblack[0] + color.cblack[1] + color.cblack[2] + color.cblack[3]);
    const int range = 4 * int(color.maximum) - black;
    if (range <= 0) return std::nullopt;
    const int width = sizes.width / 2, height = sizes.height / 2;
    if (!acceptableSize(width, height)) return std::nullopt;
    const size_t pitch = sizes.raw_pitch / 2;
    auto cells = [&](int y) {
        return data.raw_image + (size_t(sizes.top_margin) + 2 * size_t(y)) * pitch + sizes.left_margin;
    };
    auto cell = [&](const uint16_t* top, int x) {
        const uint16_t* bottom = top + pitch;
        return int(top[2 * x]) + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1] - black;
    };
    // The white point as LibRaw's development sets it: the level that 1% of
    // the cells exceed, so that a dark exposure is brightened as it would be.
    constexpr int kLevels = 1024;
    std::vector<uint32_t> histogram(kLevels + 1);
    for (int y = 0; y < height; ++y) {
        const uint16_t* top = cells(y);
        for (int x = 0; x < width; ++x)
            ++histogram[size_t(std::clamp(int64_t(cell(top, x)) * kLevels / range, int64_t(0), int64_t(kLevels)))];
    }
    int white = kLevels;
    for (uint64_t above = 0; white > 1 && (above += histogram[size_t(white)]) < uint64_t(width) * height / 100;)
        --white;
    // The cell's share of that white, gamma 2.2.
    std::array<uint8_t, kLevels + 1> gamma {};
    for (size_t i = 0; i < gamma.size(); ++i)
        gamma[i] = uint8_t(std::lround(255 * std::pow(double(i) / kLevels, 1 / 2.2)));
    const int64_t whiteSum = std::max<int64_t>(1, int64_t(range) * white / kLevels);

    PictureBuilder picture(width, height, request);
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        const uint16_t* top = cells(y);
        for (int x = 0; x < width; ++x)
            row[size_t(x)]
                = gamma[size_t(std::clamp(int64_t(cell(top, x)) * kLevels / whiteSum, int64_t(0), int64_t(kLevels)))];
        picture.addRow(y, row.data());
    }
    return picture.finish();
}

std::optional<GrayImage> developHalfSize(LibRaw& raw)
{
    libraw_output_params_t& params = raw.imgdata.params;
    params.half_size = 1;
    params.output_bps = 8;
    params.use_camera_wb = 1;
    if (raw.dcraw_process() != LIBRAW_SUCCESS) return std::nullopt;
    int error = 0;
    libraw_processed_image_t* developed = raw.dcraw_make_mem_image(&error);
    if (!developed) return std::nullopt;
    std::optional<GrayImage> image;
    if (developed->type == LIBRAW_IMAGE_BITMAP && developed->bits == 8)
        image = fromRgb(developed->data, developed->data_size, developed->width, developed->height, developed->colors);
    LibRaw::dcraw_clear_mem(developed);
    return image;
}

Decoded refusal(int error, const DecodeRequest& request)
{
    const std::string reason = std::string("LibRaw: ") + libraw_strerror(error);
    switch (error) {
    case LIBRAW_FILE_UNSUPPORTED:
        return Decoded::failure(ReadStatus::UnsupportedImage, "not a camera RAW format LibRaw knows");
    case LIBRAW_TOO_BIG:
        if (request.limit > 0)
            return Decoded::failure(ReadStatus::TooLarge,
                "the camera RAW file's preview is too small, and its sensor data needs more memory than the default "
                "mode allows (Maximize Accuracy reads it)");
        [[fallthrough]];
    case LIBRAW_UNSUFFICIENT_MEMORY:
    case LIBRAW_MEMPOOL_OVERFLOW:
        return Decoded::failure(
            ReadStatus::TooLarge, "the camera RAW file needs more memory than allowed (" + reason + ")");
    default:
        return Decoded::failure(ReadStatus::ImageDamaged, "the camera RAW data is damaged (" + reason + ")");
    }
}

// The header and the first directory of a TIFF file, that directory moved
// to follow the header: where a camera writes it after its pictures, the
// head read first does not hold it.
std::vector<uint8_t> firstDirectory(ByteSource& source, Bytes head)
{
    TiffReader tiff(head);
    if (head.size() < 8 || !tiff.readByteOrder()) return {};
    const uint64_t at = tiff.u32(4);
    std::vector<uint8_t> bytes(head.begin(), head.begin() + 8);
    const uint8_t moved[4] = { 8, 0, 0, 0 }, movedBigEndian[4] = { 0, 0, 0, 8 };
    std::copy_n(tiff.littleEndian() ? moved : movedBigEndian, 4, bytes.begin() + 4);
    uint8_t count[2] = {};
    if (source.read(at, count, 2) != 2) return {};
    const size_t entries = std::min<size_t>(TiffReader(Bytes(count, 2), tiff.littleEndian()).u16(0), 1024);
    bytes.resize(8 + 2 + 12 * entries);
    bytes[8] = count[0], bytes[9] = count[1];
    if (source.read(at + 2, bytes.data() + 10, 12 * entries) != 12 * entries) return {};
    return bytes;
}

// The long side below which a picture falls short of what the mode wants.
int wantedSide(const DecodeRequest& request)
{
    return request.limit > 0 ? request.limit : kDefaultLimit;
}

// Of two embedded JPEGs, the one to read: the smallest that reaches the
// limit, else the largest.
bool better(const EmbeddedJpeg& a, const EmbeddedJpeg& b, int limit)
{
    const bool aReaches = limit > 0 && a.longSide() >= limit, bReaches = limit > 0 && b.longSide() >= limit;
    if (aReaches != bReaches) return aReaches;
    return aReaches ? a.longSide() < b.longSide() : a.longSide() > b.longSide();
}

// For a TIFF-based file that LibRaw cannot read (a compression newer than
// it, such as Nikon's High Efficiency NEF), or where it gives only a picture
// smaller than the mode wants (it may take a thumbnail for the photo when it
// cannot make out the sensor data): a larger JPEG the file carries. Where
// LibRaw gave nothing and that JPEG too is smaller than the mode wants, it is
// searched all the same, but finding nothing there says nothing of the
// photo, so the answer then keeps LibRaw's reason.
Decoded embeddedJpegInstead(ByteSource& source, Bytes head, const DecodeRequest& request, Decoded libRaw)
{
    // Only for a file that LibRaw took for a camera's, or whose first
    // directory shows it is one: a plain TIFF picture is the TIFF decoder's.
    if (!isTiff(head) || request.window || (!libRaw.image && !looksLikeRawTiff(firstDirectory(source, head), false)))
        return libRaw;
    std::optional<EmbeddedJpeg> chosen;
    for (const ByteRange& range : findTiffJpegs(source)) {
        const std::optional<EmbeddedJpeg> jpeg = probeEmbeddedJpeg(source, range);
        if (jpeg && acceptableSize(jpeg->width, jpeg->height) && (!chosen || better(*jpeg, *chosen, request.limit)))
            chosen = jpeg;
    }
    const int libRawSide = libRaw.image ? longSide(libRaw.image->width, libRaw.image->height) : 0;
    if (!chosen || chosen->longSide() <= libRawSide) return libRaw;
    Decoded decoded = decodeEmbeddedJpeg(source, *chosen, request);
    if (!decoded.image) return libRaw;
    if (!libRaw.image && libRaw.problem && chosen->longSide() < wantedSide(request) && !decoded.problem)
        decoded.problem = Problem { libRaw.problem->status,
            libRaw.problem->reason + "; only its embedded preview of " + std::to_string(chosen->width) + " x "
                + std::to_string(chosen->height) + " pixels was searched" };
    return decoded;
}

// LibRaw reads a file itself as it goes, headers included: only the headers
// and the preview of a RAW file of tens of megabytes, when the preview serves.
Decoded decodeWithLibRaw(ByteSource& source, const DecodeRequest& request)
{
    // Developing the sensor data for a closer look would cost more than the
    // default mode's whole budget.
    if (request.window) return Decoded::failure(ReadStatus::UnsupportedImage, "no closer look into camera RAW files");
    // LibRaw's processor is several hundred kilobytes: never on the stack.
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    const unsigned maxRawMemoryMb = request.limit > 0 ? kMaxRawMemoryMbReduced : kMaxRawMemoryMb;
#if LIBRAW_COMPILE_CHECK_VERSION_NOTLESS(0, 21)
    raw->imgdata.rawparams.max_raw_memory_mb = maxRawMemoryMb;
#else
    raw->imgdata.params.max_raw_memory_mb = maxRawMemoryMb;
#endif
    raw->set_dataerror_handler(ignoreDataError, nullptr);
    const Bytes memory = source.inMemory();
    const int opened = memory.empty() ? raw->open_file(source.filePath().c_str())
                                      : raw->open_buffer(const_cast<uint8_t*>(memory.data()), memory.size());
    if (opened != LIBRAW_SUCCESS) return refusal(opened, request);
    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    if (!acceptableSize(sizes.raw_width, sizes.raw_height))
        return tooManyPixels("camera RAW", sizes.raw_width, sizes.raw_height);
    if (!acceptableSize(sizes.width, sizes.height)) return tooManyPixels("camera RAW", sizes.width, sizes.height);
    const int fullWidth = sizes.width, fullHeight = sizes.height;

    // Maximize Accuracy wants at least the half-size development's detail.
    const int wanted = request.limit > 0 ? request.limit : longSide(sizes.width, sizes.height) / 2;
    std::optional<GrayImage> image = preview(*raw, request.limit);
    if (image && longSide(image->width, image->height) >= wanted)
        return Decoded::picture(std::move(*image), fullWidth, fullHeight);
    image.reset();
    if (const int unpacked = raw->unpack(); unpacked != LIBRAW_SUCCESS) return refusal(unpacked, request);
    image = developBayerGray(*raw, request);
    if (!image) image = developHalfSize(*raw);
    if (!image) return Decoded::failure(ReadStatus::ImageDamaged, "the camera RAW sensor data could not be developed");
    return Decoded::picture(std::move(*image), fullWidth, fullHeight);
}

Decoded decode(ByteSource& source, Bytes head, const DecodeRequest& request)
{
    Decoded decoded = decodeWithLibRaw(source, request);
    if (decoded.image && longSide(decoded.image->width, decoded.image->height) >= wantedSide(request)) return decoded;
    return embeddedJpegInstead(source, head, request, std::move(decoded));
}
} // namespace

// The largest sensors' files, uncompressed, with room for their previews.
extern const ImageDecoder rawDecoder = { "raw", "camera RAW", canDecode, decode, 512 * kMiB };

} // namespace qrreader
