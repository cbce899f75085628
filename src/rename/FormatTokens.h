#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The tokens of the rename format, one row each: the name rule fills them,
// the format hint looks past them, the window makes a button of each and the
// command line lists them. A new token is one row here with the code that
// fills it.
namespace FormatTokens {

// What a token may be filled from, for one file.
struct Values
{
    // The QR value as it may stand in a name.
    QString qr;
    // The file's base name without its extension.
    QString stem;
    // The last run of digits in stem, as written.
    QString fileNumberText;
    // The cells of the value's roster row, by column, each as it may stand
    // in a name; empty without a roster row.
    QHash<QString, QString> fields {};
    // The number that sets the file apart from the others given one name.
    int sequence = 1;
};

struct Token
{
    // What stands between the braces, before any argument: "qr", "roster".
    QString name;
    // As the user types it, braces included; for a token with an argument,
    // as the help shows it: "{roster:COLUMN}".
    QString text;
    // The label of its button.
    QString label;
    // What it stands for, in a few words.
    QString description;
    // Fills one occurrence; argument is what follows the colon, empty for
    // none.
    QString (*fill)(const Values& values, const QString& argument) = nullptr;
    // Which arguments make "{name:argument}" this token; null for a token
    // that takes none. A token that takes one may also stand without it
    // when takes accepts the empty argument.
    bool (*takes)(const QString& argument) = nullptr;
    // Filled from the code's value: a format needs one such token to name
    // any file after the code.
    bool fromValue = false;
};

// One token as it stands in a format.
struct Occurrence
{
    const Token* token = nullptr;
    QString argument;
    qsizetype start = 0;
    qsizetype size = 0;
};

// In the order the name rule fills them, which is the order of the buttons.
const QList<Token>& all();

// The token of the code's value: "{qr}".
const Token& value();
// A column of the value's row on the roster: "{roster:Class}".
const Token& rosterField();
// The number among the files given one name: "{seq}", "{seq:3}".
const Token& sequence();

// How token stands in a format with argument: "{qr}", "{roster:Class}".
QString textOf(const Token& token, const QString& argument = {});

// The tokens of format, left to right.
QList<Occurrence> occurrences(const QString& format);

// Whether format holds token, with any argument it takes.
bool holds(const QString& format, const Token& token);
// The arguments token stands with in format, in order, each once.
QStringList argumentsOf(const QString& format, const Token& token);
// Whether format holds a token filled from the code's value, without which
// a run names no file.
bool namesByValue(const QString& format);

// format with every token filled, in table order, each step working on the
// text of the one before.
QString filled(const QString& format, const Values& values);

// format without its tokens: the text the user typed around them.
QString withoutTokens(const QString& format);

} // namespace FormatTokens
