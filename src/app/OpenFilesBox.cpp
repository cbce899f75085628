#include "OpenFilesBox.h"

#include "BarButton.h"
#include "MyHomePageState.h"
#include "TextLabel.h"
#include "UIColors.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

OpenFilesBox::OpenFilesBox(MyHomePageState& state, Actions actions, QWidget* parent)
    : Surface(UIColors::gray2, parent), _state(state), _actions(std::move(actions))
{
    setAcceptDrops(true);
    const auto always = [] { return true; };
    _openFiles = barButton(always, Icons::Kind::Image, _actions.browseFiles, QStringLiteral("Open Files"), this);
    _openFolder = barButton(always, Icons::Kind::Folder, _actions.browseDirectory, QStringLiteral("Open Folder"), this);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(_openFiles);
    buttons->addWidget(_openFolder);
    buttons->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch(1);
    for (auto [text, size] :
        { std::pair(QStringLiteral("Drop Files Here"), 24), std::pair(QStringLiteral("or"), 14) }) {
        QLabel* label = textLabel(text, size, this);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    column->addLayout(buttons);
    column->addStretch(1);
    refresh();
}

void OpenFilesBox::refresh()
{
    setColor(_state.dragging ? UIColors::green1 : UIColors::gray2);
    _openFiles->refresh(_state.running);
    _openFolder->refresh(_state.running);
}

void OpenFilesBox::setDragging(bool dragging)
{
    _state.setState([this, dragging] { _state.dragging = dragging; });
}

// While a run is in progress the box ignores drags altogether: refusing the
// enter also means no leave or drop follows for that drag.
void OpenFilesBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (_state.running || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDragging(true);
}

void OpenFilesBox::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (_state.running) return;
    event->accept();
    setDragging(false);
}

void OpenFilesBox::dropEvent(QDropEvent* event)
{
    if (_state.running) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drag is over before the items are handed on, so the box is back in
    // its resting colour whatever the drop loads.
    setDragging(false);
    _actions.handleFileDrop(event->mimeData()->urls());
}
