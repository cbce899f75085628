#include "FileTableModel.h"

#include "UIColors.h"
#include "files/PathTerms.h"
#include "files/UIFile.h"
#include "state/RowRules.h"
#include "words/ReasonText.h"

#include <QFont>

#include <algorithm>

namespace {

// Only files a run renamed on disk get the green mark.
bool renamedOnDisk(const UIFile& file)
{
    return file.outcome.processed && !file.outcome.wasDryRun;
}

// A failure, or a photo the run held back for the user to say what it shows
// (a card it could not read, two codes): the row says so in its first column.
bool needsALook(const UIFile& file)
{
    const Reason& reason = file.outcome.reason;
    return reason.isFailure() || reason.kind == Reason::Kind::LooksLikeCard
        || reason.kind == Reason::Kind::SeveralCodes;
}

QString reasonText(const UIFile& file)
{
    return ReasonText::of(file.outcome.reason, file.outcome.wasDryRun);
}

// The whole story of a row, for the names' tooltip: the names in full (the
// cells may shorten them), where the value came from, and why a file was
// left as it is.
// The other pictures of the shot after the name, by their extensions:
// "IMG_0001.JPG + CR3".
QString withPictures(const QString& name, const UIFile& file)
{
    QString shown = name;
    for (const Companion& companion : file.companions) {
        if (companion.kind == Companion::Kind::Picture) shown += QStringLiteral(" + ") + companion.tail.mid(1);
    }
    return shown;
}

QString rowToolTip(const UIFile& file, const RunFacts& run)
{
    QStringList lines { withPictures(PathTerms::baseName(file.path()), file) };
    QStringList sidecars;
    for (const Companion& companion : file.companions) {
        if (companion.kind == Companion::Kind::Sidecar) sidecars.append(PathTerms::baseName(companion.path));
    }
    if (!sidecars.isEmpty()) lines.append(QStringLiteral("With %1").arg(sidecars.join(QStringLiteral(", "))));
    if (!file.newPath().isEmpty()) {
        const QString name = file.newName();
        lines.append(file.outcome.wasDryRun ? QStringLiteral("Would become: %1").arg(name)
                                            : QStringLiteral("Renamed to: %1").arg(name));
    }
    if (file.outcome.codeFound)
        lines.append(QStringLiteral("Card: its code reads \u201C%1\u201D").arg(file.outcome.qr));
    else if (!file.outcome.source.isEmpty() && !file.newPath().isEmpty())
        lines.append(QStringLiteral("Named after the code in %1").arg(file.outcome.source));
    if (const QString reason = ReasonText::ofRow(file, run); !reason.isEmpty()) lines.append(reason);
    return lines.join(u'\n');
}

} // namespace

FileTableModel::FileTableModel(const QList<UIFile>& files, QObject* parent) : FileTableModel(files, noRun(), parent) { }

const RunFacts& FileTableModel::noRun()
{
    static const RunFacts none;
    return none;
}

FileTableModel::FileTableModel(const QList<UIFile>& files, const RunFacts& run, QObject* parent)
    : QAbstractTableModel(parent)
    , _files(files)
    , _run(run)
    , _stoppedShown(run.phase == RunFacts::Phase::Stopped)
    , _rowCount(int(files.size()))
    , _groups(RowRules::valueGroups(files))
    , _pendingIcon(Icons::icon(Icons::Kind::CheckCircle, UIColors::color(UIColors::gray3)))
    , _renamedIcon(Icons::icon(Icons::Kind::CheckCircle, UIColors::color(UIColors::green2)))
    , _failedIcon(Icons::icon(Icons::Kind::ErrorCircle, UIColors::color(UIColors::text)))
    , _cardIcon(Icons::icon(Icons::Kind::QrCode, UIColors::color(UIColors::text)))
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
    // A row can be picked, to look at its photo; nothing is edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Rows named after one value share a band, the bands of neighbouring groups
