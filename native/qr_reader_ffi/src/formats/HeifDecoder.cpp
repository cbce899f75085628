// HEIF (HEIC, HIF) and AVIF through libheif, which applies the file's
// rotation and mirroring itself. The picture is decoded in the colours it
// was coded in and its luma plane taken as the gray picture: no colour
// conversion, and 10- or 12-bit samples keep their top 8 bits. An embedded
// thumbnail stands in for the photo when it reaches the limit.
#include "ImageDecoder.h"

#include "IsoBoxes.h"
#include "PictureBuilder.h"

#include <libheif/heif.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace qrreader {

namespace {
// libheif decodes the whole picture, all its planes, before we see a row:
// at 4:2:0 a pixel and a half of samples for each pixel, two bytes a sample
// above 8 bits. A picture coded as one frame (no grid of tiles) costs the
// decoder a frame of its own besides, measured at some 3 bytes a pixel more
// (a 24 MP HEIC of one frame peaks at 155 MB). HEVC and AV1 code at most
// 35.6 MP as one frame: larger pictures are grids, whose tiles are decoded
// one at a time. Up to 300 MB in either mode, the whole budget of Maximize
// Accuracy: every picture within the pixel caps at 8 bits, 10-bit grids up
// to 100 MP (the largest cameras' are 45 MP: 135 MB), a 10-bit picture of
// one frame up to 33 MP.
constexpr uint64_t kMaxDecodedBytes = 300 * kMiB;
constexpr uint64_t kMaxOneFramePixels = 35'651'584;
constexpr uint64_t kOneFrameBytesPerSample = 3;

bool canDecode(Bytes head)
{
    // The brands of still pictures coded with HEVC or AV1, and of the
    // structure they share (mif1, msf1).
    for (const std::string_view brand :
        { "heic"sv, "heix"sv, "heim"sv, "heis"sv, "hevc"sv, "hevx"sv, "avif"sv, "avis"sv, "mif1"sv, "msf1"sv })
        if (hasBrand(head, brand, false)) return true;
    return false;
}

struct ContextFree
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease
{
    void operator()(const heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease
{
    void operator()(const heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree
{
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;

// libheif reads a file through these. While it opens the file it reads
// every top-level box whole, the media data too, although it reads the
// pictures again from the file when it decodes them: those first reads of
// the media data are answered with zeros, so that a file is read only for
// its boxes and the one picture decoded (a camera's HEIF is mostly its
// primary picture, and a card's photo is read through its thumbnail).
struct Reader
{
    ByteSource* bytes = nullptr;
    int64_t position = 0;
    // The contents of the media data boxes, while the file is being opened.
    std::vector<std::pair<uint64_t, uint64_t>> unread;

    bool isUnread(uint64_t from, size_t size) const
    {
        return std::any_of(unread.begin(), unread.end(),
            [&](const auto& range) { return from >= range.first && from + size <= range.second; });
    }
};

// The top-level media data boxes, as ranges of their contents.
std::vector<std::pair<uint64_t, uint64_t>> mediaData(ByteSource& source)
{
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    IsoBox rest = wholeFile(source);
    while (const std::optional<IsoBox> box = findChild(source, rest, "mdat")) {
        ranges.emplace_back(box->contentOffset, box->end());
        rest.contentOffset = box->end();
    }
    return ranges;
}

int64_t positionOf(void* user)
{
    return static_cast<Reader*>(user)->position;
}
int readInto(void* data, size_t size, void* user)
{
    auto* reader = static_cast<Reader*>(user);
    if (reader->position < 0) return 1;
    if (reader->isUnread(uint64_t(reader->position), size)) {
        std::fill_n(static_cast<uint8_t*>(data), size, uint8_t(0));
        reader->position += int64_t(size);
        return 0;
    }
    const size_t got = reader->bytes->read(uint64_t(reader->position), static_cast<uint8_t*>(data), size);
    reader->position += int64_t(got);
    return got == size ? 0 : 1;
}
int seekTo(int64_t position, void* user)
{
    static_cast<Reader*>(user)->position = position;
    return 0;
}
heif_reader_grow_status sizeReached(int64_t size, void* user)
{
    return size >= 0 && uint64_t(size) <= static_cast<Reader*>(user)->bytes->size()
        ? heif_reader_grow_status_size_reached
        : heif_reader_grow_status_size_beyond_eof;
}
const heif_reader kReader = { 1, positionOf, readInto, seekTo, sizeReached };

Decoded refusal(const heif_error& error)
{
    const std::string reason = error.message ? error.message : "unknown error";
    if (error.code == heif_error_Memory_allocation_error || error.subcode == heif_suberror_Security_limit_exceeded)
        return Decoded::failure(
            ReadStatus::TooLarge, "the HEIF picture needs more memory than allowed (" + reason + ")");
    if (error.code == heif_error_Unsupported_filetype || error.code == heif_error_Unsupported_feature
        || error.subcode == heif_suberror_Unsupported_codec)
        return Decoded::failure(
            ReadStatus::UnsupportedImage, "a HEIF variant the reader does not decode (" + reason + ")");
    return Decoded::failure(ReadStatus::ImageDamaged, "the HEIF data is damaged (" + reason + ")");
}

// The smallest thumbnail that reaches the limit and shows the whole frame
// (the same shape within 2%).
Handle thumbnailFor(const heif_image_handle* primary, int limit)
{
    const int width = heif_image_handle_get_width(primary), height = heif_image_handle_get_height(primary);
    std::array<heif_item_id, 8> ids {};
    const int count = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), int(ids.size()));
    Handle best;
    for (int i = 0; i < count; ++i) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[size_t(i)], &thumbnail).code != heif_error_Ok) continue;
        Handle candidate(thumbnail);
        const int w = heif_image_handle_get_width(thumbnail), h = heif_image_handle_get_height(thumbnail);
        const int64_t shape = int64_t(w) * height, photoShape = int64_t(width) * h;
        if (!acceptableSize(w, h) || longSide(w, h) < limit || std::abs(shape - photoShape) * 50 > photoShape) continue;
        if (!best
            || longSide(w, h)
                < longSide(heif_image_handle_get_width(best.get()), heif_image_handle_get_height(best.get())))
            best = std::move(candidate);
    }
    return best;
}

uint64_t decodedBytes(const heif_image_handle* handle)
{
    const uint64_t pixels
        = uint64_t(heif_image_handle_get_width(handle)) * uint64_t(heif_image_handle_get_height(handle));
    const uint64_t sampleBytes = heif_image_handle_get_luma_bits_per_pixel(handle) > 8 ? 2 : 1;
    const uint64_t alpha = heif_image_handle_has_alpha_channel(handle) ? 2 : 0;
    const uint64_t oneFrame = pixels <= kMaxOneFramePixels ? 2 * kOneFrameBytesPerSample : 0;
    return pixels * sampleBytes * (3 + alpha + oneFrame) / 2;
}

// The gray rows of a decoded picture: its luma plane as it is, or the luma
// of its red, green and blue planes when it was coded as RGB.
class GrayRows
{
public:
    explicit GrayRows(const heif_image* image) : _image(image)
    {
        _mono = heif_image_has_channel(image, heif_channel_Y);
        for (size_t c = 0; c < _planes.size(); ++c) {
            const heif_channel channel
                = _mono ? heif_channel_Y : std::array { heif_channel_R, heif_channel_G, heif_channel_B }[c];
            _planes[c] = heif_image_get_plane_readonly(image, channel, &_strides[c]);
            _bits[c] = heif_image_get_bits_per_pixel_range(image, channel);
            if (_mono) break;
        }
    }

