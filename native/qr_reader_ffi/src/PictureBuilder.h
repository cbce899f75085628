// The picture a decoder hands to the search, built from rows as the format
// gives them. When the picture is to be reduced (or only a window of it is
// wanted), only the reduced picture is ever held, never the whole one: a
// 120 megapixel file then costs a few megabytes, not 120.
#pragma once

#include "GrayImage.h"
#include "ImageDecoder.h"

#include <cstdint>
#include <vector>

namespace qrreader {

class PictureBuilder
{
public:
    // A width x height picture (sides within kMaxSide), reduced as
    // shrinkToLimit() would reduce it for request.limit and, further, to the
    // pixels the search takes (maxSearchPixels), or cut to request.window.
    // Pixels never added keep `fill`.
    PictureBuilder(int width, int height, const DecodeRequest& request, uint8_t fill = 128);

    // Where row y can be written in place, when the picture keeps every row
    // as it comes (no reduction, no window); else nullptr: use addRow().
    uint8_t* directRow(int y);

    // Row y, all `width` pixels of it.
    void addRow(int y, const uint8_t* gray) { addPixels(y, 0, 1, gray, _width); }

    // Pixels x0, x0 + step, x0 + 2 step, ... of row y: part of a row, or the
    // pixels an interlaced format sends in one pass. Each pixel of the
    // picture is added at most once; rows may come in any order.
    void addPixels(int y, int x0, int step, const uint8_t* gray, int count);

    // The picture, once every row is in.
    GrayImage finish();

private:
    int _width;
    int _height;
    Window _window; // the part kept, in the picture's pixels
    int _factor; // reduction: each kept pixel averages factor x factor of the picture
    uint8_t _fill;
    GrayImage _image; // factor 1: the pixels themselves
    std::vector<uint32_t> _sums; // factor >= 2: the sums of each reduced pixel's cell
};

} // namespace qrreader
