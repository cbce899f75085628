#pragma once

#include <QStyledItemDelegate>

// Draws one cell of the file table: the row's band or mark, the cell, and
// the 1-unit line that separates the row from the next. The new name's cell
// carries the reason after "unchanged" in a smaller type.
class FileRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void paintNewName(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
