#include "TopBar.h"

#include "BarButton.h"
#include "MyHomePageState.h"
#include "UIColors.h"

#include <QHBoxLayout>

#include <algorithm>

TopBar::TopBar(
    const MyHomePageState& state, std::function<void()> closeFiles, std::function<void()> undo, QWidget* parent)
    : Surface(UIColors::gray2, parent), _state(state)
{
    const auto anyFileLoaded = [&state] { return !state.files.isEmpty(); };
    // Stops at the first handled file, so the test stays cheap on long lists.
    const auto anyFileProcessed = [&state] {
        return std::any_of(state.files.cbegin(), state.files.cend(), [](const UIFile& file) { return file.processed; });
    };
    _closeFiles
        = barButton(anyFileLoaded, Icons::Kind::Close, std::move(closeFiles), QStringLiteral("Close Files"), this);
    _undo = barButton(anyFileProcessed, Icons::Kind::Undo, std::move(undo), QStringLiteral("Undo"), this);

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
