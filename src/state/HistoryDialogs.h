#pragma once

#include "rename/RunHistory.h"

#include <QList>
#include <QString>

#include <functional>

// The seam between the runs kept and the platform's dialogs, so that tests
// answer without a real dialog. Every done is called once.
class HistoryDialogs
{
public:
    // What the user chose in the history: a run to take back or to show.
    struct Choice
    {
        enum class Action { None, Undo, Show };
        Action action = Action::None;
        QString run;
    };

    virtual ~HistoryDialogs() = default;

    // Lists runs (newest first: folder, date, photos, undone or not) and
    // lets the user take one back that Undo may take back, or show one.
    virtual void chooseRun(const QList<RunHistory::PastRun>& runs, std::function<void(const Choice&)> done) = 0;
    // Asks a question that Yes or No answers.
    virtual void ask(const QString& question, std::function<void(bool yes)> done) = 0;
};
