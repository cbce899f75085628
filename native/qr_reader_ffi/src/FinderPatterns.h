// Where a picture shows a QR code that zxing-cpp could not decode. zxing-cpp
// 1.4 reports nothing about a QR symbol whose decoding failed (its
// returnErrors hint does not reach the QR reader), so the reader looks for
// the code's own landmarks itself: three finder patterns (a dark square in a
// light ring in a dark ring, 1:1:3:1:1 across) at three corners of a square,
// and between them the timing patterns, rows of alternating modules.
#pragma once

#include "GrayImage.h"
#include "ImageDecoder.h"

#include <vector>

namespace qrreader {

struct FinderPattern
{
    double x = 0; // the centre, in pixels
    double y = 0;
    double module = 0; // the module width seen across it, in pixels
    int hits = 0; // rows that crossed it
};

// Three finder patterns placed as a QR code places them: `corner` at the
// right angle, `right` and `down` along its two sides.
struct Sighting
{
    FinderPattern corner;
    FinderPattern right;
    FinderPattern down;

    double module() const { return (corner.module + right.module + down.module) / 3; }
};

// Every finder pattern of the picture, in the order found.
std::vector<FinderPattern> findFinderPatterns(const GrayImage& image);

// The most telling sightings among the picture's finder patterns, best
// first, at most `most`.
std::vector<Sighting> findSightings(std::vector<FinderPattern> patterns, size_t most);

// The box around the symbol of a sighting and `margin` modules around it
// (the quiet zone is 4), in the pixels of a picture `scale` times larger.
Window symbolBox(const Sighting& sighting, double margin, double scale = 1);

// True when the timing patterns between the finder patterns alternate as a
// QR code's do: the check that tells a code from three look-alikes.
bool hasTimingPatterns(const GrayImage& image, const Sighting& sighting);

// Among the picture's finder patterns, two of one size, along one side of a QR symbol, with the
// timing pattern between them: what is left of a symbol whose third corner is
// out of the frame, covered or washed out. At most `most`, best first.
struct FinderPair
{
    FinderPattern first;
    FinderPattern second;
};
std::vector<FinderPair> findFinderPairs(const GrayImage& image, std::vector<FinderPattern> patterns, size_t most);

// Finder patterns that stand at the corner of a printed code: around half of
// them, at the distance of the quiet zone, the light of the paper, and data
// on the rest. At most `most`, the most crossed first.
std::vector<FinderPattern> findFindersOnPaper(const GrayImage& image, std::vector<FinderPattern> patterns, size_t most);

} // namespace qrreader
