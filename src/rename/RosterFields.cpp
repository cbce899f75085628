/*
 * Finds the roster row a decoded code stands for and turns its cells into text for file names. The
 * rule first picks the part of the code that is the key, then matchKey brings it to the form the
 * rows are stored under; rowOfKey takes a key as given and skips the first step. Cells are found
 * by their column's position, so each row must keep the order of the columns.
 */
#include "RosterFields.h"

#include "QrText.h"

#include <QUrl>
#include <QUrlQuery>

namespace CodeKey {

static QString queryValue(const QString& code, const QString& parameter)
{
    const QUrl url(code, QUrl::StrictMode);
    // A bare "10234" parses as a valid relative URL, so the missing scheme is what tells it from a
    // link.
    if (!url.isValid() || url.scheme().isEmpty() || !url.hasQuery()) return code;
    const QUrlQuery query(url);
    // The exact spelling goes first: for "id", "?ID=1&id=2" gives 2, where the loop below would
    // stop at 1.
    if (query.hasQueryItem(parameter)) return query.queryItemValue(parameter, QUrl::FullyDecoded);
    // Platforms differ in the case they write a parameter in; one that
    // differs only in case is the same parameter.
    const QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    for (const auto& [name, value] : items) {
        if (name.compare(parameter, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

QString of(const QString& code, const CodeKeyRule& rule)
{
    switch (rule.part) {
    case CodeKeyRule::Part::Whole:
        break;
    case CodeKeyRule::Part::FirstPart:
        return QrText::trimmed(code.section(u'|', 0, 0));
    case CodeKeyRule::Part::QueryParameter:
        return QrText::trimmed(queryValue(QrText::trimmed(code), rule.parameter));
    }
    return QrText::trimmed(code);
}

QString matchKey(const QString& text)
{
    return QrText::trimmed(text).normalized(QString::NormalizationForm_C);
}

} // namespace CodeKey

RosterFields::RosterFields(QStringList columns, QHash<QString, QStringList> rows, CodeKeyRule rule)
    : _columns(std::move(columns)), _rows(std::move(rows)), _rule(std::move(rule))
{
}

QString RosterFields::keyOf(const QString& code) const
{
    return CodeKey::matchKey(CodeKey::of(code, _rule));
}

const QStringList* RosterFields::rowOf(const QString& code) const
{
    return rowOfKey(CodeKey::of(code, _rule));
}

const QStringList* RosterFields::rowOfKey(const QString& key) const
{
    const QString matched = CodeKey::matchKey(key);
    if (matched.isEmpty()) return nullptr;
    const auto found = _rows.constFind(matched);
    return found == _rows.cend() ? nullptr : &*found;
}

QString RosterFields::cell(const QStringList& row, const QString& column) const
{
    // An unknown column has index -1, and value() answers that, or a row too short, with an empty
    // string.
    return row.value(_columns.indexOf(column));
}

QHash<QString, QString> RosterFields::fieldsOf(
    const QStringList& row, const QStringList& columns, QString* emptyColumn) const
{
    QHash<QString, QString> fields;
    for (const QString& column : columns) {
        const QString field = QrText::trimmed(cell(row, column));
        if (field.isEmpty()) {
            // Written only on this path, so a caller that tests emptyColumn afterwards must pass
            // it in empty.
            if (emptyColumn) *emptyColumn = column;
            return {};
        }
        fields.insert(column, QrText::cleaned(field));
    }
    return fields;
}
