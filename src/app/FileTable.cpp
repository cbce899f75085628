#include "FileTable.h"

#include "FileTableModel.h"
#include "UIColors.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Draws the cell, then the 1-unit line that separates its row from the next.
class RowLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() == FileTableModel::CheckColumn) {
            // The mark stands centred in its narrow column.
            const QIcon mark = index.data(Qt::DecorationRole).value<QIcon>();
            const QSize side = option.decorationSize;
            mark.paint(painter, QStyle::alignedRect(option.direction, Qt::AlignCenter, side, option.rect));
        } else {
            QStyleOptionViewItem cell = option;
            // Nothing is selectable or focusable; draw no hover or focus marks.
            cell.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
            QStyledItemDelegate::paint(painter, cell, index);
        }
        if (index.row() + 1 < index.model()->rowCount()) {
            painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                UIColors::color(UIColors::green1));
        }
    }
};

QString scrollBarStyle()
{
    return QStringLiteral("QScrollBar:vertical { background: %1; width: 12px; margin: 0; }"
                          " QScrollBar::handle:vertical { background: %2; min-height: 24px; border-radius: 4px;"
                          " margin: 2px; }"
                          " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                          " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(UIColors::color(UIColors::gray2).name(), UIColors::color(UIColors::gray4).name());
}

} // namespace

FileTable::FileTable(const QList<UIFile>& files, QWidget* parent)
    : QTableView(parent), _model(new FileTableModel(files, this))
{
    setModel(_model);
    setItemDelegate(new RowLineDelegate(this));
    setAccessibleName(tr("Loaded files"));

    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(FileTableModel::CheckColumn, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(FileTableModel::CheckColumn, checkColumnWidth);
    horizontalHeader()->setSectionResizeMode(FileTableModel::OldNameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(FileTableModel::NewNameColumn, QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fixedRowHeight);
    verticalHeader()->setMinimumSectionSize(fixedRowHeight);

    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    setIconSize(QSize(22, 22));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setStyleSheet(scrollBarStyle());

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
    _model->refresh();
}
