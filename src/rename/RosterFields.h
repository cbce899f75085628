#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Which part of a decoded code the roster's keys are. Cards printed by a
// school's platform often carry more than the pupil's key: "10234|Anna
// Smith", or a link "https://school.example/p?id=10234".
struct CodeKeyRule
{
    enum class Part {
        // The whole code.
        Whole,
        // The text before the first "|"; the whole code when it has none.
        FirstPart,
        // The value of the query parameter named parameter; the whole code
        // when it is no URL with a query at all.
        QueryParameter,
    };

    Part part = Part::Whole;
    QString parameter {};
    bool operator==(const CodeKeyRule&) const = default;
};

namespace CodeKey {

// The key that code stands for by rule, without white space at both ends;
// empty when a URL lacks the parameter.
QString of(const QString& code, const CodeKeyRule& rule);

// What a key and a code's key must share to match: the text without white
// space at both ends, in Unicode normalisation form C.
QString matchKey(const QString& text);

} // namespace CodeKey

// The roster as the name rule sees it: each key's row, cell by column. Read
// once when the roster is loaded, then shared by every run that names photos
// after it.
class RosterFields
{
public:
    RosterFields() = default;
    // rows: each row's cells in the order of columns, by the match key of
    // its key; one row a key.
    RosterFields(QStringList columns, QHash<QString, QStringList> rows, CodeKeyRule rule);

    const QStringList& columns() const { return _columns; }
    bool hasColumn(const QString& column) const { return _columns.contains(column); }
    const CodeKeyRule& rule() const { return _rule; }
    qsizetype size() const { return _rows.size(); }

    // The match key of the roster row code stands for, by the rule.
    QString keyOf(const QString& code) const;
    // That row's cells, in the order of columns; null when the roster has none.
    const QStringList* rowOf(const QString& code) const;
    // The row of a key as the roster writes it, whatever the rule.
    const QStringList* rowOfKey(const QString& key) const;
    // One cell of a row, as the roster writes it; empty when there is none.
    QString cell(const QStringList& row, const QString& column) const;
    // The cells of row that columns name, as names may hold them: each
    // without white space at both ends and cleaned as a value is, so that it
    // stays one name. None when one of them is empty, which emptyColumn then
    // names: a name with a gap where the pupil's name should be would be
    // worse than none.
    QHash<QString, QString> fieldsOf(
        const QStringList& row, const QStringList& columns, QString* emptyColumn = nullptr) const;

private:
    QStringList _columns;
    QHash<QString, QStringList> _rows;
    CodeKeyRule _rule;
};
