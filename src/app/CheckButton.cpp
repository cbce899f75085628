#include "CheckButton.h"

#include "UIColors.h"

#include <QAction>

CheckButton::CheckButton(QAction* action, QWidget* parent) : FlatButton(parent)
{
    // Checkable only so that assistive technology reads it as a check box.
    setCheckable(true);
    setGlyph(Icons::Kind::EmptyBox);
    setForeground(UIColors::text);
    setPadding(QMargins(6, 8, 6, 8));
    setAction(action);
}

void CheckButton::actionChanged()
{
    setText(u' ' + action()->text());
    setAccessibleName(action()->text());
    const bool value = action()->isChecked();
    setChecked(value);
    setGlyph(value ? Icons::Kind::CheckedBox : Icons::Kind::EmptyBox);
    setForeground(action()->isEnabled() ? UIColors::text : UIColors::disabled);
}

CheckButton* checkButton(QAction* action, QWidget* parent)
{
    return new CheckButton(action, parent);
}
