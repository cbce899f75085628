#pragma once

#include "CardSheetRequest.h"
#include "RosterTable.h"

#include <QList>
#include <QString>
#include <QStringList>

// Cards made from the roster, so that one list drives the cards, the names
// and the check: each card's code holds a row's key, and its print the
// row's fields the caption names.
namespace RosterCards {

// One card a key, in roster order: its code the key as the roster writes
// it, its print caption with the row's fields (as written, without white
// space at both ends) in place of its roster tokens. A card whose row has
// none of the fields the caption names prints its key.
QList<CardText> cardsOf(const LoadedRoster& roster, const QString& caption);

// What cards of a table with these columns most likely print: the first and
// last names, then the class, "{roster:First} {roster:Last} · {roster:Class}";
// empty when no column looks like one of them, so that the key is printed.
QString likelyCaption(const QStringList& columns, const QString& keyColumn);

} // namespace RosterCards
