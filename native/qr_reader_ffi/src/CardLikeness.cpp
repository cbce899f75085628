#include "CardLikeness.h"

#include "FinderPatterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace qrreader {

namespace {
// The picture is looked at in blocks of this many pixels a side: a card's
// quiet zone is a few of them wide even on a small card.
constexpr int kBlock = 4;

// What a block shows: its mean level and how much it varies.
struct Block
{
    uint8_t mean = 0;
    uint8_t range = 0; // brightest minus darkest pixel
};

class BlockMap
{
public:
    explicit BlockMap(const GrayImage& image)
        : columns(image.width / kBlock)
        , rows(image.height / kBlock)
        , blocks(size_t(std::max(columns, 0)) * size_t(std::max(rows, 0)))
    {
        const size_t width = static_cast<size_t>(columns);
        std::vector<unsigned> sums(width);
        std::vector<uint8_t> lows(width), highs(width);
        for (int by = 0; by < rows; ++by) {
            std::fill(sums.begin(), sums.end(), 0u);
            std::fill(lows.begin(), lows.end(), uint8_t(255));
            std::fill(highs.begin(), highs.end(), uint8_t(0));
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y) {
                const uint8_t* row = image.row(y);
                for (int bx = 0; bx < columns; ++bx) {
                    const uint8_t* p = row + bx * kBlock;
                    unsigned sum = 0;
                    uint8_t low = lows[size_t(bx)], high = highs[size_t(bx)];
                    for (int i = 0; i < kBlock; ++i) {
                        sum += p[i];
                        low = std::min(low, p[i]);
                        high = std::max(high, p[i]);
                    }
                    sums[size_t(bx)] += sum;
                    lows[size_t(bx)] = low;
                    highs[size_t(bx)] = high;
                }
            }
            for (int bx = 0; bx < columns; ++bx)
                at(bx, by)
                    = { uint8_t(sums[size_t(bx)] / (kBlock * kBlock)), uint8_t(highs[size_t(bx)] - lows[size_t(bx)]) };
        }
    }

    Block& at(int x, int y) { return blocks[size_t(y) * size_t(columns) + size_t(x)]; }
    const Block& at(int x, int y) const { return blocks[size_t(y) * size_t(columns) + size_t(x)]; }

    int columns;
    int rows;
    std::vector<Block> blocks;
};

// Paper: bright for this threshold and flat. Sensor noise and JPEG leave a
// few dozen levels across a block of plain paper; a module edge far more.
bool isPaper(const Block& block, int threshold)
{
    return block.mean >= threshold && block.range <= std::max(24, block.mean / 5);
}

// A patch of blocks that are not paper, with what its shape and level take.
struct Patch
{
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // in blocks, inclusive
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    double level = 0; // sum of the block means
    bool touchesEdge = false;
    // The first block in reading order: the one to its left is paper.
    int firstX = -1, firstY = -1;

    void add(int x, int y, const Block& block)
    {
        if (count == 0) firstX = x, firstY = y;
        ++count;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        sx += x, sy += y, sxx += double(x) * x, syy += double(y) * y, sxy += double(x) * y;
        level += block.mean;
    }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Patches of the blocks that are paper, or of those that are not, each one
// 4-connected; those that reach the edge of the picture are marked.
std::vector<Patch> patchesOf(const BlockMap& map, int threshold, bool paper, std::vector<int>& labels)
{
    labels.assign(map.blocks.size(), -1);
    std::vector<Patch> patches;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < map.rows; ++y) {
        for (int x = 0; x < map.columns; ++x) {
            const size_t index = size_t(y) * size_t(map.columns) + size_t(x);
            if (labels[index] >= 0 || isPaper(map.at(x, y), threshold) != paper) continue;
            const int label = int(patches.size());
            Patch& patch = patches.emplace_back();
            labels[index] = label;
            stack.push_back({ x, y });
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                patch.add(cx, cy, map.at(cx, cy));
                if (cx == 0 || cy == 0 || cx == map.columns - 1 || cy == map.rows - 1) patch.touchesEdge = true;
                const std::array<std::pair<int, int>, 4> next
                    = { { { cx - 1, cy }, { cx + 1, cy }, { cx, cy - 1 }, { cx, cy + 1 } } };
                for (const auto& [nx, ny] : next) {
                    if (nx < 0 || ny < 0 || nx >= map.columns || ny >= map.rows) continue;
                    const size_t n = size_t(ny) * size_t(map.columns) + size_t(nx);
                    if (labels[n] >= 0 || isPaper(map.at(nx, ny), threshold) != paper) continue;
                    labels[n] = label;
                    stack.push_back({ nx, ny });
                }
            }
        }
    }
    return patches;
}

