/*
 * Turns the text of a roster file into rows, makes a keyed roster of them, and guesses which
 * column and code part hold the keys. load runs the whole path: it reads the text, lets parse cut
 * it into a RosterTable, checks the key column and hands the table to fromTable. likelyKey works
 * on a parsed table beside that path and scores each column by the codes that keysOf and found
 * bring together. Keys and codes meet through CodeKey::matchKey, while the roster's entries keep
 * their spelling.
 */
#include "RosterTable.h"

#include "CsvText.h"
#include "EntryList.h"

#include "rename/QrText.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace RosterFile {

// The rows a notice names one by one; the rest it counts.
static constexpr qsizetype rowsNamed = 8;

// White space alone counts as nothing, and a row without cells is blank too, as all_of holds for
// an empty range.
static bool isBlank(const QStringList& cells)
{
    return std::all_of(cells.cbegin(), cells.cend(), [](const QString& cell) { return cell.trimmed().isEmpty(); });
}

RosterTable parse(const QString& text, bool table)
{
    RosterTable parsed;
    if (!table) {
        // A line of a plain list is one key, as written, whatever it holds.
        qsizetype number = 0;
        // number counts blank lines as well, so that a notice points at the line in the file: "a",
        // "", "b" gives rows 1 and 3.
        for (const QString& line : text.split(u'\n')) {
            ++number;
            // Splitting at the line feed leaves the carriage return of a Windows line end on the
            // entry.
            const QString entry = line.endsWith(u'\r') ? line.chopped(1) : line;
            if (entry.trimmed().isEmpty()) continue;
            parsed.rows.append({ entry });
            parsed.rowNumbers.append(number);
        }
        return parsed;
    }
    const CsvText::Parsed read = CsvText::parse(text, CsvText::delimiterOf(text), CsvText::OpenQuote::ReadAsText);
    parsed.quoteLeftOpen = read.quoteLeftOpen;
    // With no header the columns stay empty, so the result answers isList and load ends at "no
    // entries", not at a missing key column.
    if (read.records.isEmpty()) return parsed;
    for (const QString& cell : read.records.first())
        parsed.columns.append(cell.trimmed());
    // A header cell left empty still holds a column; it needs a name to be
    // chosen by.
    for (qsizetype i = 0; i < parsed.columns.size(); ++i) {
        // Counted from 1: the header "Name,,Class" gets "Column 2" in the middle. load also counts
        // on no name being empty.
        if (parsed.columns[i].isEmpty()) parsed.columns[i] = QStringLiteral("Column %1").arg(i + 1);
    }
    for (qsizetype record = 1; record < read.records.size(); ++record) {
        // Cutting and filling give every row exactly one cell for each column, so a column's index
        // holds in all rows.
        QStringList cells = read.records[record].mid(0, parsed.columns.size());
        while (cells.size() < parsed.columns.size())
            cells.append(QString());
        // Tested after the cut: a record whose only text lies past the last column is blank too.
        if (isBlank(cells)) continue;
        parsed.rows.append(cells);
        // record counts from 0 with the header at 0, so the first record after it is row 2. Blank
        // records are skipped but still counted.
        parsed.rowNumbers.append(record + 1);
    }
    return parsed;
}

bool isTable(const QString& path, const QString& text)
{
    if (EntryList::isCsv(path)) return true;
    // Only the first line decides; a tab further down leaves the text a plain list.
    return text.section(u'\n', 0, 0).contains(u'\t');
}

// "row 5 (no ID), row 9 (10234 again)", and how many more.
static QString leftOutText(const QStringList& named, qsizetype count)
{
    // named stops at rowsNamed entries while count is the full number: 11 rows left out show eight
    // and " and 3 more".
    QString text = named.mid(0, rowsNamed).join(QStringLiteral(", "));
    if (count > rowsNamed) text += QStringLiteral(" and %1 more").arg(count - rowsNamed);
    return text;
}

