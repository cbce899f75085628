#include "CardLikeness.h"

#include "FinderPatterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace qrreader {

namespace {
// The picture is looked at in blocks of this many pixels a side: a card's
// quiet zone is a few of them wide even on a small card.
constexpr int kBlock = 4; // the block map below adds four columns by hand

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
        // Down the rows of a block first, a whole row at a time, so the
        // loops vectorise; then across each block's columns.
        const size_t width = static_cast<size_t>(columns) * kBlock;
        std::vector<uint16_t> sums(width);
        std::vector<uint8_t> lows(width), highs(width);
        for (int by = 0; by < rows; ++by) {
            const uint8_t* first = image.row(by * kBlock);
            std::copy_n(first, width, lows.begin());
            std::copy_n(first, width, highs.begin());
            for (size_t x = 0; x < width; ++x)
                sums[x] = first[x];
            for (int y = by * kBlock + 1; y < (by + 1) * kBlock; ++y) {
                const uint8_t* row = image.row(y);
                for (size_t x = 0; x < width; ++x) {
                    sums[x] = uint16_t(sums[x] + row[x]);
                    lows[x] = std::min(lows[x], row[x]);
                    highs[x] = std::max(highs[x], row[x]);
                }
            }
            Block* out = &blocks[size_t(by) * size_t(columns)];
            for (int bx = 0; bx < columns; ++bx) {
                const size_t x = size_t(bx) * kBlock;
                const unsigned sum = unsigned(sums[x]) + sums[x + 1] + sums[x + 2] + sums[x + 3];
                const uint8_t low = std::min(std::min(lows[x], lows[x + 1]), std::min(lows[x + 2], lows[x + 3]));
                const uint8_t high = std::max(std::max(highs[x], highs[x + 1]), std::max(highs[x + 2], highs[x + 3]));
                out[bx] = { uint8_t(sum / (kBlock * kBlock)), uint8_t(high - low) };
            }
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

// Which blocks are paper at one threshold, 1 for paper.
std::vector<uint8_t> paperMask(const BlockMap& map, int threshold)
{
    std::vector<uint8_t> mask(map.blocks.size());
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = isPaper(map.blocks[i], threshold);
    return mask;
}

// The holes in the paper: patches of blocks that are not paper, each one
// 4-connected and wholly surrounded by paper. What is not paper and reaches
// the edge of the picture (most of a photo) is walked first, cheaply.
std::vector<Patch> holesOf(const BlockMap& map, std::vector<uint8_t> mask, std::vector<int>& labels)
{
    constexpr uint8_t kOpen = 0, kFromEdge = 2; // and 1: paper
    const int columns = map.columns, rows = map.rows;
    std::vector<int> stack;
    const auto reach = [&](int at) {
        if (mask[size_t(at)] != kOpen) return;
        mask[size_t(at)] = kFromEdge;
        stack.push_back(at);
    };
    for (int x = 0; x < columns; ++x)
        reach(x), reach((rows - 1) * columns + x);
    for (int y = 0; y < rows; ++y)
        reach(y * columns), reach(y * columns + columns - 1);
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int cx = at % columns, cy = at / columns;
        if (cx > 0) reach(at - 1);
        if (cx < columns - 1) reach(at + 1);
        if (cy > 0) reach(at - columns);
        if (cy < rows - 1) reach(at + columns);
    }
    // What is left open lies inside the paper, never on the edge: each of
    // its blocks has its four neighbours.
    labels.assign(map.blocks.size(), -1);
    std::vector<Patch> patches;
    for (int index = 0; index < int(mask.size()); ++index) {
        if (mask[size_t(index)] != kOpen || labels[size_t(index)] >= 0) continue;
        const int label = int(patches.size());
        Patch& patch = patches.emplace_back();
        labels[size_t(index)] = label;
        stack.push_back(index);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            patch.add(at % columns, at / columns, map.blocks[size_t(at)]);
            for (const int next : { at - 1, at + 1, at - columns, at + columns }) {
                if (labels[size_t(next)] >= 0 || mask[size_t(next)] != kOpen) continue;
                labels[size_t(next)] = label;
                stack.push_back(next);
            }
        }
    }
    return patches;
}

