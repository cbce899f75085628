/*
 * Turns a loaded roster into the texts of its cards and proposes a caption for them. cardsOf fills
 * the caption's roster tokens from each key's row and falls back to the key when nothing useful
 * comes out. likelyCaption builds such a caption from the column headers through columnLike, which
 * passes over the key's own column.
 */
#include "RosterCards.h"

#include "rename/FormatTokens.h"
#include "rename/QrText.h"

#include <QRegularExpression>

#include <algorithm>

namespace RosterCards {

QList<CardText> cardsOf(const LoadedRoster& roster, const QString& caption)
{
    QList<CardText> cards;
    cards.reserve(roster.entries.size());
    const QStringList& columns = roster.fields->columns();
    const QStringList named = FormatTokens::argumentsOf(caption, FormatTokens::rosterField());
    for (const QString& key : roster.entries) {
        FormatTokens::Values values { key, {}, {} };
        if (const QStringList* row = roster.fields->rowOfKey(key)) {
            // A row shorter than the header gives empty text for the columns it lacks.
            for (qsizetype i = 0; i < columns.size(); ++i)
                values.fields.insert(columns[i], QrText::trimmed(row->value(i)));
        }
        // A row with none of the fields the caption names would print only
        // its separators.
        const bool anyField = std::any_of(named.cbegin(), named.cend(),
            [&](const QString& column) { return !values.fields.value(column).isEmpty(); });
        // With the caption "{roster:First} · {roster:Class}", a row that has only the class "6A"
        // prints "· 6A"; one with both empty, or a key without a row, prints the key.
        const QString printed = anyField ? FormatTokens::filled(caption, values).trimmed() : QString();
        cards.append({ key, printed.isEmpty() ? key : printed });
    }
    return cards;
}

// The first column, not the key's, whose header pattern finds.
static QString columnLike(const QStringList& columns, const QString& keyColumn, const QString& pattern)
{
    const QRegularExpression like(pattern, QRegularExpression::CaseInsensitiveOption);
    for (const QString& column : columns) {
        if (column != keyColumn && like.match(column).hasMatch()) return column;
    }
    return {};
}

QString likelyCaption(const QStringList& columns, const QString& keyColumn)
{
    const auto field = [](const QString& column) { return FormatTokens::textOf(FormatTokens::rosterField(), column); };
    QStringList names;
    const QString first = columnLike(columns, keyColumn, QStringLiteral("first|given|fore|vorname|pr\u00E9nom"));
    const QString last = columnLike(columns, keyColumn, QStringLiteral("last|sur|family|nach"));
    // One header can fit both patterns, as "First and last name" does; its token is then used
    // once.
    for (const QString& name : { first, last }) {
        if (!name.isEmpty() && !names.contains(field(name))) names.append(field(name));
    }
    if (names.isEmpty()) {
        // Tried only when neither a first nor a last name was found: "ID", "Full Name" and
        // "Class", with "ID" as the key, give the full name, then the class.
        const QString name = columnLike(columns, keyColumn, QStringLiteral("name"));
        if (!name.isEmpty()) names.append(field(name));
    }
    QString caption = names.join(u' ');
    const QString group = columnLike(columns, keyColumn, QStringLiteral("class|form|grade|group|homeroom|team|klasse"));
    // The class stays on one line with its dot: a wrapped card reads
    // "Zoë Müller" over "· 6A".
    if (!group.isEmpty()) caption += (caption.isEmpty() ? QString() : QStringLiteral(" \u00B7\u00A0")) + field(group);
    return caption;
}

} // namespace RosterCards
