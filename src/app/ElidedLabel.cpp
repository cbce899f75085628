#include "ElidedLabel.h"

#include <QPainter>

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(
        area, int(alignment() | Qt::TextSingleLine), fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}
