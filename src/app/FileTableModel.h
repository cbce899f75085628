#pragma once

#include "Icons.h"

#include "engine/RunFacts.h"
#include "state/RowRules.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

class UIFile;

// The loaded files as three columns: the check mark (or the mark of a file
// that failed), the name the file had when loaded (with the QR glyph when the
// photo is a card), and its new name or why it has none. It reads the
// engine's list in place and keeps no copy of it; the engine says which rows
// changed and when the list was replaced.
class FileTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { CheckColumn, OldNameColumn, NewNameColumn, ColumnCount };
    enum Role {
        // Why the file was left as it is, or that no run has come to it,
        // drawn after "unchanged".
        ReasonRole = Qt::UserRole + 1,
        // The row is the one the run has in hand.
        InHandRole,
    };

    explicit FileTableModel(const QList<UIFile>& files, QObject* parent = nullptr);
    // run: the current or last run over files, whose phase words the rows
    // it has not come to.
    FileTableModel(const QList<UIFile>& files, const RunFacts& run, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The list was replaced: a reset.
    void resetList();
    // These records changed in place: their rows change, nothing else.
    void changeRows(const QList<qsizetype>& rows);
    // Call after every state update, with the row the run has in hand (-1 for
    // none): the rows whose band or hand mark moved change.
    void refresh(qsizetype rowInHand = -1);

private:
    static const RunFacts& noRun();
    QVariant background(int row) const;
    void changeSpan(qsizetype first, qsizetype last);

    const QList<UIFile>& _files;
    const RunFacts& _run;
    // Whether the rows show the words of a stopped run.
    bool _stoppedShown = false;
    int _rowCount = 0;
    qsizetype _rowInHand = -1;
    // For each row, its group of rows named after one value (RowRules).
    QList<int> _groups;
    // The records changed since the groups were worked out.
    RowRules::RowSpan _changed;
    QIcon _pendingIcon;
    QIcon _renamedIcon;
    QIcon _failedIcon;
    QIcon _cardIcon;
};
