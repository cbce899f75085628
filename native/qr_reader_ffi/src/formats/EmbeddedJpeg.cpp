/*
 * Checks whether a byte range of a larger file is a JPEG, then decodes it with the ordinary JPEG
 * decoder; both steps work through a slice in which offset 0 is the JPEG's first byte.
 */
#include "EmbeddedJpeg.h"

#include "JpegSegments.h"

#include <algorithm>

namespace qrreader {

namespace {
// The part of the JPEG read first: its headers, Exif included.
std::optional<HeldBytes> headOf(ByteSource& jpeg)
{
    return holdRange(jpeg, 0, static_cast<size_t>(std::min<uint64_t>(jpeg.size(), kFileHeadBytes)));
}
} // namespace

std::optional<EmbeddedJpeg> probeEmbeddedJpeg(ByteSource& source, ByteRange range)
{
    // The offset is tested first so the subtraction cannot wrap: in a 100-byte source, offset 90
    // with size 20 fails because 20 > 10.
    if (range.size == 0 || range.offset > source.size() || range.size > source.size() - range.offset)
        return std::nullopt;
    SliceSource jpeg(source, range.offset, range.size);
    const std::optional<HeldBytes> head = headOf(jpeg);
    if (!head) return std::nullopt;
    const std::optional<JpegFrame> frame = jpegFrame(head->bytes());
    if (!frame || frame->width <= 0 || frame->height <= 0) return std::nullopt;
    return EmbeddedJpeg { range, frame->width, frame->height };
}

Decoded decodeEmbeddedJpeg(ByteSource& source, const EmbeddedJpeg& jpeg, const DecodeRequest& request)
{
    SliceSource slice(source, jpeg.range.offset, jpeg.range.size);
    // Read again because the probe keeps only the range and dimensions, not the header bytes.
    const std::optional<HeldBytes> head = headOf(slice);
    if (!head) return Decoded::failure(ReadStatus::ImageDamaged, "the embedded JPEG could not be read");
    return jpegDecoder.decode(slice, head->bytes(), request);
}

} // namespace qrreader