// The piece of paper that holds block `start`: its bounding box when it is a
// card, that is no more than `most` blocks and clear of the picture's edge;
// nothing for a wall or a sky.
std::optional<Patch> cardAround(const BlockMap& map, const std::vector<uint8_t>& paper, int start, int most)
{
    const int columns = map.columns;
    std::vector<uint8_t> seen(paper.size());
    std::vector<int> stack { start };
    seen[size_t(start)] = 1;
    Patch card;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int cx = at % columns, cy = at / columns;
        card.add(cx, cy, map.blocks[size_t(at)]);
        if (cx == 0 || cy == 0 || cx == columns - 1 || cy == map.rows - 1 || card.count > most) return std::nullopt;
        for (const int next : { at - 1, at + 1, at - columns, at + columns }) {
            if (seen[size_t(next)] || !paper[size_t(next)]) continue;
            seen[size_t(next)] = 1;
            stack.push_back(next);
        }
    }
    return card;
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
    // The paper around it: the blocks of a frame as wide as a quiet zone
    // that blur has eaten into.
    const int side = std::max(patch.width(), patch.height());
    const int margin = std::max(2, side / 12);
    // The quiet zone and the card's margin lie inside the picture.
    const int x0 = patch.left - margin, x1 = patch.right + margin;
    const int y0 = patch.top - margin, y1 = patch.bottom + margin;
    if (x0 < 0 || y0 < 0 || x1 >= map.columns || y1 >= map.rows) return false;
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
    // about 0.55 of it; where blur has run the quiet zone into the code,
    // 0.6 to 0.75. A picture in a frame on a wall is darker, a page of text
    // lighter. Small patches are where textures mimic it: a narrower band.
    const double darkness = patch.level / patch.count / paperLevel;
    if (darkness < 0.58 || darkness > (patch.count < 60 ? 0.7 : 0.8)) return false;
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
    return lightest - darkest <= 0.2;
}

