// Whether a picture in which no code was read shows a card all the same: a
// photographer's QR card shot too blurred, too small, half out of the frame,
// under glare or a thumb. A cheap look at the picture the first look already
// has, so that the photos after such a card are not named after the card
// before it.
//
// Two kinds of evidence, either enough:
//   - a card: a bright, flat region (the paper and the quiet zone) that wholly
//     surrounds a square-ish patch about half as dark as the paper, evenly
//     so (a QR code's modules are about half dark, however blurred);
//   - a symbol's edge: two finder patterns of one size, with the alternating
//     timing pattern between them, where the third is cut off or covered.
#pragma once

#include "FinderPatterns.h"
#include "GrayImage.h"
#include "ImageDecoder.h"

#include <optional>
#include <vector>

namespace qrreader {

struct CardSighting
{
    // Where the card's code probably is, in the picture's pixels.
    Window box;
    // What tells it, for the reason a read gives.
    enum class Evidence { Card, TwoCorners, OneCorner, FarCard } evidence = Evidence::Card;
    // False for a place that only a look at full resolution can tell from
    // a speck of the scene: a card from far away.
    bool sure = true;
};

// True when one of the places is surely card-like.
bool isCardLike(const std::vector<CardSighting>& cards);

// The card-like places of the picture, the most telling first: the sure ones
// when there are any, else those worth a closer look (at most a few).
// Meant for the overview (a long side of about 1500 pixels): the pieces of a
// card it looks for are a few pixels wide there. `patterns`: the finder
// patterns of the overview, as the search met them.
std::vector<CardSighting> findCardLike(const GrayImage& overview, const std::vector<FinderPattern>& patterns);

} // namespace qrreader
