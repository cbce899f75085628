#include "ImageFilters.h"

#include <algorithm>

namespace qrreader {

void invertInPlace(GrayImage& image)
{
    for (uint8_t& p : image.pixels)
        p = static_cast<uint8_t>(255 - p);
}

void sharpenInPlace(GrayImage& image, int amount)
{
    if (image.width < 3 || image.height < 3) return;
    const size_t width = static_cast<size_t>(image.width);
    // The original rows above and at the one being rewritten; the row below
    // is still untouched in the picture itself.
    std::vector<uint8_t> above(image.row(0), image.row(0) + width);
    std::vector<uint8_t> here(width);
    // 16-bit sums and a fixed-point division by 9 keep the inner loop vectorisable.
    std::vector<uint16_t> columnSums(width);
    for (int y = 1; y + 1 < image.height; ++y) {
        uint8_t* row = image.row(y);
        std::copy_n(row, width, here.begin());
        const uint8_t* below = image.row(y + 1);
        for (size_t x = 0; x < width; ++x)
            columnSums[x] = static_cast<uint16_t>(above[x] + here[x] + below[x]);
        for (size_t x = 1; x + 1 < width; ++x) {
            const int box = columnSums[x - 1] + columnSums[x] + columnSums[x + 1];
            const int p = here[x];
            const int v = p + ((amount * (9 * p - box) * 7282) >> 16); // 7282 / 65536 ~ 1 / 9
            row[x] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
        above.swap(here);
    }
}

} // namespace qrreader
