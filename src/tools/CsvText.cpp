/*
 * Writes values as comma-separated records and reads such text back, one character at a time with
 * a flag for being inside quotes. parse drives the reading: a first pass takes quotes as syntax,
 * and when one never closes, either the parse fails or a second pass reads again with quotes from
 * that record on as plain text. startOfRecord and delimiterOf track quotes the same way, so a
 * change to that rule has to reach all three.
 */
#include "CsvText.h"

namespace CsvText {

QString field(const QString& value)
{
    const bool quoted = value.contains(u',') || value.contains(u'"') || value.contains(u'\r') || value.contains(u'\n');
    if (!quoted) return value;
    QString doubled = value;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString record(const QStringList& values)
{
    QStringList fields;
    fields.reserve(values.size());
    for (const QString& value : values)
        fields.append(field(value));
    return fields.join(u',') + QStringLiteral("\r\n");
}

QString defused(const QString& value)
{
    if (value.isEmpty()) return value;
    switch (value.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return u'\'' + value;
    default:
        return value;
    }
}

// Reads records from start on; quotes are text from quotesAsTextFrom on.
// Returns where a quote opened that never closed, or -1.
static qsizetype readRecords(
    const QString& text, QChar delimiter, qsizetype quotesAsTextFrom, QList<QStringList>& records)
{
    QStringList current;
    QString value;
    bool inQuotes = false;
    qsizetype quoteOpened = -1;
    // Whether the record in hand has begun, so that an empty line between
    // records still counts as a record of one empty field.
    bool begun = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            // Inside quotes a delimiter or line break is plain text. Only a quote needs a look
            // ahead: two in a row stand for one, a lone one closes.
            if (c != u'"') {
                value += c;
            } else if (i + 1 < size && text[i + 1] == u'"') {
                value += c;
                ++i;
            } else {
                inQuotes = false;
            }
            continue;
        }
        // A quote opens a quoted stretch anywhere in a field, not just at its start: ab"c,d" is
        // the one field abc,d.
        if (c == u'"' && i < quotesAsTextFrom) {
            inQuotes = true;
            // The index of the record in hand, since records holds only finished ones.
            quoteOpened = records.size();
            begun = true;
        } else if (c == delimiter) {
            current.append(value);
            value.clear();
            begun = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
            current.append(value);
            records.append(current);
            current.clear();
            value.clear();
            begun = false;
        } else {
            value += c;
            begun = true;
        }
    }
    if (inQuotes) return quoteOpened;
    // Text that ends in a line break leaves begun false, so no extra record follows; "a," without
    // one still gives a and an empty field.
    if (begun) {
        current.append(value);
        records.append(current);
    }
    return -1;
}

// Where record number record (from 0) starts in text, as readRecords splits
// it: after as many line breaks outside quotes.
static qsizetype startOfRecord(const QString& text, qsizetype record)
{
    qsizetype at = 0;
    bool inQuotes = false;
    qsizetype seen = 0;
    for (; at < text.size() && seen < record; ++at) {
        const QChar c = text[at];
        // A doubled quote flips the flag twice and so leaves it as it was, which matches
        // readRecords.
        if (c == u'"') inQuotes = !inQuotes;
        if (inQuotes || (c != u'\n' && c != u'\r')) continue;
        if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
        ++seen;
    }
    return at;
}

Parsed parse(const QString& text, QChar delimiter, OpenQuote openQuote)
{
    Parsed parsed;
    const qsizetype opened = readRecords(text, delimiter, text.size(), parsed.records);
    if (opened < 0) return parsed;
    if (openQuote == OpenQuote::Fails) return { {}, QStringLiteral("a quoted field is never closed"), 0 };
    // The second pass appends, so the records finished by the first have to go.
    parsed.records.clear();
    readRecords(text, delimiter, startOfRecord(text, opened), parsed.records);
    parsed.quoteLeftOpen = opened + 1;
    return parsed;
}

QChar delimiterOf(const QString& text)
{
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    qsizetype tabs = 0;
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == u'"') inQuotes = !inQuotes;
        if (inQuotes) continue;
        if (c == u'\n' || c == u'\r') break;
        commas += c == u',';
        semicolons += c == u';';
        tabs += c == u'\t';
    }
    // On a tie the comma wins over both, and the tab over the semicolon: 2 tabs, 2 semicolons and
    // 1 comma give the tab; 1 comma and 1 semicolon give the comma.
    if (tabs > commas && tabs >= semicolons) return u'\t';
    if (semicolons > commas) return u';';
    return u',';
}

} // namespace CsvText