// A whole card shot from far away: too small for plain paper around its
// code, it is a small square of busy blocks, brighter than the plain ground
// around it. Many small things look so: only a closer look tells.
bool looksLikeFarCard(const BlockMap& map, const Patch& patch, const std::vector<int>& labels, int label)
{
    const int side = std::max(patch.width(), patch.height());
    if (side > 16) return false;
    double ground = 0, busy = 0;
    int around = 0;
    const int x0 = std::max(0, patch.left - 2), x1 = std::min(map.columns - 1, patch.right + 2);
    const int y0 = std::max(0, patch.top - 2), y1 = std::min(map.rows - 1, patch.bottom + 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (labels[size_t(y) * size_t(map.columns) + size_t(x)] != label) ground += map.at(x, y).mean, ++around;
    for (int y = patch.top; y <= patch.bottom; ++y)
        for (int x = patch.left; x <= patch.right; ++x)
            if (labels[size_t(y) * size_t(map.columns) + size_t(x)] == label) busy += map.at(x, y).range;
    ground /= std::max(around, 1);
    busy /= patch.count;
    const double level = patch.level / patch.count;
    // Ink and paper side by side in every block: each spans most of the
    // range from black to the paper's level.
    return patch.count >= 16 && level >= 1.08 * ground + 5 && busy >= 100 && busy >= 0.55 * level;
}

// Far cards: small busy squares among plain blocks, however dark those are.
void findFarCards(const BlockMap& map, std::vector<CardSighting>& found)
{
    std::vector<int> labels;
    const std::vector<Patch> patches = holesOf(map, paperMask(map, 0), labels);
    for (size_t label = 0; label < patches.size(); ++label) {
        const Patch& patch = patches[label];
        if (patch.count < 9 || !isSquarish(patch)) continue;
        if (!looksLikeFarCard(map, patch, labels, int(label))) continue;
        found.push_back({ { patch.left * kBlock, patch.top * kBlock, patch.width() * kBlock, patch.height() * kBlock },
            CardSighting::Evidence::FarCard, false });
    }
}

// Card-shaped holes in the paper at one brightness threshold.
void findCards(const BlockMap& map, int threshold, std::vector<CardSighting>& found)
{
    std::vector<int> labels;
    const std::vector<uint8_t> paper = paperMask(map, threshold);
    const std::vector<Patch> patches = holesOf(map, paper, labels);
    // A code of 21 modules of 0.6 pixels is 3 blocks a side; one that fills
    // a quarter of the frame is no card shot from a step away.
    const int fewest = 9, most = int(map.blocks.size() / 4);
    for (size_t label = 0; label < patches.size(); ++label) {
        const Patch& patch = patches[label];
        if (patch.count < fewest || patch.count > most) continue;
        if (!isSquarish(patch)) continue;
        // The card: the paper just outside the patch, itself a bounded piece
        // of paper not much larger than its code (quiet zone, margin and the
        // printed name), not a wall or a sky that a dark spot lies on.
        const double codeBox = double(patch.width()) * patch.height();
        const std::optional<Patch> card
            = cardAround(map, paper, patch.firstY * map.columns + patch.firstX - 1, int(30 * codeBox));
        // Its quiet zone alone, even thinned by blur, covers a quarter of
        // the code's area,
        // and reaches well beyond it, as a quiet zone of 4 modules does.
        if (!card || card->count < patch.count / 4) continue;
        const double cardBox = double(card->width()) * card->height();
        if (cardBox < 1.5 * codeBox || cardBox > 30 * codeBox) continue;
        if (!looksLikeCode(map, patch, labels, int(label), threshold)) continue;
        std::vector<std::pair<int, int>> cells;
        for (int y = patch.top; y <= patch.bottom; ++y)
            for (int x = patch.left; x <= patch.right; ++x)
                if (labels[size_t(y) * size_t(map.columns) + size_t(x)] == int(label)) cells.push_back({ x, y });
        // Not quite a rectangle: a blurred code takes the printed name
        // under it in, and glare bites a corner off.
        if (rectangleFill(cells) < 0.72) continue;
        found.push_back({ { patch.left * kBlock, patch.top * kBlock, patch.width() * kBlock, patch.height() * kBlock },
            CardSighting::Evidence::Card, true });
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
    // The brightest 1 in 200: a few specular blocks do not set the scale,
    // and a card filling a hundredth of the frame does.
    int bright = 255;
    for (int seen = 0; bright > 0; --bright) {
        seen += histogram[size_t(bright)];
        if (seen * 200 >= flat) break;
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

bool isCardLike(const std::vector<CardSighting>& cards)
{
    return std::any_of(cards.begin(), cards.end(), [](const CardSighting& card) { return card.sure; });
}

std::vector<CardSighting> findCardLike(const GrayImage& overview, const std::vector<FinderPattern>& patterns)
{
    std::vector<CardSighting> found;
    const BlockMap map(overview);
    if (map.columns < 8 || map.rows < 8) return found;
    for (const int threshold : paperThresholds(map)) {
        findCards(map, threshold, found);
        if (isCardLike(found)) return found;
    }
    for (const FinderPair& pair : findFinderPairs(overview, patterns, 2))
        found.push_back({ around(pair), CardSighting::Evidence::TwoCorners, true });
    if (isCardLike(found)) return found;
    // One corner of a code alone, clear of the data and the paper around
    // it: a code half out of the frame or under a hand.
    for (const FinderPattern& finder : findFindersOnPaper(overview, patterns, 2)) {
        const double reach = 12 * finder.module;
        const int left = int(std::max(0.0, finder.x - reach)), top = int(std::max(0.0, finder.y - reach));
        found.push_back({ { left, top, int(finder.x + reach) - left, int(finder.y + reach) - top },
            CardSighting::Evidence::OneCorner, true });
    }
    if (isCardLike(found)) return found;
    findFarCards(map, found);
    return found;
}

} // namespace qrreader
