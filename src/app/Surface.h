#pragma once

#include <QPainter>
#include <QRgb>
#include <QWidget>

// A plain area filled with one colour of the palette; the sections of the
// window are surfaces with their controls laid out on them.
class Surface : public QWidget
{
    Q_OBJECT
public:
    explicit Surface(QRgb color, QWidget* parent = nullptr) : QWidget(parent), _color(color)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QRgb color() const { return _color; }
    void setColor(QRgb color)
    {
        if (color == _color) return;
        _color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(_color)); }

private:
    QRgb _color;
};
