// The large preview that many cameras (Sony, Fujifilm, Pentax, Olympus,
// Panasonic, ...) append to their JPEGs after the photo itself, indexed by a
// Multi-Picture Format (CIPA DC-007) segment near the start of the file.
#pragma once

#include "ImageDecoder.h"

#include <cstdint>
#include <optional>

namespace qrreader {

struct ByteRange
{
    uint64_t offset = 0; // from the start of the file
    uint64_t size = 0;
};

// Where the largest "large thumbnail" that the index of a JPEG lists lies in
// the file. `head` is the start of the file: the index sits in an APP2
// segment before the picture data, within the head read first
// (kFileHeadBytes) in the files cameras write. Nothing is
// checked beyond the index itself; the range may reach past the file's end.
std::optional<ByteRange> findLargePreview(Bytes head);

} // namespace qrreader
