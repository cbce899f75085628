#include "TopBar.h"

#include "BarButton.h"
#include "UIColors.h"
#include "state/MyHomePageState.h"

#include <QHBoxLayout>

TopBar::TopBar(
    const MyHomePageState& state, std::function<void()> closeFiles, std::function<void()> undo, QWidget* parent)
    : Surface(UIColors::gray2, parent), _state(state)
{
    _closeFiles = barButton([&state] { return state.canCloseFiles(); }, Icons::Kind::Close, std::move(closeFiles),
        QStringLiteral("Close Files"), this);
    _undo = barButton(
        [&state] { return state.canUndo(); }, Icons::Kind::Undo, std::move(undo), QStringLiteral("Undo"), this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(_closeFiles);
    layout->addWidget(_undo);
    layout->addStretch(1);
    refresh();
}

void TopBar::refresh()
{
    _closeFiles->refresh(_state.running);
    _undo->refresh(_state.running);
}
