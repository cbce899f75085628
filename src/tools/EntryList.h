#pragma once

#include <QString>
#include <QStringList>

// A list of entries (pupils, tables, lots) as the user keeps it: plain text,
// one entry a line, or a CSV file with a header, one entry a row in a chosen
// column (comma, semicolon or tab separated). Both are UTF-8. Entries are outside input: they are taken exactly
// as written, only line ends removed; blank lines and empty cells are no
// entries. Everything here may run on a worker thread.
namespace EntryList {

struct Result
{
    QStringList entries;
    // Why the list could not be read, in one sentence that names the file;
    // empty when it could.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Whether the file is read as CSV (comma, semicolon or tab separated), by
// its extension.
bool isCsv(const QString& path);

// The whole file as UTF-8 text, a byte order mark skipped; error names the
// file when it cannot be read: not a regular file, larger than a list can
// be, not UTF-8.
Result readText(const QString& path, QString& text);

// The entries of plain text, one a line.
QStringList fromText(const QString& text);

// The entries in the column named column (its header cell, matched after
// trimming) of CSV text. error says why there are none: no such column, or
// the text is not CSV.
Result fromCsv(const QString& text, const QString& column);

// The header cells of CSV text, trimmed; empty when it has none.
QStringList csvColumns(const QString& text);

// Reads the file as UTF-8 (a byte order mark skipped) and takes its entries:
// CSV with column when the file is CSV, plain text otherwise. A CSV file
// needs a column.
Result read(const QString& path, const QString& column = {});

// The column a list of people most likely keeps its entries in: the first
// whose header holds "name" in any case, else the first; -1 for none.
qsizetype likelyColumn(const QStringList& columns);

// The header cells of a CSV file; error names the file when it cannot be read.
Result readColumns(const QString& path);

} // namespace EntryList
