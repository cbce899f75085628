#include "FileTable.h"

#include "DarkPalette.h"
#include "FileRowDelegate.h"
#include "FileTableModel.h"
#include "UIColors.h"
#include "WindowActions.h"
#include "state/MyHomePageState.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

// How close to the divider between the names the pointer grabs it.
static constexpr int dividerGrip = 4;
// Neither name column is dragged narrower than this share.
static constexpr qreal narrowestSplit = 0.15;

static QString scrollBarStyle()
{
    return QStringLiteral("QScrollBar:vertical { background: %1; width: 12px; margin: 0; }"
                          " QScrollBar::handle:vertical { background: %2; min-height: 24px; border-radius: 4px;"
                          " margin: 2px; }"
                          " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                          " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(UIColors::color(UIColors::gray2).name(), UIColors::color(UIColors::gray4).name());
}

FileTable::FileTable(const MyHomePageState& state, WindowActions& actions, QWidget* parent)
    : QTableView(parent), _state(state), _actions(actions), _model(new FileTableModel(state.files, state.lastRun, this))
{
    // The model follows the engine's announcements: changed rows change
    // those cells, a new list resets it.
    connect(&state, &MyHomePageState::listReplaced, _model, &FileTableModel::resetList);
    connect(&state, &MyHomePageState::recordsChanged, _model, &FileTableModel::changeRows);
    setModel(_model);
    setItemDelegate(new FileRowDelegate(this));
    setAccessibleName(tr("Loaded files"));

    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(FileTableModel::CheckColumn, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(FileTableModel::CheckColumn, checkColumnWidth);
    horizontalHeader()->setSectionResizeMode(FileTableModel::OldNameColumn, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(FileTableModel::NewNameColumn, QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fixedRowHeight);
    verticalHeader()->setMinimumSectionSize(fixedRowHeight);

    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list is looked through with the keys too.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setMouseTracking(true);
    setWordWrap(false);
    // The delegate cuts names at their end, keeping the extension in view.
    setTextElideMode(Qt::ElideRight);
    setIconSize(QSize(22, 22));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setStyleSheet(scrollBarStyle());
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FileTable::onScrolled);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) _actions.trigger(Command::OpenViewer);
    });

    QPalette colors = palette();
    colors.setColor(QPalette::Base, UIColors::color(UIColors::gray2));
    colors.setColor(QPalette::Window, UIColors::color(UIColors::gray2));
    colors.setColor(QPalette::Text, UIColors::color(UIColors::text));
    setPalette(colors);
    QFont cellFont = font();
    cellFont.setPixelSize(14);
    setFont(cellFont);
}

void FileTable::refresh()
{
    const QScopedValueRollback guard(_refreshing, true);
    _model->refresh(_state.rowInHand);

    const qsizetype row = _state.currentRow;
    if (row >= 0 && row < _model->rowCount()) {
        const QModelIndex current = _model->index(int(row), FileTableModel::OldNameColumn);
        if (currentIndex().row() != row)
            selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Only a row newly chosen is brought into view: the user may scroll away from it.
        if (row != _shownRow) scrollTo(current);
    } else if (selectionModel()->hasSelection() || currentIndex().isValid()) {
        selectionModel()->clear();
    }
    _shownRow = row;

    if (const qsizetype follow = _state.rowToFollow(); follow >= 0 && follow < _model->rowCount())
        scrollTo(_model->index(int(follow), FileTableModel::OldNameColumn));
}

bool FileTable::isRowVisible(qsizetype row) const
{
    if (row < 0 || row >= _model->rowCount()) return false;
    const int top = rowViewportPosition(int(row));
    return top >= 0 && top + rowHeight(int(row)) <= viewport()->height();
}

void FileTable::onScrolled()
{
    if (!_refreshing && _state.running) _actions.trigger(Command::UserScrolled, isRowVisible(_state.rowInHand));
}

void FileTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The table's own changes (a new list, a row set from the state) are not the user's.
    if (!_refreshing && current.isValid()) _actions.trigger(Command::SelectRow, qsizetype(current.row()));
}

QMenu* FileTable::rowMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    DarkPalette::apply(menu);
    menu->addActions(_actions.rowActions());
    return menu;
}

void FileTable::contextMenuEvent(QContextMenuEvent* event)
{
    // The row under the pointer becomes the one the user is on, as a click
    // makes it; from the keyboard, the row already chosen.
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex index = indexAt(event->pos());
        if (!index.isValid()) return;
        _actions.trigger(Command::SelectRow, qsizetype(index.row()));
    } else if (currentIndex().isValid()) {
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    }
    if (_state.currentRow < 0) return;
    rowMenu()->popup(at);
    event->accept();
}

void FileTable::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            _actions.trigger(Command::OpenViewer);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

int FileTable::dividerX() const
{
    return columnViewportPosition(FileTableModel::NewNameColumn);
}

bool FileTable::isNearDivider(int x) const
{
    return _model->rowCount() > 0 && qAbs(x - dividerX()) <= dividerGrip;
}

// The header is hidden, so the divider between the names is dragged right in
// the rows.
bool FileTable::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && isNearDivider(mouse->position().toPoint().x())) {
            _draggingDivider = true;
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int x = mouse->position().toPoint().x();
        if (_draggingDivider) {
            const int names = viewport()->width() - checkColumnWidth;
            if (names > 0) {
                _nameSplit = qBound(narrowestSplit, qreal(x - checkColumnWidth) / names, 1 - narrowestSplit);
                layOutColumns();
            }
            return true;
        }
        if (isNearDivider(x))
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (_draggingDivider) {
            _draggingDivider = false;
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (_draggingDivider || isNearDivider(static_cast<QMouseEvent*>(event)->position().toPoint().x())) return true;
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void FileTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    layOutColumns();
}

void FileTable::layOutColumns()
{
    const int names = qMax(0, viewport()->width() - checkColumnWidth);
    horizontalHeader()->resizeSection(FileTableModel::OldNameColumn, qRound(names * _nameSplit));
}
