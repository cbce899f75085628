#include "PictureBuilder.h"

#include <algorithm>
#include <cstring>

namespace qrreader {

namespace {
// Above this, a cell's sum could overflow 32 bits; no limit that makes sense
// comes near it.
constexpr int kMaxFactor = 4096;
} // namespace

PictureBuilder::PictureBuilder(int width, int height, const DecodeRequest& request, uint8_t fill)
    : _width(width)
    , _height(height)
    , _window(request.window.value_or(Window { 0, 0, width, height }))
    , _factor(1)
    , _fill(fill)
{
    _window.left = std::clamp(_window.left, 0, width);
    _window.top = std::clamp(_window.top, 0, height);
    _window.width = std::clamp(_window.width, 0, width - _window.left);
    _window.height = std::clamp(_window.height, 0, height - _window.top);
    if (!request.window) {
        // As shrinkToLimit() reduces it, and further where the picture would
        // not fit in the memory of a read (Maximize Accuracy on a picture
        // beyond kMaxPixels).
        const int toLimit = request.limit > 0 ? longSide(width, height) / request.limit : 1;
        int factor = std::max(toLimit, factorWithin(width, height, maxSearchPixels(request.limit)));
        // A reduced picture is summed in 4 bytes a pixel before it is one:
        // 40 megapixels of sums are within Maximize Accuracy's budget.
        constexpr uint64_t kMostSummedPixels = 40'000'000;
        if (factor >= 2) factor = std::max(factor, factorWithin(width, height, kMostSummedPixels));
        factor = std::min(factor, kMaxFactor);
        if (factor >= 2) _factor = factor;
    }
    if (_factor == 1) {
        _image = makeGrayImage(_window.width, _window.height, fill);
        return;
    }
    _image.width = width / _factor;
    _image.height = height / _factor;
    // Every cell starts as if all its pixels were `fill`; each pixel added
    // then adds its difference to it. Unsigned arithmetic wraps, and the
    // final sum is back in range.
    _sums.assign(size_t(_image.width) * size_t(_image.height), uint32_t(fill) * uint32_t(_factor * _factor));
}

uint8_t* PictureBuilder::directRow(int y)
{
    const bool asItComes = _factor == 1 && _window.width == _width && _window.height == _height;
    return asItComes && y >= 0 && y < _height ? _image.row(y) : nullptr;
}

void PictureBuilder::addPixels(int y, int x0, int step, const uint8_t* gray, int count)
{
    if (_factor == 1) {
        if (y < _window.top || y >= _window.bottom()) return;
        uint8_t* row = _image.row(y - _window.top);
        if (step == 1) {
            const int from = std::max(x0, _window.left), to = std::min(x0 + count, _window.right());
            if (from < to) std::memcpy(row + (from - _window.left), gray + (from - x0), size_t(to - from));
            return;
        }
        for (int i = 0, x = x0; i < count; ++i, x += step)
            if (x >= _window.left && x < _window.right()) row[x - _window.left] = gray[i];
        return;
    }
    const int cellRow = y / _factor;
    if (y < 0 || cellRow >= _image.height) return;
    uint32_t* sums = &_sums[size_t(cellRow) * size_t(_image.width)];
    if (x0 == 0 && step == 1) {
        // The common case, a whole row: one cell after the other.
        const int cells = std::min(_image.width, count / _factor);
        const uint32_t fillOfRowPart = uint32_t(_fill) * uint32_t(_factor);
        for (int cell = 0; cell < cells; ++cell) {
            const uint8_t* p = gray + size_t(cell) * size_t(_factor);
            uint32_t s = 0;
            for (int dx = 0; dx < _factor; ++dx)
                s += p[dx];
            sums[cell] += s - fillOfRowPart;
        }
        return;
    }
    for (int i = 0, x = x0; i < count; ++i, x += step) {
        const int cell = x / _factor;
        if (x >= 0 && cell < _image.width) sums[cell] += uint32_t(gray[i]) - _fill;
    }
}

GrayImage PictureBuilder::finish()
{
    if (_factor > 1) {
        const uint32_t area = uint32_t(_factor) * uint32_t(_factor);
        _image.pixels.resize(_sums.size());
        for (size_t i = 0; i < _sums.size(); ++i)
            _image.pixels[i] = static_cast<uint8_t>((_sums[i] + area / 2) / area);
        _sums = {};
    }
    return std::move(_image);
}

} // namespace qrreader
