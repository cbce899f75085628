#include "ImageFilters.h"

#include <algorithm>

namespace qrreader {

GrayImage inverted(const GrayImage& image)
{
    GrayImage out = image;
    for (uint8_t& p : out.pixels)
        p = static_cast<uint8_t>(255 - p);
    return out;
}

GrayImage sharpened(const GrayImage& image, int amount)
{
    if (image.width < 3 || image.height < 3) return image;
    GrayImage out = makeGrayImage(image.width, image.height);
    const size_t width = static_cast<size_t>(image.width);
    std::copy_n(image.row(0), width, out.row(0));
    std::copy_n(image.row(image.height - 1), width, out.row(image.height - 1));
    // 16-bit sums and a fixed-point division by 9 keep the inner loop vectorisable.
    std::vector<uint16_t> columnSums(width);
    for (int y = 1; y + 1 < image.height; ++y) {
        const uint8_t* above = image.row(y - 1);
        const uint8_t* here = image.row(y);
        const uint8_t* below = image.row(y + 1);
        for (size_t x = 0; x < width; ++x)
            columnSums[x] = static_cast<uint16_t>(above[x] + here[x] + below[x]);
        uint8_t* dst = out.row(y);
        dst[0] = here[0];
        dst[width - 1] = here[width - 1];
        for (size_t x = 1; x + 1 < width; ++x) {
            const int box = columnSums[x - 1] + columnSums[x] + columnSums[x + 1];
            const int p = here[x];
            const int v = p + ((amount * (9 * p - box) * 7282) >> 16); // 7282 / 65536 ~ 1 / 9
            dst[x] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
    return out;
}

} // namespace qrreader
