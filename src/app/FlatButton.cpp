#include "FlatButton.h"

#include <QAction>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

FlatButton::FlatButton(QWidget* parent) : QAbstractButton(parent)
{
    // Reached by Tab, not by a click: the focus ring then only shows for
    // keyboard users, as desktop buttons do.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FlatButton::setAction(QAction* action)
{
    _action = action;
    // The action decides whether a press counts: a disabled one ignores it.
    connect(this, &QAbstractButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, this, &FlatButton::followAction);
    followAction();
}

void FlatButton::followAction()
{
    // Tab leads only to what a press would do something with.
    const bool available = _action->isEnabled();
    if (!available && hasFocus()) focusNextChild();
    setFocusPolicy(available ? Qt::TabFocus : Qt::NoFocus);
    actionChanged();
    // The action's tooltip names its key; a button without its words names
    // them too.
    setToolTip(isCompact() ? QStringLiteral("%1: %2").arg(_action->text(), _action->toolTip()) : _action->toolTip());
}

void FlatButton::setCompact(bool compact)
{
    if (compact == _compact) return;
    _compact = compact;
    if (_action) followAction();
    updateGeometry();
    update();
}

void FlatButton::setGlyph(std::optional<Icons::Kind> glyph)
{
    if (glyph == _glyph) return;
    _glyph = glyph;
    updateGeometry();
    update();
}

void FlatButton::setForeground(QRgb color)
{
    if (color == _foreground) return;
    _foreground = color;
    update();
}

void FlatButton::setBackground(std::optional<QRgb> color)
{
    if (color == _background) return;
    _background = color;
    update();
}

void FlatButton::setCornerRadius(qreal radius)
{
    _cornerRadius = radius;
    update();
}

void FlatButton::setFontPixelSize(int pixelSize)
{
    _fontPixelSize = pixelSize;
    updateGeometry();
    update();
}

void FlatButton::setPadding(const QMargins& padding)
{
    _padding = padding;
    updateGeometry();
    update();
}

QFont FlatButton::labelFont() const
{
    QFont labelFont = font();
    labelFont.setPixelSize(_fontPixelSize);
    return labelFont;
}

int FlatButton::glyphSide() const
{
    return _glyph ? _fontPixelSize + 4 : 0;
}

QSize FlatButton::fullSizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    const qreal width = glyphSide() + metrics.horizontalAdvance(text());
    const qreal height = qMax<qreal>(glyphSide(), metrics.height());
    return QSize(qCeil(width), qCeil(height)).grownBy(_padding);
}

QSize FlatButton::compactSizeHint() const
{
    if (!_glyph) return fullSizeHint();
    const QFontMetricsF metrics(labelFont());
    // The glyph centred, with the padding of the start on both sides.
    return QSize(glyphSide() + 2 * _padding.left(),
        qCeil(qMax<qreal>(glyphSide(), metrics.height())) + _padding.top() + _padding.bottom());
}

QSize FlatButton::sizeHint() const
{
    return isCompact() ? compactSizeHint() : fullSizeHint();
}

void FlatButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    const QColor foregroundColor = QColor::fromRgba(_foreground);

    painter.setPen(Qt::NoPen);
    if (_background) {
        painter.setBrush(QColor::fromRgba(*_background));
        painter.drawRoundedRect(area, _cornerRadius, _cornerRadius);
    }
    // A faint wash of the foreground under the pointer, as flat buttons do.
    if (underMouse() || isDown()) {
        QColor wash = foregroundColor;
        wash.setAlphaF(isDown() ? 0.16f : 0.08f);
        painter.setBrush(wash);
        painter.drawRoundedRect(area, _cornerRadius, _cornerRadius);
    }

    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const qreal side = glyphSide();
    const QString shown = isCompact() ? QString() : text();
    const qreal contentWidth = side + metrics.horizontalAdvance(shown);
    const QRectF content = area.marginsRemoved(_padding);
    qreal x = content.left() + qMax<qreal>(0, (content.width() - contentWidth) / 2);
    if (_glyph) {
        Icons::paint(painter, QRectF(x, content.center().y() - side / 2, side, side), *_glyph, foregroundColor);
        x += side;
    }
    painter.setFont(font);
    painter.setPen(foregroundColor);
    painter.drawText(QRectF(x, area.top(), area.right() - x, area.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);

    if (hasFocus()) {
        QPen ring(palette().color(QPalette::Highlight), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), _cornerRadius, _cornerRadius);
    }
}

void FlatButton::keyPressEvent(QKeyEvent* event)
{
    // Space is handled by the base class; Enter presses a focused button too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
