/*
 * Shows a QAction as a flat button: actionChanged() copies the action's words and picks the text
 * colour by whether it is enabled.
 */
#include "BarButton.h"

#include "UIColors.h"

#include <QAction>

BarButton::BarButton(QAction* action, std::optional<Icons::Kind> glyph, QWidget* parent) : FlatButton(parent)
{
    setGlyph(glyph);
    setBackground(UIColors::gray3);
    setAction(action);
}

bool BarButton::isAvailable() const
{
    return action()->isEnabled();
}

void BarButton::actionChanged()
{
    // The leading spaces belong to the shown text only; the accessible name goes without them.
    setText(QStringLiteral("  ") + action()->text());
    setAccessibleName(action()->text());
    setForeground(isAvailable() ? UIColors::text : UIColors::disabled);
}

BarButton* barButton(QAction* action, std::optional<Icons::Kind> glyph, QWidget* parent)
{
    return new BarButton(action, glyph, parent);
}