// A filled square or rectangle, however turned: its second moments are
// those of a rectangle of its area, not much longer than wide.
bool isSquarish(const Patch& patch)
{
    const double n = patch.count;
    const double mx = patch.sx / n, my = patch.sy / n;
    const double cxx = patch.sxx / n - mx * mx + 1.0 / 12, cyy = patch.syy / n - my * my + 1.0 / 12;
    const double cxy = patch.sxy / n - mx * my;
    const double half = (cxx + cyy) / 2, spread = std::sqrt(std::max(0.0, (cxx - cyy) * (cxx - cyy) / 4 + cxy * cxy));
    const double major = half + spread, minor = half - spread;
    if (minor <= 0) return false;
    // A card tilted away by up to 55 degrees is half as high as wide.
    if (major > 4.0 * minor) return false;
    // A rectangle of sides a and b has moments a^2/12 and b^2/12; blobs,
    // crosses and rings spread farther than their area.
    const double rectangleArea = 12 * std::sqrt(major * minor);
    return n >= 0.85 * rectangleArea && n <= 1.2 * rectangleArea;
}

// How much of the tightest turned rectangle around the patch it fills: about
// all of it for a square or a foreshortened one, 0.79 for a disc.
double rectangleFill(const std::vector<std::pair<int, int>>& cells)
{
    double best = 0;
    for (int step = 0; step < 12; ++step) {
        const double angle = step * 3.14159265358979 / 24; // 0 to 82.5 degrees: a rectangle repeats after 90
        const double c = std::cos(angle), s = std::sin(angle);
        double u0 = 1e9, u1 = -1e9, v0 = 1e9, v1 = -1e9;
        for (const auto& [x, y] : cells) {
            const double u = x * c + y * s, v = y * c - x * s;
            u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
        // Each block is a square of one, whatever the angle: about one more each way.
        const double area = (u1 - u0 + 1) * (v1 - v0 + 1);
        best = std::max(best, double(cells.size()) / area);
    }
    return best;
}

// The patch as a card's code: evenly about half as dark as the paper that
// wholly surrounds it. A page of text is lighter, a dark object darker, a
// picture uneven.
bool looksLikeCode(const BlockMap& map, const Patch& patch, const std::vector<int>& labels, int label, int threshold)
{
    // The paper around it: the blocks of a frame as wide as a quiet zone.
    const int side = std::max(patch.width(), patch.height());
    const int margin = std::max(2, side / 8);
    const int x0 = std::max(0, patch.left - margin), x1 = std::min(map.columns - 1, patch.right + margin);
    const int y0 = std::max(0, patch.top - margin), y1 = std::min(map.rows - 1, patch.bottom + margin);
    double paperLevel = 0;
    int paper = 0, around = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (labels[size_t(y) * size_t(map.columns) + size_t(x)] == label) continue;
            ++around;
            if (isPaper(map.at(x, y), threshold)) ++paper, paperLevel += map.at(x, y).mean;
        }
    }
    if (paper == 0 || paper < 0.7 * around) return false;
    paperLevel /= paper;
    // Half the modules dark, printed at a tenth of the paper's level:
    // about 0.55 of it, blurred or not; glare lightens it, shadow darkens.
    const double darkness = patch.level / patch.count / paperLevel;
    if (darkness < 0.3 || darkness > 0.72) return false;
    // Evenly so: each third of it, across and down, alike.
    std::array<double, 9> sums {};
    std::array<int, 9> counts {};
    for (int y = patch.top; y <= patch.bottom; ++y) {
        for (int x = patch.left; x <= patch.right; ++x) {
            if (labels[size_t(y) * size_t(map.columns) + size_t(x)] != label) continue;
            const size_t cell = size_t((y - patch.top) * 3 / patch.height() * 3 + (x - patch.left) * 3 / patch.width());
            sums[cell] += map.at(x, y).mean;
            ++counts[cell];
        }
    }
    double lightest = 0, darkest = 1;
    for (size_t cell = 0; cell < sums.size(); ++cell) {
        if (counts[cell] < 2) continue;
        const double share = sums[cell] / counts[cell] / paperLevel;
        lightest = std::max(lightest, share), darkest = std::min(darkest, share);
    }
    return lightest - darkest <= 0.35;
}

