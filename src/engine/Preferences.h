#pragma once

#include "rename/RosterFields.h"
#include "rename/ShootOptions.h"

#include <QSettings>
#include <QString>

#include <optional>

// Typed access to what is stored between starts: the rename format, the
// order of a shoot's photos and what becomes of its card photos, the last
// folder loaded, what the tools' dialogs were last given, and the run the
// start screen no longer offers to take back.
class Preferences
{
public:
    Preferences() = default;

    // Names the application and its maker, by which QSettings finds the
    // store: the window and the command line share one.
    static void nameTheStore();
    // The format until one is stored.
    static QString defaultFormat();

    // The stored format; std::nullopt when none is stored or the stored
    // value is not text. An empty text is a stored value.
    std::optional<QString> format() const;
    // Writes the format; QSettings flushes it to disk in the background.
    void setFormat(const QString& format);
    // The stored order and card photos; the defaults for what is not stored
    // or not understood. The clocks' offsets belong to one shoot and are not
    // stored.
    ShootOptions shootOptions() const;
    void setShootOptions(const ShootOptions& options);

    // A list a dialog was last given: its file, and for a CSV file the
    // column of its entries; empty when none was.
    struct StoredList
    {
        QString path;
        QString column;
        bool operator==(const StoredList&) const = default;
    };

    // The folder the photos were last loaded from, in this start or an
    // earlier one; empty before the first load.
    QString lastFolder() const;
    void setLastFolder(const QString& folder);
    // The roster last loaded, which Roster… offers again, and the part of a
    // code its keys are (the whole code when none is stored or the stored
    // one is not understood).
    StoredList rosterList() const;
    void setRosterList(const StoredList& list);
    CodeKeyRule rosterCodeRule() const;
    void setRosterCodeRule(const CodeKeyRule& rule);
    // What Cards… was last given: the list, the cards a page (0 when none is
    // stored) and the paper by its name ("A4", "Letter"; empty when none).
    StoredList cardList() const;
    void setCardList(const StoredList& list);
    int cardsPerPage() const;
    void setCardsPerPage(int perPage);
    QString cardPaper() const;
    void setCardPaper(const QString& paper);
    // The text the cards of a table printed; none when none is stored, and
    // empty for the text the code holds.
    std::optional<QString> cardCaption() const;
    void setCardCaption(const QString& caption);

    // The run whose line under the drop box the user dismissed (its number
    // and start); empty for none.
    QString dismissedRun() const;
    void setDismissedRun(const QString& id);

private:
    QSettings _settings;
};
