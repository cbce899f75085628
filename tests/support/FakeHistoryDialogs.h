#pragma once

#include "state/HistoryDialogs.h"

#include <QStringList>

// History dialogs that answer at once with what the test put in, and note
// what they were shown and asked.
class FakeHistoryDialogs : public HistoryDialogs
{
public:
    Choice choice;
    bool answer = false;
    // The runs the history showed last, and every question asked.
    QList<RunHistory::PastRun> shown;
    QStringList questions;

    void chooseRun(const QList<RunHistory::PastRun>& runs, std::function<void(const Choice&)> done) override
    {
        shown = runs;
        done(choice);
    }
    void ask(const QString& question, std::function<void(bool yes)> done) override
    {
        questions.append(question);
        done(answer);
    }
};
