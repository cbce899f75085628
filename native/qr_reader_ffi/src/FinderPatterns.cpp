#include "FinderPatterns.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qrreader {

namespace {
// Dark and light as zxing-cpp's hybrid binarizer tells them: a threshold for
// each 8 x 8 block from the black points of the 5 x 5 blocks around it, where
// a block of little contrast takes its black point from its neighbours. Only
// the thresholds are kept, a 64th of the picture: a row is compared with them
// when it is scanned, and a pixel when a column is checked.
class DarkMap
{
public:
    explicit DarkMap(const GrayImage& image)
        : _image(image)
        , _columns((image.width + kBlock - 1) / kBlock)
        , _rows((image.height + kBlock - 1) / kBlock)
        , _levels(size_t(_columns) * size_t(_rows))
        , _rowLevels(size_t(image.width))
    {
        const size_t width = size_t(image.width);
        std::vector<int> blackPoints(_levels.size());
        auto at = [&](int bx, int by) -> int& { return blackPoints[size_t(by) * size_t(_columns) + size_t(bx)]; };
        // Column by column first, over the rows of a block, so the loops vectorise.
        std::vector<uint16_t> sums(width);
        std::vector<uint8_t> lows(width), highs(width);
        for (int by = 0; by < _rows; ++by) {
            const int top = by * kBlock, bottom = std::min(image.height, top + kBlock);
            std::fill(sums.begin(), sums.end(), uint16_t(0));
            std::fill(lows.begin(), lows.end(), uint8_t(255));
            std::fill(highs.begin(), highs.end(), uint8_t(0));
            for (int y = top; y < bottom; ++y) {
                const uint8_t* row = image.row(y);
                for (size_t x = 0; x < width; ++x) {
                    sums[x] = uint16_t(sums[x] + row[x]);
                    lows[x] = std::min(lows[x], row[x]);
                    highs[x] = std::max(highs[x], row[x]);
                }
            }
            for (int bx = 0; bx < _columns; ++bx) {
                const size_t left = size_t(bx) * kBlock, right = std::min(width, left + kBlock);
                int sum = 0, low = 255, high = 0;
                for (size_t x = left; x < right; ++x)
                    sum += sums[x], low = std::min<int>(low, lows[x]), high = std::max<int>(high, highs[x]);
                int black = sum / std::max(int(right - left) * (bottom - top), 1);
                if (high - low <= kMinContrast) {
                    black = low / 2;
                    if (bx > 0 && by > 0) {
                        const int neighbours = (at(bx, by - 1) + 2 * at(bx - 1, by) + at(bx - 1, by - 1)) / 4;
                        if (low < neighbours) black = neighbours;
                    }
                }
                at(bx, by) = black;
            }
        }
        for (int by = 0; by < _rows; ++by) {
            for (int bx = 0; bx < _columns; ++bx) {
                int sum = 0;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        sum += at(std::clamp(bx + dx, 0, _columns - 1), std::clamp(by + dy, 0, _rows - 1));
                _levels[size_t(by) * size_t(_columns) + size_t(bx)] = uint8_t(sum / 25);
            }
        }
    }

    int width() const { return _image.width; }
    int height() const { return _image.height; }

    // Row y as 1 (dark) and 0 (light), in `dark` (width bytes).
    void row(int y, uint8_t* dark)
    {
        const size_t width = size_t(_image.width);
        // The levels of the row's blocks, spread over its pixels once for
        // the eight rows of a block.
        if (y / kBlock != _rowLevelsBlock) {
            _rowLevelsBlock = y / kBlock;
            const uint8_t* levels = &_levels[size_t(_rowLevelsBlock) * size_t(_columns)];
            for (size_t x = 0; x < width; ++x)
                _rowLevels[x] = levels[x / kBlock];
        }
        const uint8_t* pixels = _image.row(y);
        for (size_t x = 0; x < width; ++x)
            dark[x] = pixels[x] <= _rowLevels[x];
    }

    bool dark(int x, int y) const
    {
        return _image.row(y)[x] <= _levels[size_t(y / kBlock) * size_t(_columns) + size_t(x / kBlock)];
    }

private:
    static constexpr int kBlock = 8;
    static constexpr int kMinContrast = 24;

