#pragma once

#include "Icons.h"

#include <QAbstractTableModel>
#include <QIcon>

class UIFile;

// The loaded files as three columns: the check mark (or the mark of a file
// left as it was for a reason), the name the file had when loaded, and its new
// name. It reads the
// state's list in place and keeps no copy of it.
class FileTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { CheckColumn, OldNameColumn, NewNameColumn, ColumnCount };

    explicit FileTableModel(const QList<UIFile>& files, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Call after every state update. Marks alone change the visible cells; a
    // list of another length or a new list resets the model.
    void refresh();

private:
    const QList<UIFile>& _files;
    int _rowCount = 0;
    const UIFile* _listData = nullptr;
    QIcon _pendingIcon;
    QIcon _renamedIcon;
    QIcon _failedIcon;
};
