// A JPEG stored inside another file: a camera RAW file's preview, or the
// full-size JPEG a CR3 file carries beside its sensor data. It is read in
// place, as a part of the file, never copied whole.
#pragma once

#include "ImageDecoder.h"
#include "JpegPreview.h"

#include <optional>

namespace qrreader {

struct EmbeddedJpeg
{
    ByteRange range;
    int width = 0;
    int height = 0;

    int longSide() const { return qrreader::longSide(width, height); }
};

// The JPEG at `range` when the range lies within the source and starts with
// a frame header that libjpeg decodes; nothing otherwise.
std::optional<EmbeddedJpeg> probeEmbeddedJpeg(ByteSource& source, ByteRange range);

// The JPEG decoded as the request asks (a closer look's window too).
Decoded decodeEmbeddedJpeg(ByteSource& source, const EmbeddedJpeg& jpeg, const DecodeRequest& request);

} // namespace qrreader
