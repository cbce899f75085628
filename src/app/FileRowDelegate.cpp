#include "FileRowDelegate.h"

#include "FileTableModel.h"
#include "NameElision.h"
#include "UIColors.h"

#include <QApplication>
#include <QPainter>

// Room between a cell's edge and its text.
static constexpr int textMargin = 4;
// Between "unchanged" and the reason after it.
static constexpr int reasonGap = 10;
// The bar that marks the row the run has in hand.
static constexpr int inHandBarWidth = 3;

void FileRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The delegate fills the background itself and draws no hover, focus or
    // selection marks of the style: the palette's colours mark the row.
    option->backgroundBrush = Qt::NoBrush;
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
}

void FileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant band = index.data(Qt::BackgroundRole);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, UIColors::color(UIColors::gray3));
    else if (band.isValid())
        painter->fillRect(option.rect, band.value<QColor>());

    switch (index.column()) {
    case FileTableModel::CheckColumn: {
        if (index.data(FileTableModel::InHandRole).toBool()) {
            painter->fillRect(QRect(option.rect.left(), option.rect.top(), inHandBarWidth, option.rect.height()),
                UIColors::color(UIColors::green2));
        }
        // The mark stands centred in its narrow column.
        const QIcon mark = index.data(Qt::DecorationRole).value<QIcon>();
        const QSize side = option.decorationSize;
        mark.paint(painter, QStyle::alignedRect(option.direction, Qt::AlignCenter, side, option.rect));
        break;
    }
    case FileTableModel::NewNameColumn:
        paintNewName(painter, option, index);
        break;
    default: {
        // The style draws the card glyph and the name; the name cut here, at
        // its end, with its extension in view.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget);
        cell.text = NameElision::elided(cell.fontMetrics, cell.text, text.width() - 2 * textMargin);
        cell.textElideMode = Qt::ElideNone;
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        break;
    }
    }
    if (index.row() + 1 < index.model()->rowCount()) {
        painter->fillRect(
            QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), UIColors::color(UIColors::green1));
    }
}

void FileRowDelegate::paintNewName(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QRect area = option.rect.adjusted(textMargin, 0, -textMargin, 0);
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
    const QFontMetrics metrics(cell.font);
    const QString name = NameElision::elided(metrics, cell.text, area.width());
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, name);

    const QString reason = index.data(FileTableModel::ReasonRole).toString();
    const QRect rest = area.adjusted(metrics.horizontalAdvance(name) + reasonGap, 0, 0, 0);
    if (!reason.isEmpty() && rest.width() > 0) {
        QFont small = cell.font;
        small.setItalic(false);
        small.setPixelSize(12);
        painter->setFont(small);
        painter->setPen(UIColors::color(UIColors::text));
        painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(small).elidedText(reason, Qt::ElideRight, rest.width()));
    }
    painter->restore();
}
