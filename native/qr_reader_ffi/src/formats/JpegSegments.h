// The marker segments at the start of a JPEG, before its picture data: where
// the frame header and the application segments (Exif, the preview index) are.
#pragma once

#include "ImageDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace qrreader {

struct JpegSegment
{
    uint8_t marker = 0;
    size_t length = 0; // as declared: the two length bytes and the payload
    size_t payloadOffset = 0; // from the start of the data
    Bytes payload; // the declared payload, cut at the end of the data
};

// Calls visit(segment) for each segment after SOI (which is not checked) up to
// the first SOS or EOI, until visit returns true. Fill bytes are skipped; a
// byte where a marker belongs ends the walk, as does the end of the data.
template <typename Visit> void forEachJpegSegment(Bytes data, Visit visit)
{
    size_t at = 2;
    while (at + 4 <= data.size()) {
        if (data[at] != 0xFF) return;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return;
        JpegSegment segment;
        segment.marker = marker;
        segment.length = size_t(data[at + 2]) << 8 | data[at + 3];
        segment.payloadOffset = at + 4;
        const size_t end = std::min(at + 2 + segment.length, data.size());
        if (end > segment.payloadOffset)
            segment.payload = data.subspan(segment.payloadOffset, end - segment.payloadOffset);
        if (visit(segment)) return;
        at += 2 + segment.length;
    }
}

struct JpegFrame
{
    int width = 0;
    int height = 0;
};

// The picture size that the frame header of a JPEG's start gives, for the
// processes libjpeg decodes (baseline, extended, progressive; Huffman or
// arithmetic). Nothing for another process (the lossless JPEG of camera
// sensor data) or when the header is not within `head`.
inline std::optional<JpegFrame> jpegFrame(Bytes head)
{
    if (!startsWith(head, "\xFF\xD8"sv)) return std::nullopt;
    std::optional<JpegFrame> frame;
    forEachJpegSegment(head, [&](const JpegSegment& segment) {
        const uint8_t m = segment.marker;
        const bool startOfFrame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (!startOfFrame) return false;
        const bool decodable = m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC9 || m == 0xCA;
        if (decodable && segment.payload.size() >= 5)
            frame = JpegFrame { segment.payload[3] << 8 | segment.payload[4],
                segment.payload[1] << 8 | segment.payload[2] };
        return true;
    });
    return frame;
}

} // namespace qrreader
