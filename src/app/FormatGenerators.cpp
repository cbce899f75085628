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

FormatGenerators::FormatGenerators(const WindowActions& actions, QWidget* parent) : Surface(UIColors::gray4, parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 8);
    layout->setSpacing(8);
    for (QAction* insertToken : actions.tokenActions()) {
        if (formatButtonInset() > 0) layout->addSpacing(formatButtonInset());
        _buttons.append(formatButton(insertToken, this));
        layout->addWidget(_buttons.last());
    }
    layout->addStretch(1);
}
