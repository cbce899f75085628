#include "PhotoCanvas.h"

#include "UIColors.h"

#include <QPainter>

PhotoCanvas::PhotoCanvas(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void PhotoCanvas::showImage(const QImage& image)
{
    _image = image;
    _message.clear();
    update();
}

void PhotoCanvas::showMessage(const QString& message)
{
    _image = {};
    _message = message;
    update();
}

void PhotoCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), UIColors::color(UIColors::gray1));
    if (_image.isNull()) {
        painter.setPen(UIColors::color(UIColors::text));
        painter.drawText(rect(), Qt::AlignCenter, _message);
        return;
    }
    // Never larger than decoded: a small photo stays sharp at its own size.
    const QSizeF natural = QSizeF(_image.size()) / _image.devicePixelRatio();
    const QSizeF shown = natural.width() > width() || natural.height() > height()
        ? natural.scaled(QSizeF(size()), Qt::KeepAspectRatio)
        : natural;
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, _image);
}
