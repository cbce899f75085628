// The boxes of an ISO base media file (CR3, HEIF, AVIF), read from the source
// as they are needed. Every size is checked against the box around it, so a
// box can neither reach past its parent nor make a walk go back or stand
// still: each step moves forward by at least a box header.
#pragma once

#include "ImageDecoder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qrreader {

using Uuid = std::array<uint8_t, 16>;

struct IsoBox
{
    std::array<char, 4> type {};
    Uuid uuid {}; // for a box of type 'uuid'
    uint64_t offset = 0; // of its header, in the file
    uint64_t size = 0; // header included
    uint64_t contentOffset = 0; // after the header (and the uuid)

    uint64_t end() const { return offset + size; }
    uint64_t contentSize() const { return end() - contentOffset; }
    bool is(std::string_view fourcc) const { return fourcc == std::string_view(type.data(), type.size()); }
};

// The file itself, as the box around the top-level boxes.
IsoBox wholeFile(const ByteSource& source);

// The first box of that type among the children of `parent`, whose own
// content starts `skip` bytes into the parent's (some boxes hold fields
// before their children); for 'uuid' boxes, the first with that uuid.
// Nothing when there is none, or when a box header before it does not hold
// up (the walk cannot go on past it).
std::optional<IsoBox> findChild(
    ByteSource& source, const IsoBox& parent, std::string_view type, uint64_t skip = 0, const Uuid* uuid = nullptr);

// Big-endian numbers of a box's content; nothing past its end.
std::optional<uint32_t> readU32(ByteSource& source, const IsoBox& box, uint64_t at);
std::optional<uint64_t> readU64(ByteSource& source, const IsoBox& box, uint64_t at);

// True when the file starts with a file type box naming `brand`: as its
// major brand, or, unless majorOnly, among its compatible brands.
bool hasBrand(Bytes head, std::string_view brand, bool majorOnly);

} // namespace qrreader
