#pragma once

#include <QList>
#include <QString>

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
};

struct Token
{
    // As the user types it, braces included.
    QString text;
    // The label of its button.
    QString label;
    // What it stands for, in a few words.
    QString description;
    QString (*fill)(const Values& values);
};

// In the order the name rule fills them, which is the order of the buttons.
const QList<Token>& all();

// The token of the code's value: a format without it names no file.
const Token& value();

// format with every token filled, in table order, each step working on the
// text of the one before.
QString filled(const QString& format, const Values& values);

// format without its tokens: the text the user typed around them.
QString withoutTokens(const QString& format);

} // namespace FormatTokens