    const GrayImage& _image;
    int _columns;
    int _rows;
    std::vector<uint8_t> _levels; // per block
    std::vector<uint8_t> _rowLevels; // per pixel of the rows being scanned
    int _rowLevelsBlock = -1; // the block row they are of
};

using Runs = std::array<int, 5>;

// Dark, light, dark, light, dark in the proportions 1:1:3:1:1, within half a
// module each way: |run - k total / 7| < k total / 14, in whole numbers.
bool isFinderCross(const Runs& runs)
{
    const int total = runs[0] + runs[1] + runs[2] + runs[3] + runs[4];
    if (total < 7) return false;
    auto fits = [total](int run, int k) { return std::abs(14 * run - 2 * k * total) < k * total; };
    return fits(runs[0], 1) && fits(runs[1], 1) && fits(runs[2], 3) && fits(runs[3], 1) && fits(runs[4], 1);
}

// True when the same pattern runs down the column through (x, y), a pixel of
// the centre square; its centre row and its height then come back.
bool crossCheckColumn(const DarkMap& map, int x, int y, int across, double& centreY, int& height)
{
    const int reach = across * 2; // tilt can stretch it, not more
    auto run = [&](int from, int step, bool dark, int most) {
        int length = 0;
        for (int yy = from; yy >= 0 && yy < map.height() && length <= most; yy += step, ++length)
            if (map.dark(x, yy) != dark) break;
        return length;
    };
    const int centreUp = run(y, -1, true, reach);
    const int centreDown = run(y + 1, 1, true, reach);
    const int top = y - centreUp + 1;
    const int bottom = y + centreDown + 1; // one past the centre square
    const int lightUp = run(top - 1, -1, false, reach);
    const int darkUp = run(top - 1 - lightUp, -1, true, reach);
    const int lightDown = run(bottom, 1, false, reach);
    const int darkDown = run(bottom + lightDown, 1, true, reach);
    const Runs runs = { darkUp, lightUp, centreUp + centreDown, lightDown, darkDown };
    if (!isFinderCross(runs)) return false;
    height = darkUp + lightUp + centreUp + centreDown + lightDown + darkDown;
    if (height * 2 < across || height > across * 2) return false;
    centreY = (top + bottom) / 2.0;
    return true;
}

// Crossings of the same pattern on nearby rows are one pattern. A pattern
// goes on crossing rows below where it was first crossed, so only the
// patterns of the last rows can take a new crossing: those are looked at, and
// a texture of thousands of look-alikes costs no more than a few.
void addCrossing(std::vector<FinderPattern>& patterns, size_t& open, const FinderPattern& found)
{
    while (open < patterns.size() && patterns[open].y + 4 * patterns[open].module < found.y)
        ++open;
    for (size_t i = open; i < patterns.size(); ++i) {
        FinderPattern& p = patterns[i];
        const bool near = std::abs(p.x - found.x) < 2 * p.module && std::abs(p.y - found.y) < 2 * p.module;
        if (near && found.module < 1.5 * p.module && p.module < 1.5 * found.module) {
            const double n = p.hits;
            p.x = (p.x * n + found.x) / (n + 1);
            p.y = (p.y * n + found.y) / (n + 1);
            p.module = (p.module * n + found.module) / (n + 1);
            ++p.hits;
            return;
        }
    }
    patterns.push_back(found);
}

std::vector<FinderPattern> scanPatterns(const GrayImage& image)
{
    DarkMap map(image);
    std::vector<FinderPattern> patterns;
    size_t open = 0; // the first pattern that rows to come may still cross
    std::vector<uint8_t> darkRow(size_t(image.width));
    // Every row: the centre square of the smallest pattern worth finding
    // (modules of 1.3 px) is four rows high, and two of them must see it.
    for (int y = 0; y < image.height; ++y) {
        map.row(y, darkRow.data());
        const uint8_t* const row = darkRow.data();
        const uint8_t* const end = row + map.width();
        const uint8_t* at = std::find(row, end, uint8_t(1)); // the first dark pixel
        Runs runs {};
        int count = 0; // runs seen, alternately dark and light, the first dark
        while (at < end) {
            const uint8_t* const start = at;
            at = std::find(at, end, uint8_t(*at ^ 1));
            // The last five runs, the newest last.
            runs = { runs[1], runs[2], runs[3], runs[4], int(at - start) };
            ++count;
            // A dark run just ended (dark runs are the odd-numbered ones).
            if (count < 5 || count % 2 == 0 || !isFinderCross(runs)) continue;
            const int across = runs[0] + runs[1] + runs[2] + runs[3] + runs[4];
            const int centreX = int(at - row) - runs[4] - runs[3] - (runs[2] + 1) / 2;
            double centreY = 0;
            int height = 0;
            if (crossCheckColumn(map, centreX, y, across, centreY, height))
                addCrossing(patterns, open, { double(centreX) + 0.5, centreY, (across + height) / 14.0, 1 });
        }
    }
    // The centre square of a real pattern is three modules high, and even
    // under blur a good part of the rows through it see the pattern: one
    // crossed by fewer rows is more likely a speck of texture.
    std::erase_if(patterns, [](const FinderPattern& p) { return p.hits < std::max(2.0, p.module / 2); });
    return patterns;
}

double distance(const FinderPattern& a, const FinderPattern& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Three patterns as a QR code places them, or nothing.
std::optional<Sighting> asSymbol(const FinderPattern& a, const FinderPattern& b, const FinderPattern& c)
{
    const double smallest = std::min({ a.module, b.module, c.module });
    const double largest = std::max({ a.module, b.module, c.module });
    if (largest > 1.5 * smallest) return std::nullopt;
    // The corner is the one opposite the longest side.
    const double ab = distance(a, b), bc = distance(b, c), ca = distance(c, a);
    Sighting s = bc >= ab && bc >= ca ? Sighting { a, b, c } : ca >= ab ? Sighting { b, c, a } : Sighting { c, a, b };
    const double legRight = distance(s.corner, s.right), legDown = distance(s.corner, s.down);
    // Tilt foreshortens one side: up to about half the other.
    if (std::min(legRight, legDown) < 0.5 * std::max(legRight, legDown)) return std::nullopt;
    const double cosine
        = ((s.right.x - s.corner.x) * (s.down.x - s.corner.x) + (s.right.y - s.corner.y) * (s.down.y - s.corner.y))
        / (legRight * legDown);
    if (std::abs(cosine) > 0.5) return std::nullopt;
    // Finder centres are 14 (version 1) to 170 (version 40) modules apart.
    const double modules = (legRight + legDown) / 2 / s.module();
    if (modules < 9 || modules > 185) return std::nullopt;
    return s;
}

double bilinear(const GrayImage& image, double x, double y)
{
    x = std::clamp(x - 0.5, 0.0, image.width - 1.001);
    y = std::clamp(y - 0.5, 0.0, image.height - 1.001);
    const int x0 = int(x), y0 = int(y);
    const double fx = x - x0, fy = y - y0;
    const uint8_t* r0 = image.row(y0);
    const uint8_t* r1 = image.row(std::min(y0 + 1, image.height - 1));
    const int x1 = std::min(x0 + 1, image.width - 1);
    return (r0[x0] * (1 - fx) + r0[x1] * fx) * (1 - fy) + (r1[x0] * (1 - fx) + r1[x1] * fx) * fy;
}

// The share of timing modules that alternate as they should, for a symbol
// of `size` modules a side.
double timingAgreement(const GrayImage& image, const Sighting& s, int size)
{
    // Module steps along the two sides; the corner centre is module (3, 3).
    const double pitch = size - 7;
    const double ux = (s.right.x - s.corner.x) / pitch, uy = (s.right.y - s.corner.y) / pitch;
    const double vx = (s.down.x - s.corner.x) / pitch, vy = (s.down.y - s.corner.y) / pitch;
    std::vector<double> samples;
    std::vector<bool> expected;
    for (int t = 8; t <= size - 9; ++t) {
        for (const bool alongRight : { true, false }) {
            const double i = alongRight ? t - 3 : 3, j = alongRight ? 3 : t - 3;
            samples.push_back(bilinear(image, s.corner.x + i * ux + j * vx, s.corner.y + i * uy + j * vy));
            expected.push_back(t % 2 == 0); // dark on even modules
        }
    }
    double mean = 0;
    for (double v : samples)
        mean += v;
    mean /= double(samples.size());
    int agree = 0;
    for (size_t k = 0; k < samples.size(); ++k)
        agree += (samples[k] < mean) == expected[k];
    return double(agree) / double(samples.size());
}
// The share of the timing modules along the side from finder `from` to
// finder `to` that alternate as they should, the timing row lying on the
// `side` (+1 or -1) of the line between their centres, for a symbol of
// `size` modules a side. Also false where the samples show no contrast.
double sideAgreement(const GrayImage& image, const FinderPattern& from, const FinderPattern& to, int side, int size)
{
    const double pitch = size - 7;
    const double ux = (to.x - from.x) / pitch, uy = (to.y - from.y) / pitch;
    // A module across, on the chosen side: the timing row is 3 modules off
    // the line through the centres.
    const double vx = -uy * side, vy = ux * side;
    std::vector<double> samples;
    std::vector<bool> expected;
    for (int t = 8; t <= size - 9; ++t) {
        samples.push_back(bilinear(image, from.x + (t - 3) * ux + 3 * vx, from.y + (t - 3) * uy + 3 * vy));
        expected.push_back(t % 2 == 0);
    }
    if (samples.size() < 5) return 0;
    double dark = 0, light = 0;
    int darkCount = 0;
    for (size_t k = 0; k < samples.size(); ++k)
        expected[k] ? (dark += samples[k], ++darkCount) : light += samples[k];
    dark /= darkCount, light /= double(samples.size() - size_t(darkCount));
    // Noise alternates by chance; a printed timing row differs plainly.
    constexpr double kMinContrast = 30;
    if (light - dark < kMinContrast) return 0;
    const double mean = (dark + light) / 2;
    int agree = 0;
    for (size_t k = 0; k < samples.size(); ++k)
        agree += (samples[k] < mean) == expected[k];
    return double(agree) / double(samples.size());
}

// Pairs of patterns closer than the largest symbol worth a pair, of one size.
std::optional<FinderPair> asPair(const FinderPattern& a, const FinderPattern& b)
{
    if (std::max(a.module, b.module) > 1.3 * std::min(a.module, b.module)) return std::nullopt;
    const double module = (a.module + b.module) / 2;
    const double modules = distance(a, b) / module;
    // Finder centres are 14 modules apart in a version 1 symbol; cards hold
    // short texts, version 10 at most here (50 modules).
    if (modules < 12.5 || modules > 52) return std::nullopt;
    return FinderPair { a, b };
}
} // namespace

std::vector<FinderPattern> findFinderPatterns(const GrayImage& image)
{
    return scanPatterns(image);
}

std::vector<Sighting> findSightings(std::vector<FinderPattern> patterns, size_t most)
{
    // A busy texture can give many: the most crossed ones are the likeliest.
    constexpr size_t kMostPatterns = 40;
    std::sort(patterns.begin(), patterns.end(), [](const auto& a, const auto& b) { return a.hits > b.hits; });
    if (patterns.size() > kMostPatterns) patterns.resize(kMostPatterns);

    std::vector<std::pair<int, Sighting>> found; // hits, sighting
    for (size_t i = 0; i < patterns.size(); ++i)
        for (size_t j = i + 1; j < patterns.size(); ++j)
            for (size_t k = j + 1; k < patterns.size(); ++k)
                if (const std::optional<Sighting> s = asSymbol(patterns[i], patterns[j], patterns[k]))
                    found.emplace_back(patterns[i].hits + patterns[j].hits + patterns[k].hits, *s);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    // Each pattern belongs to one symbol at most.
    std::vector<Sighting> sightings;
    auto used = [&](const FinderPattern& p) {
        for (const Sighting& s : sightings)
            for (const FinderPattern* q : { &s.corner, &s.right, &s.down })
                if (q->x == p.x && q->y == p.y) return true;
        return false;
    };
    for (const auto& [hits, s] : found) {
        if (sightings.size() >= most) break;
        if (!used(s.corner) && !used(s.right) && !used(s.down)) sightings.push_back(s);
    }
    return sightings;
}

Window symbolBox(const Sighting& s, double margin, double scale)
{
    // The fourth corner completes the square; finder centres lie 3.5
    // modules inside the symbol's edge.
    const double fourthX = s.right.x + s.down.x - s.corner.x, fourthY = s.right.y + s.down.y - s.corner.y;
    const double pad = (3.5 + margin) * s.module() * std::sqrt(2.0);
    const double left = std::min({ s.corner.x, s.right.x, s.down.x, fourthX }) - pad;
    const double right = std::max({ s.corner.x, s.right.x, s.down.x, fourthX }) + pad;
    const double top = std::min({ s.corner.y, s.right.y, s.down.y, fourthY }) - pad;
    const double bottom = std::max({ s.corner.y, s.right.y, s.down.y, fourthY }) + pad;
    const int x0 = int(std::floor(std::max(0.0, left) * scale)), y0 = int(std::floor(std::max(0.0, top) * scale));
    return { x0, y0, int(std::ceil(right * scale)) - x0, int(std::ceil(bottom * scale)) - y0 };
}

bool hasTimingPatterns(const GrayImage& image, const Sighting& s)
{
    // The symbol's size from the distance between the finder centres, which
    // tilt and blur can put a version off: the best fit of three.
    const double modules = (distance(s.corner, s.right) + distance(s.corner, s.down)) / 2 / s.module() + 7;
    const int estimate = int(std::lround((modules - 17) / 4)) * 4 + 17;
    double best = 0;
    for (int size = estimate - 4; size <= estimate + 4; size += 4)
        if (size >= 21 && size <= 177) best = std::max(best, timingAgreement(image, s, size));
    constexpr double kMinAgreement = 0.8;
    return best >= kMinAgreement;
}

std::vector<FinderPair> findFinderPairs(const GrayImage& image, std::vector<FinderPattern> patterns, size_t most)
{
    constexpr size_t kMostPatterns = 30;
    std::sort(patterns.begin(), patterns.end(), [](const auto& a, const auto& b) { return a.hits > b.hits; });
    if (patterns.size() > kMostPatterns) patterns.resize(kMostPatterns);
    std::vector<FinderPair> pairs;
    for (size_t i = 0; i < patterns.size() && pairs.size() < most; ++i) {
        for (size_t j = i + 1; j < patterns.size() && pairs.size() < most; ++j) {
            const std::optional<FinderPair> pair = asPair(patterns[i], patterns[j]);
            if (!pair) continue;
            const double modules
                = distance(pair->first, pair->second) / ((pair->first.module + pair->second.module) / 2) + 7;
            const int estimate = int(std::lround((modules - 17) / 4)) * 4 + 17;
            double best = 0;
            for (int size = estimate - 4; size <= estimate + 4; size += 4)
                for (const int side : { 1, -1 })
                    if (size >= 21) best = std::max(best, sideAgreement(image, pair->first, pair->second, side, size));
            // Stricter than for three patterns: two are found in textures
            // more often.
            constexpr double kMinAgreement = 0.85;
            if (best >= kMinAgreement) pairs.push_back(*pair);
        }
    }
    return pairs;
}

} // namespace qrreader

