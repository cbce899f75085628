// Finding a QR code in a grayscale picture with zxing-cpp, QR codes only.
#pragma once

#include "FinderPatterns.h"
#include "GrayImage.h"

#include <string>
#include <vector>

namespace qrreader {

struct SearchResult
{
    std::string text; // the first code decoded; empty when none was
    // Where the picture holds more than one code: the other texts, each
    // differing from text and from one another, in the order found.
    std::vector<std::string> others;
    // When none was: where the picture shows a code all the same (finder and
    // timing patterns), in its pixels.
    std::vector<Sighting> sightings;
    // When none was: every finder pattern the search met, in the pixels of
    // the picture it was given.
    std::vector<FinderPattern> patterns;

    bool found() const { return !text.empty(); }
    bool seen() const { return !sightings.empty(); }
};

// The default mode: the picture sharpened, with the harder finder-pattern
// scan; when that finds nothing, a copy reduced to a third.
SearchResult searchQrFast(GrayImage image);

// Maximize Accuracy: every pass that finds more codes than it costs.
SearchResult searchQrThorough(GrayImage image);

} // namespace qrreader
