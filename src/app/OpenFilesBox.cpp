#include "OpenFilesBox.h"

#include "BarButton.h"
#include "LastRunLine.h"
#include "TextLabel.h"
#include "UIColors.h"
#include "WindowActions.h"
#include "state/MyHomePageState.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

OpenFilesBox::OpenFilesBox(const MyHomePageState& state, WindowActions& actions, QWidget* parent)
    : Surface(UIColors::gray2, parent), _state(state), _actions(actions)
{
    setAcceptDrops(true);
    _openFiles = barButton(actions.action(Command::OpenFiles), WindowActions::glyph(Command::OpenFiles), this);
    _openFolder = barButton(actions.action(Command::OpenFolder), WindowActions::glyph(Command::OpenFolder), this);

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
    // One line, not a dialog: the drop box stays usable for the next try.
    _loadError = textLabel(QString(), 14, this);
    _loadError->setAlignment(Qt::AlignCenter);
    _loadError->setWordWrap(true);
    _loadError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addSpacing(10);
    column->addWidget(_loadError);
    _lastRun = new LastRunLine(state, actions, this);
    column->addSpacing(16);
    column->addWidget(_lastRun);
    column->addStretch(1);
    refresh();
}

void OpenFilesBox::refresh()
{
    setColor(_state.dragging ? UIColors::green1 : UIColors::gray2);
    _loadError->setText(_state.loadError);
    _loadError->setVisible(!_state.loadError.isEmpty());
    _lastRun->refresh();
}

// While busy (a run, or renames still on their way) the box ignores drags
// altogether: refusing the enter also means no leave or drop follows for that
// drag.
void OpenFilesBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (!_state.canLoad() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    _actions.trigger(Command::DragEntered);
}

void OpenFilesBox::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    _actions.trigger(Command::DragExited);
}

void OpenFilesBox::dropEvent(QDropEvent* event)
{
    if (!_state.canLoad()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drag is over before the items are handed on, so the box is back in
    // its resting colour whatever the drop loads.
    _actions.trigger(Command::DragExited);
    _actions.trigger(Command::DropFiles, QVariant::fromValue(event->mimeData()->urls()));
}
