#include "CheckButton.h"

#include "UIColors.h"

CheckButton::CheckButton(
    std::function<bool()> value, const QString& label, std::function<void()> action, QWidget* parent)
    : FlatButton(parent), _value(std::move(value))
{
    // Checkable only so that assistive technology reads it as a check box.
    setCheckable(true);
    setText(label);
    setAccessibleName(label.trimmed());
    setGlyph(Icons::Kind::EmptyBox);
    setForeground(UIColors::text);
    setPadding(QMargins(6, 8, 6, 8));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void CheckButton::refresh(bool running)
{
    const bool value = _value();
    setChecked(value);
    setGlyph(value ? Icons::Kind::CheckedBox : Icons::Kind::EmptyBox);
    setForeground(running ? UIColors::disabled : UIColors::text);
}

CheckButton* checkButton(
    std::function<bool()> value, const QString& label, std::function<void()> action, QWidget* parent)
{
    return new CheckButton(std::move(value), label, std::move(action), parent);
}
