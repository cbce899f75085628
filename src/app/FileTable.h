#pragma once

#include <QTableView>

class FileTableModel;
class QMenu;
class MyHomePageState;
class WindowActions;

// One row per loaded file, without a header. Rows have one fixed height, so
// long lists scroll without measuring any row. The row the user is on and
// the row a run has in hand come from the state; the table keeps them in
// view, and hands the user's keys, clicks and scrolling to the state.
class FileTable : public QTableView
{
    Q_OBJECT
public:
    static constexpr int checkColumnWidth = 36;
    static constexpr int fixedRowHeight = 36;

    FileTable(const MyHomePageState& state, WindowActions& actions, QWidget* parent = nullptr);

    FileTableModel* fileModel() const { return _model; }
    void refresh();

    // Whether the whole row is in view.
    bool isRowVisible(qsizetype row) const;
    // Where the names' columns meet, as a share of their width.
    qreal nameSplit() const { return _nameSplit; }
    // The x of the divider between the names, in the viewport.
    int dividerX() const;
    // The row's context menu: the commands that act on the row the user is
    // on, from the command table. It deletes itself once closed.
    QMenu* rowMenu();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutColumns();
    bool isNearDivider(int x) const;
    void onScrolled();

    const MyHomePageState& _state;
    WindowActions& _actions;
    FileTableModel* _model;
    // Set while the table moves itself, so that only the user's scrolling counts.
    bool _refreshing = false;
    // The state's current row as last shown; a new one is scrolled into view.
    qsizetype _shownRow = -1;
    qreal _nameSplit = 0.5;
    bool _draggingDivider = false;
};
