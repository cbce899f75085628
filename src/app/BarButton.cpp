#include "BarButton.h"

#include "UIColors.h"

BarButton::BarButton(std::function<bool()> enabled, Icons::Kind icon, std::function<void()> action,
    const QString& label, QWidget* parent)
    : FlatButton(parent), _enabled(std::move(enabled)), _action(std::move(action))
{
    setGlyph(icon);
    setText(QStringLiteral("  ") + label);
    setAccessibleName(label);
    setBackground(UIColors::gray3);
    setForeground(UIColors::disabled);
    // The press is judged by the availability of the last refresh, not by the
    // state at the moment of the press.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_available) _action();
    });
}

void BarButton::refresh(bool running)
{
    _available = !running && _enabled();
    setForeground(_available ? UIColors::text : UIColors::disabled);
}

BarButton* barButton(std::function<bool()> enabled, Icons::Kind icon, std::function<void()> action,
    const QString& label, QWidget* parent)
{
    return new BarButton(std::move(enabled), icon, std::move(action), label, parent);
}
