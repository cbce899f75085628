/*
 * Compares the values photos carry with the roster's entries by their match key, so spellings with
 * one key count as one. photoValuesOf turns files into values under a rule, and check tallies
 * these by value, merges the tallies by key, then sorts them into found, missing and notOnRoster.
 * distinct supplies the roster side, keeping the first spelling of each key.
 */
#include "RosterCheck.h"

#include "rename/QrText.h"
#include "rename/RosterFields.h"

#include <QHash>
#include <QSet>

namespace Roster {

QString key(const QString& text)
{
    return CodeKey::matchKey(text);
}

QStringList distinct(const QStringList& entries)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& entry : entries) {
        const QString entryKey = key(entry);
        if (entryKey.isEmpty() || seen.contains(entryKey)) continue;
        seen.insert(entryKey);
        kept.append(QrText::trimmed(entry));
    }
    return kept;
}

RosterCheck check(const QStringList& roster, const QList<PhotoValue>& photos)
{
    // A shoot has few values and many photos: each value's key is worked out
    // once, not once a photo.
    QHash<QString, RosterCount> byValue;
    // Kept beside the hash, which has no order, so that notOnRoster lists values as the photos
    // first showed them.
    QStringList valuesInOrder;
    for (const PhotoValue& photo : photos) {
        if (photo.value.isEmpty()) continue;
        auto found = byValue.find(photo.value);
        if (found == byValue.end()) {
            found = byValue.insert(photo.value, RosterCount { photo.value, 0, 0 });
            valuesInOrder.append(photo.value);
        }
        ++(photo.card ? found->cards : found->photos);
    }
    QHash<QString, RosterCount> byKey;
    QStringList keysInOrder;
    for (const QString& value : std::as_const(valuesInOrder)) {
        const RosterCount& count = byValue[value];
        const QString valueKey = key(value);
        auto found = byKey.find(valueKey);
        if (found == byKey.end()) {
            byKey.insert(valueKey, count);
            keysInOrder.append(valueKey);
            continue;
        }
        // Another spelling of a key already met: 2 photos under one and 1 under the other make 3,
        // shown with the first spelling.
        found->photos += count.photos;
        found->cards += count.cards;
    }

    RosterCheck result;
    QSet<QString> onRoster;
    for (const QString& entry : distinct(roster)) {
        const QString entryKey = key(entry);
        onRoster.insert(entryKey);
        // An entry no photo names gets zero counts here and lands in missing, as does one with
        // cards only.
        const RosterCount got = byKey.value(entryKey);
        const RosterCount count { entry, got.photos, got.cards };
        (count.photos > 0 ? result.found : result.missing).append(count);
    }
    result.entries = onRoster.size();
    result.withPhotos = result.found.size();
    for (const QString& valueKey : std::as_const(keysInOrder)) {
        if (!onRoster.contains(valueKey)) result.notOnRoster.append(byKey.value(valueKey));
    }
    return result;
}

QList<PhotoValue> photoValuesOf(const QList<UIFile>& files, const CodeKeyRule& rule)
{
    QList<PhotoValue> photos;
    photos.reserve(files.size());
    QString lastValue;
    QString lastKey;
    for (const UIFile& file : files) {
        // Values come in runs of one: each is keyed once.
        if (file.outcome.qr != lastValue) {
            lastValue = file.outcome.qr;
            const QString key = CodeKey::of(lastValue, rule);
            // A value the rule makes no key of is kept as it is, so that check can still count it
            // rather than skip it as empty.
            lastKey = key.isEmpty() ? lastValue : key;
        }
        photos.append({ lastKey, file.outcome.codeFound });
    }
    return photos;
}

} // namespace Roster
