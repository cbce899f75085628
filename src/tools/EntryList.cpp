/*
 * Turns a list file into entries, one per line of plain text or one per row from a chosen CSV
 * column. read ties the steps together: readText fetches and decodes the bytes, then fromCsv or
 * fromText picks the entries. Errors travel back in a Result; read puts the path in front of those
 * from fromCsv, which therefore leaves it out. readColumns uses the same Result to carry column
 * names in place of entries.
 */
#include "EntryList.h"

#include "CsvText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace EntryList {

// Far more than any list of names; a larger file is not a list.
static constexpr qint64 largestList = 16 * 1024 * 1024;

static bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

static QString inFile(const QString& path, const QString& why)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
}

bool isCsv(const QString& path)
{
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)
        || path.endsWith(QStringLiteral(".tsv"), Qt::CaseInsensitive);
}

QStringList fromText(const QString& text)
{
    QStringList entries;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QString line = text.mid(start, end - start);
        // Blankness is tested on a trimmed copy; the entry itself keeps its spaces, so " Ann "
        // stays as written.
        if (!isBlank(line)) entries.append(line);
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
    return entries;
}

static qsizetype columnIndex(const QStringList& header, const QString& column)
{
    for (qsizetype i = 0; i < header.size(); ++i) {
        // Where two columns share a name, the first wins.
        if (header[i].trimmed() == column.trimmed()) return i;
    }
    return -1;
}

static QStringList headerOf(const CsvText::Parsed& parsed)
{
    QStringList columns;
    if (!parsed.ok() || parsed.records.isEmpty()) return columns;
    for (const QString& cell : parsed.records.first())
        columns.append(cell.trimmed());
    return columns;
}

QStringList csvColumns(const QString& text)
{
    return headerOf(CsvText::parse(text, CsvText::delimiterOf(text)));
}

Result fromCsv(const QString& text, const QString& column)
{
    const CsvText::Parsed parsed = CsvText::parse(text, CsvText::delimiterOf(text));
    if (!parsed.ok()) return { {}, QStringLiteral("not comma-separated values: %1").arg(parsed.error) };
    if (parsed.records.isEmpty()) return { {}, QStringLiteral("the file is empty") };
    const qsizetype index = columnIndex(parsed.records.first(), column);
    if (index < 0) {
        return { {},
            QStringLiteral("no column \u201C%1\u201D (the columns are %2)")
                .arg(column, headerOf(parsed).join(QStringLiteral(", "))) };
    }
    Result result;
    // Record 0 is the header. For a row too short to reach the column, value gives an empty
    // string, so the row is skipped as blank instead of being read out of bounds.
    for (qsizetype row = 1; row < parsed.records.size(); ++row) {
        const QString cell = parsed.records[row].value(index);
        if (!isBlank(cell)) result.entries.append(cell);
    }
    return result;
}

Result readText(const QString& path, QString& text)
{
    // A device may never end and a pipe may wait for ever: only a file of a
    // known size is read, and no more of it than a list can be.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return { {}, inFile(path, QStringLiteral("not a regular file")) };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return { {}, inFile(path, file.errorString()) };
    // Asks for one byte over the limit: a file of exactly 16 MiB passes, and a larger one shows
    // itself without being read whole.
    const QByteArray bytes = file.read(largestList + 1);
    if (file.error() != QFileDevice::NoError) return { {}, inFile(path, file.errorString()) };
    if (bytes.size() > largestList) return { {}, inFile(path, QStringLiteral("too large for a list")) };
    QStringDecoder decoder(QStringConverter::Utf8);
    // text is filled before the check, so after a failure callers have to go by the Result, not by
    // text.
    text = decoder.decode(bytes);
    if (decoder.hasError()) return { {}, inFile(path, QStringLiteral("not UTF-8 text")) };
    return {};
}

Result read(const QString& path, const QString& column)
{
    QString text;
    if (Result failed = readText(path, text); !failed.ok()) return failed;
    Result result;
    // A given column makes the file CSV whatever its extension. Without one the extension decides,
    // and a CSV file is refused with its columns listed to choose from.
    if (!column.isEmpty()) {
        result = fromCsv(text, column);
    } else if (isCsv(path)) {
        const QStringList columns = csvColumns(text);
        return { {},
            inFile(path,
                QStringLiteral("a CSV file needs a column (the columns are %1)")
                    .arg(columns.join(QStringLiteral(", ")))) };
    } else {
        result.entries = fromText(text);
    }
    if (!result.ok()) return { {}, inFile(path, result.error) };
    if (result.entries.isEmpty()) return { {}, inFile(path, QStringLiteral("no entries")) };
    return result;
}

// The first column with "name" anywhere in its title, else column 0; -1 when there are no columns.
// Id, First name, Last name gives 1.
qsizetype likelyColumn(const QStringList& columns)
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].contains(QStringLiteral("name"), Qt::CaseInsensitive)) return i;
    }
    return columns.isEmpty() ? -1 : 0;
}

// The whole text is parsed, so a quote left open far below the header fails this too. An empty
// file gives no columns and no error.
Result readColumns(const QString& path)
{
    QString text;
    if (Result failed = readText(path, text); !failed.ok()) return failed;
    const CsvText::Parsed parsed = CsvText::parse(text, CsvText::delimiterOf(text));
    if (!parsed.ok()) return { {}, inFile(path, QStringLiteral("not comma-separated values: %1").arg(parsed.error)) };
    return { headerOf(parsed), {} };
}

} // namespace EntryList