// far enough apart to tell at a glance (a contrast of 1.8 to 1), so a group
// that ends too early shows; a row without a value lies on the table's own
// colour between them. The grey check mark shows on either band.
QVariant FileTableModel::background(int row) const
{
    if (row == _rowInHand) return UIColors::color(UIColors::gray3);
    const int group = _groups.value(row, -1);
    if (group < 0) return {};
    return UIColors::color(group % 2 == 0 ? UIColors::gray1 : UIColors::gray4);
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || index.row() >= _files.size())
        return {};
    const UIFile& file = _files.at(index.row());
    if (role == Qt::BackgroundRole) return background(index.row());
    if (role == InHandRole) return index.row() == _rowInHand;

    switch (index.column()) {
    case CheckColumn:
        switch (role) {
        case Qt::DecorationRole:
            if (needsALook(file)) return _failedIcon;
            return renamedOnDisk(file) ? _renamedIcon : _pendingIcon;
        case Qt::ToolTipRole:
            return file.outcome.reason.isSet() ? QVariant(reasonText(file)) : QVariant();
        case Qt::AccessibleTextRole:
            if (needsALook(file)) return reasonText(file);
            return renamedOnDisk(file) ? tr("Renamed") : tr("Not renamed");
        }
        return {};
    case OldNameColumn:
        switch (role) {
        case Qt::DisplayRole:
            return withPictures(PathTerms::baseName(file.path()), file);
        case Qt::DecorationRole:
            return file.outcome.codeFound ? QVariant(_cardIcon) : QVariant();
        case Qt::ForegroundRole:
            return UIColors::color(UIColors::text);
        case Qt::ToolTipRole:
            return rowToolTip(file, _run);
        }
        return {};
    case NewNameColumn: {
        const bool hasNewName = !file.newPath().isEmpty();
        switch (role) {
        case Qt::DisplayRole:
            return hasNewName ? withPictures(file.newName(), file) : QStringLiteral("unchanged");
        case Qt::ForegroundRole:
            return UIColors::color(hasNewName ? UIColors::text : UIColors::disabled);
        case Qt::FontRole: {
            // A name that a dry run only proposes is set apart from a real one.
            if (!hasNewName || !file.outcome.wasDryRun) return {};
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        case ReasonRole: {
            const QString reason = ReasonText::ofRow(file, _run);
            return reason.isEmpty() ? QVariant() : QVariant(reason);
        }
        case Qt::ToolTipRole:
            return rowToolTip(file, _run);
        }
        return {};
    }
    }
    return {};
}

void FileTableModel::resetList()
{
    beginResetModel();
    _rowCount = int(_files.size());
    _groups = RowRules::valueGroups(_files);
    _changed = {};
    _stoppedShown = _run.phase == RunFacts::Phase::Stopped;
    endResetModel();
}

void FileTableModel::changeSpan(qsizetype first, qsizetype last)
{
    if (first > last || first < 0 || last >= _rowCount) return;
    Q_EMIT dataChanged(index(int(first), 0), index(int(last), ColumnCount - 1));
}

void FileTableModel::changeRows(const QList<qsizetype>& rows)
{
    // A list of another length is a new list, whatever was said.
    if (int(_files.size()) != _rowCount) return resetList();
    if (rows.isEmpty()) return;
    // One span: a run reports one row, Undo all of them.
    const auto [first, last] = std::minmax_element(rows.cbegin(), rows.cend());
    changeSpan(*first, *last);
    const bool noneBefore = _changed.first > _changed.last;
    _changed.first = noneBefore ? *first : std::min(_changed.first, *first);
    _changed.last = noneBefore ? *last : std::max(_changed.last, *last);
}

void FileTableModel::refresh(qsizetype rowInHand)
{
    if (int(_files.size()) != _rowCount) return resetList();
    // A Stop changes what every row the run never came to says.
    if (const bool stopped = _run.phase == RunFacts::Phase::Stopped; stopped != _stoppedShown) {
        _stoppedShown = stopped;
        changeSpan(0, _rowCount - 1);
    }
    const qsizetype oldInHand = _rowInHand;
    _rowInHand = rowInHand;
    if (oldInHand != rowInHand) {
        changeSpan(oldInHand, oldInHand);
        changeSpan(rowInHand, rowInHand);
    }
    // A value that changes may join or split the bands of the rows after it;
    // with no record changed, none moved.
    if (_changed.first > _changed.last) return;
    const RowRules::RowSpan moved = RowRules::regroup(_files, _groups, _changed.first, _changed.last);
    _changed = {};
    changeSpan(moved.first, moved.last);
}
