// Reading the numbers of a TIFF structure in the byte order its header gives.
#pragma once

#include "ImageDecoder.h"

#include <cstdint>

namespace qrreader {

// A TIFF structure inside a byte span (a camera RAW file's first directory, a
// JPEG's Multi-Picture index), read in its own byte order. The reads are not
// checked: callers make sure the bytes are there (has() tells).
class TiffReader
{
public:
    explicit TiffReader(Bytes data) : _data(data) { }
    // A part of a structure whose byte order is known already.
    TiffReader(Bytes data, bool littleEndian) : _data(data), _little(littleEndian) { }

    bool readByteOrder()
    {
        if (startsWith(_data, "II*\0"sv))
            _little = true;
        else if (startsWith(_data, "MM\0*"sv))
            _little = false;
        else
            return false;
        return true;
    }
    bool littleEndian() const { return _little; }
    bool has(uint64_t at, uint64_t count) const { return at <= _data.size() && count <= _data.size() - at; }
    uint32_t u16(uint64_t at) const
    {
        const uint8_t* p = &_data[at];
        return _little ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] << 8 | p[1]);
    }
    uint32_t u32(uint64_t at) const { return _little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2); }

private:
    Bytes _data;
    bool _little = true;
};

} // namespace qrreader
