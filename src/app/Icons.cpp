#include "Icons.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>

#include <array>

namespace {

// Every glyph is drawn on a 24 x 24 grid and scaled to the target rect.
constexpr qreal grid = 24.0;
constexpr qreal strokeWidth = 2.0;
constexpr int kindCount = static_cast<int>(Icons::Kind::History) + 1;

QPainterPath stroked(const QPainterPath& path, qreal width = strokeWidth)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath circle(qreal cx, qreal cy, qreal r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

QPainterPath tick(qreal scale = 1.0)
{
    // A check mark centred on (12, 12).
    QPainterPath path;
    path.moveTo(12 + (7.0 - 12) * scale, 12 + (12.5 - 12) * scale);
    path.lineTo(12 + (10.5 - 12) * scale, 12 + (16.0 - 12) * scale);
    path.lineTo(12 + (17.0 - 12) * scale, 12 + (9.0 - 12) * scale);
    return path;
}

// Filled outlines in grid units, ready to fill with one colour. Cut-outs (the
// tick in the circle, the bar of the error mark) are holes, so the icon shows
// whatever lies behind it there.
QPainterPath glyph(Icons::Kind kind)
{
    using Icons::Kind;
    QPainterPath path;
    switch (kind) {
    case Kind::Close:
        path.moveTo(6, 6);
        path.lineTo(18, 18);
        path.moveTo(18, 6);
        path.lineTo(6, 18);
        return stroked(path);
    case Kind::Undo: {
        // A hook running left and curving back, with the arrow head at its end.
        path.moveTo(9, 5);
        path.lineTo(5, 9);
        path.lineTo(9, 13);
        path.moveTo(5, 9);
        path.lineTo(14, 9);
        path.arcTo(QRectF(9, 9, 10, 10), 90, -180);
        path.lineTo(9, 19);
        return stroked(path);
    }
    case Kind::Image: {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(4, 4, 16, 16), 2.5, 2.5);
        QPainterPath hills;
        hills.moveTo(5, 18);
        hills.lineTo(10, 12.5);
        hills.lineTo(13.5, 16);
        hills.lineTo(15.5, 14);
        hills.lineTo(19, 18);
        return stroked(frame).united(stroked(hills)).united(circle(15.5, 8.5, 1.8));
    }
    case Kind::Folder: {
        path.moveTo(3, 7);
        path.quadTo(3, 5, 5, 5);
        path.lineTo(9.5, 5);
        path.lineTo(11.5, 7);
        path.lineTo(19, 7);
        path.quadTo(21, 7, 21, 9);
        path.lineTo(21, 17);
        path.quadTo(21, 19, 19, 19);
        path.lineTo(5, 19);
        path.quadTo(3, 19, 3, 17);
        path.closeSubpath();
        return path;
    }
    case Kind::CheckCircle:
        return circle(12, 12, 10).subtracted(stroked(tick()));
    case Kind::ErrorCircle: {
        QPainterPath bar;
        bar.moveTo(12, 7);
        bar.lineTo(12, 13);
        return circle(12, 12, 10).subtracted(stroked(bar, 2.2)).subtracted(circle(12, 16.8, 1.3));
    }
    case Kind::Play:
        path.moveTo(7, 4.5);
        path.lineTo(19.5, 12);
        path.lineTo(7, 19.5);
        path.closeSubpath();
        return stroked(path, 1.5).united(path);
    case Kind::Stop:
        path.addRoundedRect(QRectF(5.5, 5.5, 13, 13), 2.5, 2.5);
        return path;
    case Kind::CheckedBox: {
        QPainterPath box;
        box.addRoundedRect(QRectF(3, 3, 18, 18), 2.5, 2.5);
        return box.subtracted(stroked(tick(0.95)));
    }
    case Kind::EmptyBox: {
        QPainterPath outer;
        outer.addRoundedRect(QRectF(3, 3, 18, 18), 2.5, 2.5);
        QPainterPath inner;
        inner.addRoundedRect(QRectF(5, 5, 14, 14), 1, 1);
        return outer.subtracted(inner);
    }
    case Kind::QrCode: {
        // Three finder squares and a scatter of modules, on a grid of 3 units.
        const auto finder = [](qreal x, qreal y) {
            QPainterPath ring;
            ring.addRect(QRectF(x, y, 8, 8));
            QPainterPath hole;
            hole.addRect(QRectF(x + 1.6, y + 1.6, 4.8, 4.8));
            QPainterPath eye;
            eye.addRect(QRectF(x + 3, y + 3, 2, 2));
            return ring.subtracted(hole).united(eye);
        };
        path = finder(2, 2).united(finder(14, 2)).united(finder(2, 14));
        for (const QPointF module : { QPointF(14, 14), QPointF(19, 14), QPointF(16.5, 16.5), QPointF(14, 19),
                 QPointF(19, 19), QPointF(11, 5), QPointF(11, 11), QPointF(5, 11) }) {
            QPainterPath square;
            square.addRect(QRectF(module, QSizeF(2.5, 2.5)));
            path = path.united(square);
        }
        return path;
    }
    case Kind::Roster: {
        // Three rows, each a small tick and a line.
        for (const qreal y : { 6.0, 12.0, 18.0 }) {
            path.moveTo(3.5, y);
            path.lineTo(5, y + 1.5);
            path.lineTo(7.5, y - 1.5);
            path.moveTo(11, y);
            path.lineTo(20.5, y);
        }
        return stroked(path, 1.8);
    }
    case Kind::Report: {
        // A page with a folded corner and three lines of text.
        QPainterPath page;
        page.moveTo(6, 3);
        page.lineTo(14, 3);
        page.lineTo(19, 8);
        page.lineTo(19, 21);
        page.lineTo(6, 21);
        page.closeSubpath();
        page.moveTo(14, 3);
        page.lineTo(14, 8);
        page.lineTo(19, 8);
        for (const qreal y : { 11.5, 14.5, 17.5 }) {
            page.moveTo(9, y);
            page.lineTo(16, y);
        }
        return stroked(page, 1.6);
    }
    case Kind::Portraits: {
        // A frame, and in it a head above the curve of the shoulders.
        QPainterPath frame;
        frame.addRoundedRect(QRectF(4, 3, 16, 18), 2.5, 2.5);
        QPainterPath shoulders;
        shoulders.moveTo(7.5, 18);
        shoulders.cubicTo(7.5, 13.5, 16.5, 13.5, 16.5, 18);
        return stroked(frame, 1.6).united(stroked(shoulders, 1.6)).united(circle(12, 9, 2.8));
    }
    case Kind::Options: {
        // Three sliders, each a line and its knob.
        QPainterPath knobs;
        for (const auto& [y, knob] : { std::pair { 6.0, 15.0 }, std::pair { 12.0, 8.0 }, std::pair { 18.0, 13.0 } }) {
            path.moveTo(3, y);
            path.lineTo(21, y);
            knobs.addEllipse(QPointF(knob, y), 2.8, 2.8);
        }
        return stroked(path, 1.6).united(knobs);
    }
    case Kind::History: {
        // A clock's hands, and its rim open at the left, turning back to an
        // arrow head.
        path.arcMoveTo(QRectF(4, 4, 16, 16), 200);
        path.arcTo(QRectF(4, 4, 16, 16), 200, -320);
        path.moveTo(3, 9.5);
        path.lineTo(4.6, 13.2);
        path.lineTo(8.2, 11.6);
        path.moveTo(12, 8);
        path.lineTo(12, 12);
        path.lineTo(15, 14);
        return stroked(path, 1.8);
    }
    }
    return path;
}

// Boolean path operations are not free; every glyph is worked out once.
const QPainterPath& cachedGlyph(Icons::Kind kind)
{
    static const auto glyphs = [] {
        std::array<QPainterPath, kindCount> all;
        for (int i = 0; i < kindCount; ++i)
            all[i] = glyph(static_cast<Icons::Kind>(i));
        return all;
    }();
    return glyphs[static_cast<int>(kind)];
}

class PathIconEngine : public QIconEngine
{
public:
    PathIconEngine(Icons::Kind kind, const QColor& color) : _kind(kind), _color(color) { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        Icons::paint(*painter, rect, _kind, _color);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size is in device pixels already; scale only labels the result.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            Icons::paint(painter, QRectF(QPointF(0, 0), QSizeF(image.size())), _kind, _color);
        }
        image.setDevicePixelRatio(scale);
        return QPixmap::fromImage(std::move(image));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine* clone() const override { return new PathIconEngine(_kind, _color); }
    QString key() const override { return QStringLiteral("velmora.path"); }

private:
    Icons::Kind _kind;
    QColor _color;
};

} // namespace

void Icons::paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color)
{
    const qreal side = qMin(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / grid, side / grid);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(cachedGlyph(kind));
    painter.restore();
}

QIcon Icons::icon(Kind kind, const QColor& color)
{
    return QIcon(new PathIconEngine(kind, color));
}

std::optional<Icons::Kind> Icons::named(QStringView name)
{
    static const std::pair<QStringView, Kind> names[] = {
        { u"close", Kind::Close },
        { u"undo", Kind::Undo },
        { u"image", Kind::Image },
        { u"folder", Kind::Folder },
        { u"play", Kind::Play },
        { u"stop", Kind::Stop },
        { u"qr-code", Kind::QrCode },
        { u"roster", Kind::Roster },
        { u"report", Kind::Report },
        { u"portraits", Kind::Portraits },
        { u"options", Kind::Options },
        { u"history", Kind::History },
    };
    for (const auto& [text, kind] : names) {
        if (text == name) return kind;
    }
    return std::nullopt;
}