// Card-shaped holes in the paper at one brightness threshold.
void findCards(const BlockMap& map, int threshold, std::vector<CardSighting>& found)
{
    std::vector<int> labels, paperLabels;
    const std::vector<Patch> patches = patchesOf(map, threshold, false, labels);
    const std::vector<Patch> papers = patchesOf(map, threshold, true, paperLabels);
    // A code of 21 modules of 1 pixel is 5 blocks a side; one that fills
    // half the frame is no card shot from a step away.
    const int fewest = 20, most = int(map.blocks.size() / 4);
    for (size_t label = 0; label < patches.size(); ++label) {
        const Patch& patch = patches[label];
        if (patch.touchesEdge || patch.count < fewest || patch.count > most) continue;
        if (!isSquarish(patch)) continue;
        // The card: the paper just outside the patch, itself a bounded piece
        // of paper not much larger than its code (quiet zone, margin and the
        // printed name), not a wall or a sky that a dark spot lies on.
        const int paperLabel = paperLabels[size_t(patch.firstY) * size_t(map.columns) + size_t(patch.firstX - 1)];
        if (paperLabel < 0) continue;
        const Patch& card = papers[size_t(paperLabel)];
        const double codeBox = double(patch.width()) * patch.height();
        if (card.touchesEdge || double(card.width()) * card.height() > 9 * codeBox) continue;
        if (!looksLikeCode(map, patch, labels, int(label), threshold)) continue;
        std::vector<std::pair<int, int>> cells;
        for (int y = patch.top; y <= patch.bottom; ++y)
            for (int x = patch.left; x <= patch.right; ++x)
                if (labels[size_t(y) * size_t(map.columns) + size_t(x)] == int(label)) cells.push_back({ x, y });
        if (rectangleFill(cells) < 0.8) continue;
        found.push_back(
            { { patch.left * kBlock, patch.top * kBlock, patch.width() * kBlock, patch.height() * kBlock }, false });
    }
}

// The levels paper can have in this picture: fractions of the brightest flat
// blocks' level, so a card in shade beside a bright sky is paper at one of them.
std::vector<int> paperThresholds(const BlockMap& map)
{
    std::array<int, 256> histogram {};
    int flat = 0;
    for (const Block& block : map.blocks)
        if (block.range <= std::max(24, block.mean / 5)) ++histogram[block.mean], ++flat;
    if (flat == 0) return {};
    // The 98th percentile: a few specular blocks do not set the scale.
    int bright = 255;
    for (int seen = 0; bright > 0; --bright) {
        seen += histogram[size_t(bright)];
        if (seen * 50 >= flat) break;
    }
    std::vector<int> thresholds;
    for (const double share : { 0.8, 0.62, 0.46 }) {
        const int threshold = int(bright * share);
        // Paper is never darker than this, however dim the light.
        if (threshold >= 40) thresholds.push_back(threshold);
    }
    return thresholds;
}

Window around(const FinderPair& pair)
{
    // The symbol lies on one side of the line between the centres, as far
    // as they are apart: a box of twice that around their middle takes it.
    const double reach = std::hypot(pair.first.x - pair.second.x, pair.first.y - pair.second.y) + 8 * pair.first.module;
    const double cx = (pair.first.x + pair.second.x) / 2, cy = (pair.first.y + pair.second.y) / 2;
    const int left = int(std::max(0.0, cx - reach)), top = int(std::max(0.0, cy - reach));
    return { left, top, int(cx + reach) - left, int(cy + reach) - top };
}
} // namespace

std::vector<CardSighting> findCardLike(const GrayImage& overview)
{
    std::vector<CardSighting> found;
    const BlockMap map(overview);
    if (map.columns < 8 || map.rows < 8) return found;
    for (const int threshold : paperThresholds(map)) {
        findCards(map, threshold, found);
        if (!found.empty()) return found;
    }
    for (const FinderPair& pair : findFinderPairs(overview, 2))
        found.push_back({ around(pair), true });
    return found;
}

} // namespace qrreader
