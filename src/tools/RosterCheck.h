#pragma once

#include "files/UIFile.h"
#include "rename/RosterFields.h"

#include <QList>
#include <QString>
#include <QStringList>

// The value a run gave one photo, as the roster check sees it.
struct PhotoValue
{
    // Empty when the photo got no value.
    QString value;
    // The photo is a card: its own code gave the value.
    bool card = false;
};

// One roster entry or one code read, with what the run gave it.
struct RosterCount
{
    // As the roster writes it, without white space at both ends; a code not
    // on the roster as first read.
    QString text;
    // Photos named after it, the cards themselves not counted.
    qsizetype photos = 0;
    // Card photos that gave it.
    qsizetype cards = 0;
    bool operator==(const RosterCount&) const = default;
};

// How a run's values meet the roster: which entries got photos, which got
// none, and which codes read are not on it (a misread, a stranger, a typo on
// a card).
struct RosterCheck
{
    // Distinct entries on the roster.
    qsizetype entries = 0;
    // Entries with at least one photo besides their card.
    qsizetype withPhotos = 0;
    // Entries with no photo (a card alone included), in roster order.
    QList<RosterCount> missing;
    // Codes read that are not on the roster, in the order of the photos.
    QList<RosterCount> notOnRoster;
    // Entries with photos, in roster order.
    QList<RosterCount> found;
    bool operator==(const RosterCheck&) const = default;
};

namespace Roster {

// What two texts must share to match: the text without white space at both
// ends, in Unicode normalisation form C.
QString key(const QString& text);

// The roster without blank and repeated entries (by key): the first
// spelling of each, without white space at both ends.
QStringList distinct(const QStringList& entries);

// Meets the values of a run's photos, in list order, with the roster.
RosterCheck check(const QStringList& roster, const QList<PhotoValue>& photos);

// The values the last run gave the files, in list order, each as the key
// rule reads it (a code without that part as it is).
QList<PhotoValue> photoValuesOf(const QList<UIFile>& files, const CodeKeyRule& rule = {});

} // namespace Roster
