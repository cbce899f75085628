// The JPEG pictures that a TIFF-based camera RAW file (NEF, DNG, ...)
// carries beside its sensor data, found by our own walk through its
// directories: for the files LibRaw cannot open, such as Nikon's
// High Efficiency NEF, their previews are still there to read.
#pragma once

#include "ImageDecoder.h"
#include "JpegPreview.h"

#include <vector>

namespace qrreader {

// Where the JPEGs lie that the file's directories (the chain from the
// header, and their sub-directories) point at: JPEGInterchangeFormat and its
// length, and single strips of JPEG-compressed pictures. Directories that
// point back at themselves or run past the file are left; nothing is checked
// of the ranges themselves, which may reach past the end.
std::vector<ByteRange> findTiffJpegs(ByteSource& source);

} // namespace qrreader