    bool valid(int width, int height) const
    {
        const size_t count = _mono ? 1 : 3;
        for (size_t c = 0; c < count; ++c)
            if (!_planes[c] || _bits[c] < 8 || _bits[c] > 16 || _strides[c] < width * (_bits[c] > 8 ? 2 : 1))
                return false;
        const heif_channel first = _mono ? heif_channel_Y : heif_channel_R;
        return heif_image_get_width(_image, first) >= width && heif_image_get_height(_image, first) >= height;
    }

    void row(int y, uint8_t* gray, int width) const
    {
        if (_mono) return sample(0, y, gray, width);
        _green.resize(size_t(width)), _blue.resize(size_t(width));
        sample(0, y, gray, width), sample(1, y, _green.data(), width), sample(2, y, _blue.data(), width);
        for (size_t x = 0; x < size_t(width); ++x)
            gray[x] = luma(gray[x], _green[x], _blue[x]);
    }

private:
    void sample(size_t c, int y, uint8_t* out, int width) const
    {
        const uint8_t* row = _planes[c] + size_t(y) * size_t(_strides[c]);
        if (_bits[c] == 8) {
            std::copy_n(row, width, out);
            return;
        }
        const auto* wide = reinterpret_cast<const uint16_t*>(row);
        const int shift = _bits[c] - 8;
        for (size_t x = 0; x < size_t(width); ++x)
            out[x] = uint8_t(std::min(255, wide[x] >> shift));
    }

