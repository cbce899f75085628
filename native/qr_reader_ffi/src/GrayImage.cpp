#include "GrayImage.h"

#include <algorithm>

namespace qrreader {

bool acceptableSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide
        && static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxPixels;
}

bool acceptableSideSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

int factorWithin(int64_t width, int64_t height, uint64_t pixels)
{
    int factor = 1;
    while (uint64_t(width / factor) * uint64_t(height / factor) > pixels)
        ++factor;
    return factor;
}

GrayImage makeGrayImage(int width, int height, uint8_t fill)
{
    GrayImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    return image;
}

GrayImage shrinkToLimit(GrayImage image, int limit)
{
    if (limit <= 0) return image;
    const int factor = longSide(image.width, image.height) / limit;
    // Not a conditional expression: its first branch would copy the picture.
    if (factor < 2) return image;
    return shrinkBy(image, factor);
}

GrayImage shrinkBy(const GrayImage& image, int factor)
{
    GrayImage out = makeGrayImage(image.width / factor, image.height / factor);
    const unsigned area = static_cast<unsigned>(factor * factor);
    std::vector<unsigned> sums(static_cast<size_t>(out.width));
    for (int oy = 0; oy < out.height; ++oy) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const uint8_t* src = image.row(oy * factor + dy);
            for (int ox = 0; ox < out.width; ++ox) {
                unsigned s = 0;
                for (int dx = 0; dx < factor; ++dx)
                    s += src[ox * factor + dx];
                sums[static_cast<size_t>(ox)] += s;
            }
        }
        uint8_t* dst = out.row(oy);
        for (int ox = 0; ox < out.width; ++ox)
            dst[ox] = static_cast<uint8_t>((sums[static_cast<size_t>(ox)] + area / 2) / area);
    }
    return out;
}

} // namespace qrreader
