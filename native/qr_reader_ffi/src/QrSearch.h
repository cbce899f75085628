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
    // When none was: where the picture seems to show a code all the same, in
    // its pixels, and whether one of them has a code's timing patterns.
    std::vector<Sighting> sightings;
    bool confirmed = false;

    bool found() const { return !text.empty(); }
};

// The default mode: the picture sharpened, with the harder finder-pattern
// scan; when that finds nothing, a copy reduced to a third.
SearchResult searchQrFast(GrayImage image);

// Maximize Accuracy: every pass that finds more codes than it costs.
SearchResult searchQrThorough(GrayImage image);

} // namespace qrreader
