/*
 * Encodes an RGB test picture as HEIF or AVIF in memory. toHeif asks libheif for an encoder,
 * copies the pixels into a libheif image, encodes it, optionally adds a thumbnail made from a
 * second picture, and has the finished container written into a byte vector through appendTo. The
 * libheif objects are held by unique_ptrs whose deleters call the matching release function, so
 * the early returns release them too.
 */
#include "HeifFiles.h"

#include <libheif/heif.h>

#include <memory>

namespace testimages {

namespace {
heif_compression_format formatOf(HeifCodec codec)
{
    return codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1;
}

struct ContextFree
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct EncoderRelease
{
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
};
struct ImageRelease
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct HandleRelease
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct OptionsFree
{
    void operator()(heif_encoding_options* options) const { heif_encoding_options_free(options); }
};

std::unique_ptr<heif_image, ImageRelease> heifImageOf(const RgbImage& rgb, int bitDepth)
{
    heif_image* created = nullptr;
    // Above 8 bits each sample takes two bytes, so this layout and the copy loop below have to
    // change together.
    const heif_chroma chroma = bitDepth > 8 ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB;
    if (heif_image_create(rgb.width, rgb.height, heif_colorspace_RGB, chroma, &created).code != heif_error_Ok)
        return nullptr;
    std::unique_ptr<heif_image, ImageRelease> image(created);
    if (heif_image_add_plane(image.get(), heif_channel_interleaved, rgb.width, rgb.height, bitDepth).code
        != heif_error_Ok)
        return nullptr;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height; ++y) {
        const uint8_t* from = &rgb.rgb[size_t(y) * size_t(rgb.width) * 3];
        // libheif may pad its rows, so the target advances by its stride, while the source rows
        // are packed at three bytes a pixel.
        uint8_t* to = plane + size_t(y) * size_t(stride);
        for (size_t i = 0; i < size_t(rgb.width) * 3; ++i) {
            if (bitDepth == 8) {
                to[i] = from[i];
            } else { // little-endian 16-bit samples, the value in the low bitDepth bits
                // Repeating the top bits at the bottom fills the whole range: at 10 bits 255
                // becomes 1020 | 3 = 1023 and 128 becomes 512 | 2 = 514, whereas a plain shift
                // would stop at 1020.
                const unsigned value = unsigned(from[i]) << (bitDepth - 8) | from[i] >> (16 - bitDepth);
                to[2 * i] = uint8_t(value), to[2 * i + 1] = uint8_t(value >> 8);
            }
        }
    }
    return image;
}

heif_error appendTo(heif_context*, const void* data, size_t size, void* user)
{
    auto* bytes = static_cast<Bytes*>(user);
    const auto* from = static_cast<const uint8_t*>(data);
    // libheif may hand over the file in several pieces, so each is appended; user is the vector
    // given to heif_context_write.
    bytes->insert(bytes->end(), from, from + size);
    return { heif_error_Ok, heif_suberror_Unspecified, "" };
}
} // namespace

std::string heifEncoderMissing(HeifCodec codec)
{
    if (heif_have_encoder_for_format(formatOf(codec))) return {};
    return codec == HeifCodec::Hevc ? "x265 (HEVC)" : "aom (AV1)";
}

Bytes toHeif(const RgbImage& image, const HeifOptions& options)
{
    // Declared first and so destroyed last, after the encoder and the picture handle obtained
    // through it.
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    heif_encoder* created = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), formatOf(options.codec), &created).code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_encoder, EncoderRelease> encoder(created);
    heif_encoder_set_lossy_quality(encoder.get(), 85);
    // The fastest settings: the tests want the file, not its compression.
    if (options.codec == HeifCodec::Hevc)
        heif_encoder_set_parameter_string(encoder.get(), "preset", "ultrafast");
    else
        heif_encoder_set_parameter_integer(encoder.get(), "speed", 9);
    // libaom 3.6 aborts on 10-bit 4:2:0 and 4:4:4 as libheif 1.15 sets them
    // up; the reader takes only the luma plane, so 4:2:2 shows it as well.
    if (options.codec == HeifCodec::Av1 && options.bitDepth > 8)
        heif_encoder_set_parameter_string(encoder.get(), "chroma", "422");
    const auto picture = heifImageOf(image, options.bitDepth);
    const std::unique_ptr<heif_encoding_options, OptionsFree> encoding(heif_encoding_options_alloc());
    if (!picture || !encoding) return {};
    // The values of heif_orientation are the EXIF numbers 1 to 8, so a cast is enough.
    encoding->image_orientation = heif_orientation(options.orientation);
    heif_image_handle* handle = nullptr;
    if (heif_context_encode_image(context.get(), picture.get(), encoder.get(), encoding.get(), &handle).code
        != heif_error_Ok)
        return {};
    // The thumbnail is attached to the main picture through this handle, which is why the main
    // picture has to be encoded first.
    const std::unique_ptr<heif_image_handle, HandleRelease> primary(handle);
    if (options.thumbnail) {
        const auto thumbnail = heifImageOf(*options.thumbnail, options.bitDepth);
        if (!thumbnail
            || heif_context_encode_thumbnail(context.get(), thumbnail.get(), primary.get(), encoder.get(),
                   encoding.get(), options.thumbnailLongSide, nullptr)
                    .code
                != heif_error_Ok)
            return {};
    }
    Bytes bytes;
    heif_writer writer { 1, appendTo };
    if (heif_context_write(context.get(), &writer, &bytes).code != heif_error_Ok) return {};
    return bytes;
}

} // namespace testimages
