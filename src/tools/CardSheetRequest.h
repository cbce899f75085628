#pragma once

#include <QString>
#include <QStringList>

#include <optional>

enum class Paper { A4, Letter };

// A list as the user chose it: the file, and for a CSV file the column that
// holds the entries (empty for plain text).
struct ListChoice
{
    QString path;
    QString column;
};

// One card: what its code holds, and what is printed beneath it.
struct CardText
{
    QString code;
    QString caption;
};

// One sheet of QR cards to make: the list, how to lay it out, where to save
// the PDF. An empty outPath means the user cancelled.
struct CardSheetRequest
{
    ListChoice list;
    int perPage = 4;
    Paper paper = Paper::A4;
    QString outPath;
    // Whether a file already at outPath may be replaced: the save dialog
    // asked, or the command line was given --force.
    bool replace = false;
    // The photos loaded in the window: the sheet never goes over one.
    QStringList photos {};
    // For a roster: the list is read as one, keyed by list.column; each
    // card's code holds a row's key and its print this text with the row's
    // fields filled in ("{roster:First} {roster:Last} \u00B7 {roster:Class}").
    // Empty: the code's text is printed, for a list and a roster alike.
    QString caption {};
};

struct CardSheetResult
{
    int cards = 0;
    int pages = 0;
    // Why no sheet was written, in one sentence that names the file; empty
    // when it was.
    QString error;
    // What the user should know of a sheet that was written; empty when
    // there is nothing.
    QString warning;
    bool ok() const { return error.isEmpty(); }
};

namespace CardSheetOptions {

// The layouts offered: cards a page.
inline constexpr int perPageChoices[] = { 1, 2, 4, 8 };

bool isPerPage(int perPage);
QString paperName(Paper paper);
// "A4" or "Letter", in any case.
std::optional<Paper> paperNamed(const QString& name);

// A written sheet in words: "24 cards on 3 pages (A4, 8 a page): PATH".
QString describe(const CardSheetResult& result, const CardSheetRequest& request);

} // namespace CardSheetOptions
