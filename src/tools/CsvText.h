#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as RFC 4180 writes it, both ways.
namespace CsvText {

// One field: quoted when it holds a comma, a double quote, CR or LF, with
// its quotes doubled; as it is otherwise.
QString field(const QString& value);

// One record: the fields joined with commas, ended by CRLF.
QString record(const QStringList& values);

// A value that a spreadsheet would take as a formula (it starts with = + -
// @, a tab or a CR) gets a leading apostrophe, which spreadsheets show as
// text; any other value stays as it is.
QString defused(const QString& value);

struct Parsed
{
    QList<QStringList> records;
    // Why the text is not comma-separated values; empty when it is.
    QString error;
    // The record (from 1) where a quote opened that never closed, when the
    // rest was read with its quotes as text; 0 when none was.
    qsizetype quoteLeftOpen = 0;
    bool ok() const { return error.isEmpty(); }
};

// What a quote that never closes makes of the text.
enum class OpenQuote {
    // The text is no CSV.
    Fails,
    // From the record where it opened on, quotes are text: one stray quote
    // costs that record's shape, not the file.
    ReadAsText,
};

// Reads records: CRLF or LF ends a record outside quotes, quoted fields may
// hold the delimiter, line breaks and doubled quotes. An empty last line is
// no record. Fails only on a quote left open, unless told otherwise.
Parsed parse(const QString& text, QChar delimiter = u',', OpenQuote openQuote = OpenQuote::Fails);

// The delimiter the first record of text uses: comma, semicolon or tab,
// whichever it holds most of outside quotes; a comma when it holds none.
QChar delimiterOf(const QString& text);

} // namespace CsvText