namespace qrreader {

std::vector<FinderPattern> findFindersOnPaper(const GrayImage& image, std::vector<FinderPattern> patterns, size_t most)
{
    std::sort(patterns.begin(), patterns.end(), [](const auto& a, const auto& b) { return a.hits > b.hits; });
    std::vector<FinderPattern> found;
    constexpr double kPi = 3.14159265358979;
    for (const FinderPattern& p : patterns) {
        if (found.size() >= most) break;
        // Well enough resolved to tell its rings, and crossed by most rows of its centre.
        if (p.module < 1.5 || p.hits < std::max(4.0, 1.8 * p.module)) continue;
        const double dark = bilinear(image, p.x, p.y);
        std::array<double, 8> ring {};
        for (size_t k = 0; k < ring.size(); ++k)
            ring[k] = bilinear(
                image, p.x + 2 * p.module * std::cos(k * kPi / 4), p.y + 2 * p.module * std::sin(k * kPi / 4));
        std::sort(ring.begin(), ring.end());
        const double light = ring[4];
        if (light - dark < 60) continue;
        // Outside the separator: the quiet zone on the symbol's two outer
        // sides (half the circle), the data on the others.
        constexpr int kSamples = 32;
        std::array<bool, kSamples> paper {};
        int papers = 0;
        for (int k = 0; k < kSamples; ++k) {
            const double a = k * 2 * kPi / kSamples;
            const double v = bilinear(image, p.x + 5.5 * p.module * std::cos(a), p.y + 5.5 * p.module * std::sin(a));
            paper[size_t(k)] = v >= dark + 0.8 * (light - dark);
            papers += paper[size_t(k)];
        }
        int longest = 0;
        for (int start = 0; start < kSamples; ++start) {
            int run = 0;
            while (run < kSamples && paper[size_t((start + run) % kSamples)])
                ++run;
            longest = std::max(longest, run);
        }
        if (longest >= 10 && kSamples - papers >= 6) found.push_back(p);
    }
    return found;
}

} // namespace qrreader
