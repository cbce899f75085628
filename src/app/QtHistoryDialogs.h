#pragma once

#include "state/HistoryDialogs.h"

#include <QPointer>

class QWidget;

// History… and Undo's question as window-modal dialogs, answered through
// signals, so the event loop keeps running while the user decides.
class QtHistoryDialogs : public HistoryDialogs
{
public:
    explicit QtHistoryDialogs(QWidget* window);

    void chooseRun(const QList<RunHistory::PastRun>& runs, std::function<void(const Choice&)> done) override;
    void ask(const QString& question, std::function<void(bool yes)> done) override;

private:
    QPointer<QWidget> _window;
};
