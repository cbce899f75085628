#pragma once

#include "Icons.h"

#include <QAbstractButton>
#include <QMargins>
#include <QRgb>

#include <optional>

class QAction;

// A button that paints itself in the window's palette: an optional glyph and
// its label in one foreground colour, over an optional background. It never
// greys itself out; whether a press does anything is up to its owner.
class FlatButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FlatButton(QWidget* parent = nullptr);

    std::optional<Icons::Kind> glyph() const { return _glyph; }
    void setGlyph(std::optional<Icons::Kind> glyph);

    QRgb foreground() const { return _foreground; }
    void setForeground(QRgb color);

    std::optional<QRgb> background() const { return _background; }
    void setBackground(std::optional<QRgb> color);

    // A compact button shows its glyph alone; its tooltip then starts with
    // its words. One without a glyph stays as it is.
    void setCompact(bool compact);
    bool isCompact() const { return _compact && _glyph; }
    // The size it asks for with its words and without.
    QSize fullSizeHint() const;
    QSize compactSizeHint() const;

    void setCornerRadius(qreal radius);
    void setFontPixelSize(int pixelSize);
    void setPadding(const QMargins& padding);

    // Shows action: a press triggers it, and the button follows its changes
    // (actionChanged), so that the button, the keys and any menu do one thing.
    // Its tooltip is the action's, and Tab reaches it only while the action
    // is available.
    void setAction(QAction* action);
    QAction* action() const { return _action; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The action's words, availability or value changed.
    virtual void actionChanged() { }
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followAction();
    QFont labelFont() const;
    int glyphSide() const;

    std::optional<Icons::Kind> _glyph;
    QRgb _foreground = 0xFF000000;
    std::optional<QRgb> _background;
    qreal _cornerRadius = 0;
    int _fontPixelSize = 14;
    QMargins _padding { 10, 8, 12, 8 };
    QAction* _action = nullptr;
    bool _compact = false;
};
