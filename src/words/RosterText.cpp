/*
 * Words the figures of a RosterCheck or RosterCount, without counting anything itself.
 */
#include "RosterText.h"

namespace RosterText {

QString summaryPart(const RosterCheck& check)
{
    // The verb follows entries, not withPhotos: "1 of 16 on the roster have photos", but "0 of 1
    // on the roster has photos".
    return QStringLiteral("%1 of %2 on the roster %3 photos")
        .arg(check.withPhotos)
        .arg(check.entries)
        .arg(check.entries == 1 ? QStringLiteral("has") : QStringLiteral("have"));
}

QString countText(const RosterCount& count)
{
    // Photos outrank cards, so a card is mentioned just when no photo came with it.
    if (count.photos > 0)
        return count.photos == 1 ? QStringLiteral("1 photo") : QStringLiteral("%1 photos").arg(count.photos);
    if (count.cards > 0) return QStringLiteral("a card, no photos");
    return QStringLiteral("no photos");
}

QString missingTitle(const RosterCheck& check)
{
    return QStringLiteral("Without photos (%1)").arg(check.missing.size());
}

QString strangersTitle(const RosterCheck& check)
{
    return QStringLiteral("Not on the roster (%1)").arg(check.notOnRoster.size());
}

} // namespace RosterText
