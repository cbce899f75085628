#include "FormatGenerators.h"

#include "FlatButton.h"
#include "UIColors.h"
#include "WindowActions.h"

#include <QAction>
#include <QHBoxLayout>

FlatButton* formatButton(QAction* insertToken, QWidget* parent)
{
    auto* button = new FlatButton(parent);
    button->setText(insertToken->text());
    button->setAccessibleName(insertToken->text());
    button->setAccessibleDescription(QStringLiteral("Inserts %1 into the format").arg(insertToken->data().toString()));
    button->setForeground(UIColors::text);
    button->setBackground(UIColors::gray3);
    button->setCornerRadius(6);
    button->setFontPixelSize(12);
    button->setPadding(QMargins(12, 7, 12, 7));
    button->setAction(insertToken);
    return button;
}

FormatGenerators::FormatGenerators(const WindowActions& actions, QWidget* parent)
    : Surface(UIColors::gray4, parent), _actions(actions)
{
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(10, 0, 10, 8);
    _row->setSpacing(8);
    makeButtons();
    connect(&actions, &WindowActions::tokenActionsChanged, this, &FormatGenerators::makeButtons);
}

void FormatGenerators::makeButtons()
{
    while (QLayoutItem* item = _row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _buttons.clear();
    for (QAction* insertToken : _actions.tokenActions()) {
        if (formatButtonInset() > 0) _row->addSpacing(formatButtonInset());
        _buttons.append(formatButton(insertToken, this));
        // A long roster's buttons may be narrowed at the window's edge
        // rather than widen the window; their tooltips still name them.
        _buttons.last()->setMinimumWidth(24);
        _row->addWidget(_buttons.last());
    }
    _row->addStretch(1);
}
