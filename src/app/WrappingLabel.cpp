/*
 * Measures and paints plain text with the same line-breaking routine, so the height reported for a
 * width is the height the painted lines take. A layout asks heightForWidth first, and paintEvent
 * then breaks the text again at the width it was given.
 */
#include "WrappingLabel.h"

#include <QPainter>
#include <QTextLayout>

// Lays text out in lines of width; returns the height they take.
static qreal layOut(QTextLayout& layout, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least 1, since taking the margins off a narrow width can leave zero or less.
        line.setLineWidth(qMax<qreal>(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

WrappingLabel::WrappingLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Layouts read this flag from the size policy before they ask for heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingLabel::heightForWidth(int width) const
{
    if (text().isEmpty()) return 0;
    QTextLayout layout(text(), font());
    const QMargins margins = contentsMargins();
    // Rounded up, so that a fractional line height does not cut the last line.
    return qCeil(layOut(layout, width - margins.left() - margins.right())) + margins.top() + margins.bottom();
}

QSize WrappingLabel::sizeHint() const
{
    const int width = fontMetrics().horizontalAdvance(text());
    // The preferred width is that of the text unwrapped.
    return { width, heightForWidth(width) };
}

QSize WrappingLabel::minimumSizeHint() const
{
    return { 0, fontMetrics().height() };
}

void WrappingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextLayout layout(text(), font());
    layOut(layout, contentsRect().width());
    layout.draw(&painter, contentsRect().topLeft());
}
