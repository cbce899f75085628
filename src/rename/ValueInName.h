#pragma once

#include <QString>

// Whether a photo's name already holds the value it would be named after, so
// that a second run over renamed photos, or a photo the user named by hand,
// keeps its name. Text only: the disk is never asked.
namespace ValueInName {

// Whether name (a base name, extension included) holds value as a word of
// its own: bounded by the ends of the name or by a character that is neither
// letter nor digit, in any script. What the camera gave the photo does not
// count: its extension, and its file number with the capitals, digits, "_"
// and "-" written before it (IMG_0012, DSCF0012, IMG-20240501-WA0012), so
// that a card "12" or "IMG" labels IMG_0012.jpg. Case counts; both are
// compared in Unicode's composed form (NFC).
bool holds(const QString& name, const QString& value);

} // namespace ValueInName
