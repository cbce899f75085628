#include "FileTableModel.h"

#include "UIColors.h"
#include "files/PathTerms.h"
#include "files/UIFile.h"

namespace {

// Only files a run renamed on disk get the green mark.
bool renamedOnDisk(const UIFile& file)
{
    return file.processed && !file.wasDryRun;
}

// Why the file was left as it is, as its cells' tooltip; none when nothing went wrong.
QVariant reasonOf(const UIFile& file)
{
    return file.error.isEmpty() ? QVariant() : QVariant(file.error);
}

} // namespace

FileTableModel::FileTableModel(const QList<UIFile>& files, QObject* parent)
    : QAbstractTableModel(parent)
    , _files(files)
    , _rowCount(int(files.size()))
    , _listData(files.constData())
    , _pendingIcon(Icons::icon(Icons::Kind::CheckCircle, UIColors::color(UIColors::gray3)))
    , _renamedIcon(Icons::icon(Icons::Kind::CheckCircle, UIColors::color(UIColors::green2)))
    , _failedIcon(Icons::icon(Icons::Kind::ErrorCircle, UIColors::color(UIColors::text)))
{
}

int FileTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : _rowCount;
}

int FileTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags FileTableModel::flags(const QModelIndex& index) const
{
    // Shown, never selected or edited.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || index.row() >= _files.size())
        return {};
    const UIFile& file = _files.at(index.row());

    switch (index.column()) {
    case CheckColumn:
        switch (role) {
        case Qt::DecorationRole:
            if (!file.error.isEmpty()) return _failedIcon;
            return renamedOnDisk(file) ? _renamedIcon : _pendingIcon;
        case Qt::ToolTipRole:
            return reasonOf(file);
        case Qt::AccessibleTextRole:
            if (!file.error.isEmpty()) return file.error;
            return renamedOnDisk(file) ? tr("Renamed") : tr("Not renamed");
        }
        return {};
    case OldNameColumn:
        switch (role) {
        case Qt::DisplayRole:
            return PathTerms::baseName(file.path());
        case Qt::ForegroundRole:
            return UIColors::color(UIColors::text);
        case Qt::ToolTipRole:
            return reasonOf(file);
        }
        return {};
    case NewNameColumn: {
        const bool hasNewName = !file.newPath().isEmpty();
        switch (role) {
        case Qt::DisplayRole:
            return hasNewName ? PathTerms::baseName(file.newPath()) : QStringLiteral("unchanged");
        case Qt::ForegroundRole:
            return UIColors::color(hasNewName ? UIColors::text : UIColors::disabled);
        case Qt::ToolTipRole:
            return reasonOf(file);
        }
        return {};
    }
    }
    return {};
}

void FileTableModel::refresh()
{
    // Loading and closing put a new list in place (or change its length); a run
    // and Undo only change records inside the same list.
    if (int(_files.size()) != _rowCount || _files.constData() != _listData) {
        beginResetModel();
        _rowCount = int(_files.size());
        _listData = _files.constData();
        endResetModel();
        return;
    }
    if (_rowCount > 0) Q_EMIT dataChanged(index(0, 0), index(_rowCount - 1, ColumnCount - 1));
}