LoadedRoster fromTable(const RosterTable& table, const RosterChoice& choice)
{
    LoadedRoster roster;
    roster.path = choice.path;
    roster.columns = table.columns;
    roster.keyColumn = table.isList() ? QString() : choice.keyColumn;
    roster.rule = choice.rule;
    // -1 when a table lacks the chosen column; the loop below then takes no row and entries stays
    // empty. load refuses such a choice beforehand.
    const qsizetype keyIndex = table.isList() ? 0 : table.columns.indexOf(choice.keyColumn);
    const QString keyName = table.isList() ? QStringLiteral("key") : choice.keyColumn;

    // Serves twice: it tells which keys earlier rows took, and it becomes the rows of
    // RosterFields. A row may enter only after it passed both tests.
    QHash<QString, QStringList> rows;
    QStringList leftOut;
    qsizetype leftOutCount = 0;
    for (qsizetype i = 0; i < table.rows.size() && keyIndex >= 0; ++i) {
        const QStringList& cells = table.rows[i];
        const QString written = QrText::trimmed(cells.value(keyIndex));
        // Repeats are found by match key, not by spelling, so two spellings with one match key are
        // one entry: the first stays, the later is named in the notice as it is written there.
        const QString key = CodeKey::matchKey(written);
        QString why;
        if (key.isEmpty())
            why = QStringLiteral("no %1").arg(keyName);
        else if (rows.contains(key))
            why = QStringLiteral("%1 again").arg(written);
        if (!why.isEmpty()) {
            ++leftOutCount;
            if (leftOut.size() < rowsNamed)
                leftOut.append(QStringLiteral("row %1 (%2)").arg(table.rowNumbers.value(i)).arg(why));
            continue;
        }
        // A list has no columns to fill, but its key must still go in, or a later repeat would
        // pass.
        rows.insert(key, table.isList() ? QStringList() : cells);
        roster.entries.append(written);
    }
    QStringList notices;
    if (leftOutCount > 0) {
        notices.append(QStringLiteral("%1 %2 left out: %3")
                           .arg(leftOutCount)
                           .arg(leftOutCount == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
                           .arg(leftOutText(leftOut, leftOutCount)));
    }
    if (table.quoteLeftOpen > 0) {
        notices.append(QStringLiteral("a quote in row %1 never closes, so the quotes from there on are read as text")
                           .arg(table.quoteLeftOpen));
    }
    roster.notice = notices.join(QStringLiteral("; "));
    // Comes after the loop because it moves rows away; the key test must not be used past this
    // point.
    roster.fields = std::make_shared<const RosterFields>(
        table.isList() ? QStringList() : table.columns, std::move(rows), choice.rule);
    return roster;
}

static QString inFile(const QString& path, const QString& why)
{
    // One arg call fills both places at once, so a "%2" inside a path stays as it is.
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
}

Result load(const RosterChoice& choice)
{
    QString text;
    if (const EntryList::Result failed = EntryList::readText(choice.path, text); !failed.ok())
        return { std::nullopt, failed.error };
    // A key column named makes a table of any file, as a CSV roster in a
    // ".txt" is: the column is never dropped without a word.
    const RosterTable table = parse(text, !choice.keyColumn.isEmpty() || isTable(choice.path, text));
    // The name must match exactly, case included. parse leaves no column unnamed, so an empty
    // keyColumn never matches and gets the first of the two messages.
    if (!table.isList() && !table.columns.contains(choice.keyColumn)) {
        return { std::nullopt,
            inFile(choice.path,
                choice.keyColumn.isEmpty() ? QStringLiteral("a table needs its key column (the columns are %1)")
                                                 .arg(table.columns.join(QStringLiteral(", ")))
                                           : QStringLiteral("no column \u201C%1\u201D (the columns are %2)")
                                                 .arg(choice.keyColumn, table.columns.join(QStringLiteral(", ")))) };
    }
    LoadedRoster roster = fromTable(table, choice);
    if (roster.entries.isEmpty()) return { std::nullopt, inFile(choice.path, QStringLiteral("no entries")) };
    return { std::move(roster), {} };
}

// The names of the query parameters the codes carry, in order of first use.
static QStringList queryParameters(const QStringList& codes)
{
    QStringList names;
    for (const QString& code : codes) {
        const QUrl url(QrText::trimmed(code), QUrl::StrictMode);
        // A plain value such as "10234" is a valid relative URL, so the missing scheme is what
        // rules it out.
        if (!url.isValid() || url.scheme().isEmpty() || !url.hasQuery()) continue;
        for (const auto& [name, value] : QUrlQuery(url).queryItems()) {
            if (!names.contains(name)) names.append(name);
        }
    }
    return names;
}

static bool namesAnIdentifier(const QString& column)
{
    // Whole words only: "Student ID" and "Key" match, "Grid" does not. The second test, which
    // minds case, catches joined names such as "StudentID", where no word starts before the "ID".
    static const QRegularExpression identifier(
        QStringLiteral("\\b(id|code|key|number|no|nr|barcode)\\b"), QRegularExpression::CaseInsensitiveOption);
    return identifier.match(column).hasMatch() || column.endsWith(QStringLiteral("ID"));
}

QSet<QString> keysOf(const RosterTable& table, qsizetype column)
{
    QSet<QString> keys;
    for (const QStringList& row : table.rows)
        keys.insert(CodeKey::matchKey(row.value(column)));
    // Otherwise a code without a key would be found in any column that has an empty cell.
    keys.remove(QString());
    return keys;
}

qsizetype found(const QSet<QString>& keys, const QStringList& codes, const CodeKeyRule& rule)
{
    // Counts codes, not keys: two photos that read the same code count twice.
    return std::count_if(codes.cbegin(), codes.cend(),
        [&](const QString& code) { return keys.contains(CodeKey::matchKey(CodeKey::of(code, rule))); });
}

Guess likelyKey(const RosterTable& table, const QStringList& codes)
{
    Guess best;
    if (table.isList()) return { 0, {}, 0 };
    // The order settles ties, as a later pair must find more than the best so far: the whole code
    // goes before its parts, and a column before those to its right.
    QList<CodeKeyRule> rules { { CodeKeyRule::Part::Whole, {} }, { CodeKeyRule::Part::FirstPart, {} } };
    for (const QString& parameter : queryParameters(codes))
        rules.append({ CodeKeyRule::Part::QueryParameter, parameter });
    for (qsizetype column = 0; column < table.columns.size(); ++column) {
        const QSet<QString> keys = keysOf(table, column);
        for (const CodeKeyRule& rule : std::as_const(rules)) {
            const qsizetype matched = found(keys, codes, rule);
            // A rule that reads more than the whole code must find more.
            if (matched > best.matched) best = { column, rule, matched };
        }
    }
    if (best.matched > 0) return best;
    // Reached without codes, or when no column holds one of them; matched stays 0, which tells the
    // caller the guess rests on the header alone.
    for (qsizetype column = 0; column < table.columns.size(); ++column) {
        if (namesAnIdentifier(table.columns[column])) return { column, {}, 0 };
    }
    return { table.columns.isEmpty() ? -1 : 0, {}, 0 };
}

} // namespace RosterFile
