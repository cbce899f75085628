#pragma once

#include "tools/RosterCheck.h"

#include <QString>

// The roster check in words, for the summary line, the roster panel and the
// command line alike.
namespace RosterText {

// "14 of 16 on the roster have photos".
QString summaryPart(const RosterCheck& check);

// What one entry or code got: "3 photos", "1 photo", "a card, no photos", "no photos".
QString countText(const RosterCount& count);

// "Without photos (2)": the heading of the entries with none.
QString missingTitle(const RosterCheck& check);
// "Not on the roster (1)": the heading of the codes read that are not on it.
QString strangersTitle(const RosterCheck& check);

} // namespace RosterText
