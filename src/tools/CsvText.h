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
    bool ok() const { return error.isEmpty(); }
};

// Reads records: CRLF or LF ends a record outside quotes, quoted fields may
// hold commas, line breaks and doubled quotes. An empty last line is no
// record. Fails only on a quote left open.
Parsed parse(const QString& text);

} // namespace CsvText
