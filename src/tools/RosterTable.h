#pragma once

#include "rename/RosterFields.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A roster as the school keeps it: a table with a header row (CSV, its
// cells separated by commas, semicolons or tabs, whichever the header uses)
// or a plain list, one key a line. One column holds the keys the cards'
// codes carry; every other column is a field names can be made of. Cells
// are outside input: taken as written, and cleaned only where they become
// part of a name. Everything here may run on a worker thread.
struct RosterTable
{
    // The header's cells, trimmed; empty for a plain list.
    QStringList columns;
    // Each record after the header, its cells as written, as many as there
    // are columns (a short record is filled with empty cells); a plain
    // list's lines as rows of one cell.
    QList<QStringList> rows;
    // Each row's number as a spreadsheet shows it: the header is row 1.
    QList<qsizetype> rowNumbers;
    // The row where a quote opened that never closed, after which quotes
    // were read as text; 0 when none did.
    qsizetype quoteLeftOpen = 0;

    bool isList() const { return columns.isEmpty(); }
};

// What the user chose: the file, the column of its keys (none for a plain
// list) and which part of a code those keys are.
struct RosterChoice
{
    QString path;
    QString keyColumn {};
    CodeKeyRule rule {};
};

// A roster ready for the shoot: its keys for the check, its rows for the
// names, and what of the file was left out.
struct LoadedRoster
{
    QString path;
    QStringList columns;
    QString keyColumn;
    CodeKeyRule rule;
    // Each key once, as first written, without white space at both ends, in
    // roster order.
    QStringList entries;
    std::shared_ptr<const RosterFields> fields;
    // The rows left out, in one sentence; empty when none was.
    QString notice;
};

namespace RosterFile {

// Reads text as a table (a header row, then one row a record) or as a plain
// list. Nothing in it stops the read: a record with fewer cells than the
// header gets empty ones, one with more loses the rest, a quote that never
// closes turns the quotes after it into text.
RosterTable parse(const QString& text, bool table);

// Whether the file is read as a table: CSV or TSV by its extension, or any
// other text whose first line holds a tab.
bool isTable(const QString& path, const QString& text);

// The roster of table keyed by keyColumn (ignored for a plain list): rows
// with an empty key, or a key an earlier row has, are left out and named in
// notice; a row with nothing in it is no row.
LoadedRoster fromTable(const RosterTable& table, const RosterChoice& choice);

struct Result
{
    std::optional<LoadedRoster> roster;
    // Why there is none, in one sentence that names the file.
    QString error;
    bool ok() const { return roster.has_value(); }
};

// Reads the file (a regular file of at most 16 MB of UTF-8, as every list)
// and makes the roster of it: a table when isTable says so or a key column
// is named, else a plain list.
Result load(const RosterChoice& choice);

// The key column and code part that most of codes (the values a run read)
// are found in; without codes, or when none is found, the column whose
// header names an identifier ("ID", "Code", "Key", "Number"), else the
// first.
struct Guess
{
    qsizetype column = -1;
    CodeKeyRule rule {};
    // How many of the codes the guess finds on the roster.
    qsizetype matched = 0;
};
Guess likelyKey(const RosterTable& table, const QStringList& codes);

// The match keys of a column of table (the one column of a plain list: 0),
// without the empty one.
QSet<QString> keysOf(const RosterTable& table, qsizetype column);
// How many of codes stand for one of keys by rule.
qsizetype found(const QSet<QString>& keys, const QStringList& codes, const CodeKeyRule& rule);

} // namespace RosterFile
