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

Parsed parse(const QString& text)
{
    Parsed parsed;
    QStringList current;
    QString value;
    bool inQuotes = false;
    // Whether the record in hand has begun, so that an empty line between
    // records still counts as a record of one empty field.
    bool begun = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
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
        if (c == u'"') {
            inQuotes = true;
            begun = true;
        } else if (c == u',') {
            current.append(value);
            value.clear();
            begun = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
            current.append(value);
            parsed.records.append(current);
            current.clear();
            value.clear();
            begun = false;
        } else {
            value += c;
            begun = true;
        }
    }
    if (inQuotes) return { {}, QStringLiteral("a quoted field is never closed") };
    if (begun) {
        current.append(value);
        parsed.records.append(current);
    }
    return parsed;
}

} // namespace CsvText