    const heif_image* _image;
    bool _mono = false;
    std::array<const uint8_t*, 3> _planes {};
    std::array<int, 3> _strides {};
    std::array<int, 3> _bits {};
    mutable std::vector<uint8_t> _green, _blue;
};

Decoded decodeHandle(const heif_image_handle* handle, const DecodeRequest& request, int fullWidth, int fullHeight)
{
    const int width = heif_image_handle_get_width(handle), height = heif_image_handle_get_height(handle);
    if (!acceptableSize(width, height)) return tooManyPixels("HEIF", width, height);
    if (decodedBytes(handle) > kMaxDecodedBytes)
        return Decoded::failure(ReadStatus::TooLarge,
            "a HEIF picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs "
                + std::to_string(decodedBytes(handle) / kMiB) + " MB to decode, more than the "
                + std::to_string(kMaxDecodedBytes / kMiB) + " MB allowed");
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options) return Decoded::failure(ReadStatus::TooLarge, "no memory for the HEIF decoder");
    heif_image* decodedImage = nullptr;
    const heif_error error
        = heif_decode_image(handle, &decodedImage, heif_colorspace_undefined, heif_chroma_undefined, options.get());
    const std::unique_ptr<heif_image, ImageRelease> image(decodedImage);
    if (error.code != heif_error_Ok) return refusal(error);
    const GrayRows rows(image.get());
    if (!rows.valid(width, height))
        return Decoded::failure(ReadStatus::UnsupportedImage, "a HEIF picture whose planes the reader cannot take");
    PictureBuilder picture(width, height, request);
    std::vector<uint8_t> gray(static_cast<size_t>(width));
    const int top = request.window ? std::clamp(request.window->top, 0, height) : 0;
    const int bottom = request.window ? std::clamp(request.window->bottom(), top, height) : height;
    for (int y = top; y < bottom; ++y) {
        rows.row(y, gray.data(), width);
        picture.addRow(y, gray.data());
    }
    return Decoded::picture(picture.finish(), fullWidth, fullHeight);
}

Decoded decode(ByteSource& source, Bytes /*head*/, const DecodeRequest& request)
{
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) return Decoded::failure(ReadStatus::TooLarge, "no memory for the HEIF decoder");
    heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
    // Tiles one after the other on the calling thread: reads run side by side already.
    heif_context_set_max_decoding_threads(context.get(), 0);
    const Bytes memory = source.inMemory();
    Reader reader { &source, 0, memory.empty() ? mediaData(source) : std::vector<std::pair<uint64_t, uint64_t>> {} };
    const heif_error opened = memory.empty()
        ? heif_context_read_from_reader(context.get(), &kReader, &reader, nullptr)
        : heif_context_read_from_memory_without_copy(context.get(), memory.data(), memory.size(), nullptr);
    reader.unread.clear();
    if (opened.code != heif_error_Ok) return refusal(opened);
    heif_image_handle* primaryHandle = nullptr;
    if (const heif_error error = heif_context_get_primary_image_handle(context.get(), &primaryHandle);
        error.code != heif_error_Ok)
        return refusal(error);
    const Handle primary(primaryHandle);
    const int width = heif_image_handle_get_width(primary.get()), height = heif_image_handle_get_height(primary.get());
    if (!acceptableSize(width, height)) return tooManyPixels("HEIF", width, height);
    if (!request.window && request.limit > 0)
        if (const Handle thumbnail = thumbnailFor(primary.get(), request.limit)) {
            Decoded decoded = decodeHandle(thumbnail.get(), request, width, height);
            if (decoded.image) return decoded;
        }
    return decodeHandle(primary.get(), request, width, height);
}
} // namespace

// The largest pictures within the caps, losslessly coded, with their thumbnails.
extern const ImageDecoder heifDecoder = { "heif", "HEIF or AVIF", canDecode, decode, 512 * kMiB };

} // namespace qrreader
