#include "CardLayout.h"

namespace CardLayout {

QSizeF pageSize(Paper paper)
{
    return paper == Paper::Letter ? QSizeF(mm(215.9), mm(279.4)) : QSizeF(mm(210), mm(297));
}

QSize grid(int perPage)
{
    switch (perPage) {
    case 2:
        return { 1, 2 };
    case 4:
        return { 2, 2 };
    case 8:
        return { 2, 4 };
    default:
        return { 1, 1 };
    }
}

static QRectF gridArea(Paper paper)
{
    const QSizeF page = pageSize(paper);
    return { pageMargin, pageMargin, page.width() - 2 * pageMargin, page.height() - 2 * pageMargin };
}

QList<QRectF> cards(Paper paper, int perPage)
{
    const QRectF area = gridArea(paper);
    const QSize cells = grid(perPage);
    const qreal width = area.width() / cells.width();
    const qreal height = area.height() / cells.height();
    QList<QRectF> rects;
    for (int row = 0; row < cells.height(); ++row) {
        for (int column = 0; column < cells.width(); ++column)
            rects.append({ area.left() + column * width, area.top() + row * height, width, height });
    }
    return rects;
}

QRectF contentOf(const QRectF& card)
{
    return card.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
}

// Marks stand clear of the cards by a gap, so that a mark never shows on a
// cut card, and run out into the margin.
static constexpr qreal markGap = mm(2);
static constexpr qreal markLength = mm(5);

QRectF hintArea(Paper paper, int perPage)
{
    const QRectF area = gridArea(paper);
    const qreal cell = area.width() / grid(perPage).width();
    const qreal clear = mm(3);
    return { area.left() + clear, area.bottom() + markGap, cell - 2 * clear, markLength };
}

QList<QLineF> cutMarks(Paper paper, int perPage)
{
    const qreal gap = markGap;
    const qreal tick = markLength;
    const qreal arm = mm(2);
    const QSizeF page = pageSize(paper);
    const QRectF area = gridArea(paper);
    const QSize cells = grid(perPage);
    QList<QLineF> marks;
    for (int column = 0; column <= cells.width(); ++column) {
        const qreal x = area.left() + column * area.width() / cells.width();
        marks.append({ x, area.top() - gap, x, qMax(0.0, area.top() - gap - tick) });
        marks.append({ x, area.bottom() + gap, x, qMin(page.height(), area.bottom() + gap + tick) });
    }
    for (int row = 0; row <= cells.height(); ++row) {
        const qreal y = area.top() + row * area.height() / cells.height();
        marks.append({ area.left() - gap, y, qMax(0.0, area.left() - gap - tick), y });
        marks.append({ area.right() + gap, y, qMin(page.width(), area.right() + gap + tick), y });
    }
    for (int column = 1; column < cells.width(); ++column) {
        for (int row = 1; row < cells.height(); ++row) {
            const QPointF meet(
                area.left() + column * area.width() / cells.width(), area.top() + row * area.height() / cells.height());
            marks.append({ meet.x() - arm, meet.y(), meet.x() + arm, meet.y() });
            marks.append({ meet.x(), meet.y() - arm, meet.x(), meet.y() + arm });
        }
    }
    return marks;
}

} // namespace CardLayout
