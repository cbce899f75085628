#pragma once

#include "state/HistoryDialogs.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

// History…: the runs kept, newest first (folder, date, photos, whether it is
// taken back), with Undo for one that can be taken back now and Show for its
// list.
class HistoryDialog : public QDialog
{
    Q_OBJECT
public:
    HistoryDialog(const QList<RunHistory::PastRun>& runs, QWidget* parent = nullptr);

    // What the user chose; no action when the dialog was closed.
    HistoryDialogs::Choice choice() const { return _choice; }

private:
    void choose(HistoryDialogs::Choice::Action action);
    void followSelection();

    const QList<RunHistory::PastRun> _runs;
    QTableWidget* _table;
    QPushButton* _undo;
    QPushButton* _show;
    HistoryDialogs::Choice _choice;
};
