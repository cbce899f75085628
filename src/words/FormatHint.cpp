/*
 * Judges a rename format before a run and puts the findings into words, and builds the example
 * name shown for it. check gathers the findings from the text; of, refusal, unknownTokensWarning
 * and example each call it anew and use the part they need. Unknown tokens only warn, while the
 * findings behind renamesNothing also make refusal speak and leave example empty. rosterCard finds
 * a key and fields that a caller can pass on to example.
 */
#include "FormatHint.h"

#include "rename/FormatTokens.h"
#include "rename/NewPathRule.h"
#include "rename/QrText.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace FormatHint {

// Edits (insert, delete, replace a character) that turn a into b.
static qsizetype editDistance(const QString& a, const QString& b)
{
    QList<qsizetype> row(b.size() + 1);
    // One row of the edit table is kept. It starts as the cost of building the first j characters
    // of b from nothing: 0, 1, 2 and so on.
    std::iota(row.begin(), row.end(), 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Holds the cell for i - 1 and j - 1, which the single row has already overwritten when
        // the inner loop needs it.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[j];
            // The cheapest of deleting from a, inserting from b, and replacing, which is free for
            // equal characters. "rooster" to "roster" costs 1, the deleted "o".
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Expects typed with a brace at each end, as check collects it, since both ends are cut off
// unseen. It also counts on the token table holding at least one token.
QString closestToken(const QString& typed)
{
    // "{name}" or "{name:argument}": the name is matched, the argument kept
    // where the closest token takes it ("{rooster:Class}" is "{roster:Class}").
    const QString inner = typed.mid(1, typed.size() - 2);
    // The first colon splits, so an argument may hold further ones. Only the name is put in lower
    // case: "{QR}" is compared as "qr", while an argument such as "Class" keeps its case.
    const qsizetype colon = inner.indexOf(u':');
    const QString name = (colon < 0 ? inner : inner.left(colon)).toLower();
    const QString argument = colon < 0 ? QString() : inner.mid(colon + 1);
    const QList<FormatTokens::Token>& tokens = FormatTokens::all();
    // The first of equally close ones: the table's order is the buttons'.
    const auto closest = std::min_element(
        tokens.cbegin(), tokens.cend(), [&](const FormatTokens::Token& a, const FormatTokens::Token& b) {
            return editDistance(name, a.name) < editDistance(name, b.name);
        });
    // Where the closest token takes no argument, or not this one, its plain text is offered and
    // the argument dropped.
    if (colon >= 0 && closest->takes && closest->takes(argument)) return FormatTokens::textOf(*closest, argument);
    return closest->text;
}

Check check(const QString& format, PlatformName::Platform platform)
{
    Check found;
    // The run's own test: a token filled from the value, as written, case
    // and all.
    found.hasValue = FormatTokens::namesByValue(format);
    found.exit = FolderFormat::exitOf(format, platform);
    // Only the text the user typed: the tokens stand for values, and a QR
    // value with such a character is cleaned before it becomes a name.
    found.refusedCharacter = PlatformName::refusedCharacter(FormatTokens::withoutTokens(format), platform);
    // A brace is known where a token of the table, with an argument it
    // takes, spans it: "{roster:Class}", "{seq:3}".
    static const QRegularExpression braces(QStringLiteral("\\{[^{}]*\\}"));
    const QList<FormatTokens::Occurrence> tokens = FormatTokens::occurrences(format);
    // The pattern finds innermost pairs only: in "{a{b}" it sees "{b}". A brace without its
    // partner is passed over.
    for (const QRegularExpressionMatch& match : braces.globalMatch(format)) {
        const QString typed = match.captured();
        // Compared by position, not by text: a match is known when it lies wholly within one
        // token's span.
        const bool known = std::any_of(tokens.cbegin(), tokens.cend(), [&](const FormatTokens::Occurrence& token) {
            return token.start <= match.capturedStart() && match.capturedEnd() <= token.start + token.size;
        });
        if (!known && !found.unknownTokens.contains(typed)) found.unknownTokens.append(typed);
    }
    return found;
}

static QString unknownTokenSentences(const Check& found)
{
    QStringList sentences;
    for (const QString& typed : found.unknownTokens) {
        sentences.append(QStringLiteral("%1 is no token: a run writes it as typed. Did you mean %2?")
                             .arg(typed, closestToken(typed)));
    }
    return sentences.join(u' ');
}

QString of(const QString& format, PlatformName::Platform platform)
{
    const Check found = check(format, platform);
    QStringList hints;
    const FormatTokens::Token& value = FormatTokens::value();
    if (!found.hasValue) {
        hints.append(QStringLiteral("No %1 in the format: a run will rename no file. Press %2 to add it.")
                         .arg(value.text, value.label));
    }
    // The findings add up: a format with no value token that also starts at a root gets both
    // sentences, where refusal names just the first.
    switch (found.exit) {
    case FolderFormat::Exit::None:
        break;
    case FolderFormat::Exit::Root:
        hints.append(QStringLiteral("A format may make folders inside the photos' folder, not start at a root: files "
                                    "would stay unchanged."));
        break;
    case FolderFormat::Exit::Parent:
        hints.append(QStringLiteral("A format may make folders inside the photos' folder, not step out with \"..\": "
                                    "files would stay unchanged."));
        break;
    }
    if (found.refusedCharacter) {
        hints.append(QStringLiteral("%1 cannot stand in a file name here: files would stay unchanged.")
                         .arg(PlatformName::shown(*found.refusedCharacter)));
    }
    if (!found.unknownTokens.isEmpty()) hints.append(unknownTokenSentences(found));
    return hints.join(u' ');
}

QString refusal(const QString& format, PlatformName::Platform platform)
{
    const Check found = check(format, platform);
    if (!found.renamesNothing()) return {};
    // The branches follow the tests in renamesNothing. As one of them held, the last branch can
    // only mean a refused character, so the optional is set there. A new test in renamesNothing
    // needs its own branch before the last one.
    QString why;
    if (!found.hasValue)
        why = QStringLiteral("it has no %1, so it would rename no file").arg(FormatTokens::value().text);
    else if (found.exit == FolderFormat::Exit::Root)
        why = QStringLiteral("it starts at a root; a format may make folders inside the photos' folder only");
    else if (found.exit == FolderFormat::Exit::Parent)
        why = QStringLiteral("it steps out with \"..\"; a format may make folders inside the photos' folder only");
    else
        why = QStringLiteral("%1 cannot stand in a file name here").arg(PlatformName::shown(*found.refusedCharacter));
    // Both places are filled by one arg call, so a "%2" typed in the format is shown as typed.
    return QStringLiteral("the format \u201C%1\u201D is refused: %2").arg(format, why);
}

QString unknownTokensWarning(const QString& format)
{
    // The platform may stay at its default, as unknown tokens do not depend on it.
    const Check found = check(format);
    if (found.unknownTokens.isEmpty()) return {};
    return QStringLiteral("the format \u201C%1\u201D: %2").arg(format, unknownTokenSentences(found));
}

QString sampleValue()
{
    return QStringLiteral("Anna Berg");
}

QString sampleFileName()
{
    return QStringLiteral("IMG_0042.JPG");
}

std::optional<RosterCard> rosterCard(const QString& format, const RosterFields& roster, const QStringList& keys)
{
    const QStringList columns = FormatTokens::argumentsOf(format, FormatTokens::rosterField());
    if (columns.isEmpty()) return std::nullopt;
    // Tested once ahead of the keys, since a column the roster lacks can be filled by no row.
    if (!std::all_of(columns.cbegin(), columns.cend(), [&](const QString& column) { return roster.hasColumn(column); }))
        return std::nullopt;
    for (const QString& key : keys) {
        const QStringList* row = roster.rowOfKey(key);
        if (!row) continue;
        QString emptyColumn;
        // fieldsOf reports a column without content through emptyColumn; such a row is passed over
        // for the next key.
        QHash<QString, QString> fields = roster.fieldsOf(*row, columns, &emptyColumn);
        if (emptyColumn.isEmpty()) return RosterCard { key, std::move(fields) };
    }
    return std::nullopt;
}

QString example(const QString& format, const UIFile& file, const QString& value, const QHash<QString, QString>& fields)
{
    // Judged for the current platform, the default of check.
    if (check(format).renamesNothing()) return {};
    // As a run, a roster field without its cell names no file.
    const QStringList columns = FormatTokens::argumentsOf(format, FormatTokens::rosterField());
    // With fields left at its empty default, a format that names a roster column therefore gives
    // no example.
    if (std::any_of(columns.cbegin(), columns.cend(), [&](const QString& column) { return !fields.contains(column); }))
        return {};
    // The value is cleaned for the name only; the sentence below shows it as it was passed in.
    const QString name = NewName(format, QrText::cleaned(value), file, fields).nameInFolder();
    if (name.isEmpty()) return {};
    return QStringLiteral("For a card reading \u201C%1\u201D: %2 \u2192 %3").arg(value, file.name, name);
}

} // namespace FormatHint
