/*
 * Lays out the last run's text with Undo, Show and a cross, and fills it from the state. The
 * buttons are built on the window's actions, so this widget handles no clicks itself. It does not
 * listen to the state either: refresh() has to be called when lastRunOffered changes.
 */
#include "LastRunLine.h"

#include "BarButton.h"
#include "TextLabel.h"
#include "WindowActions.h"
#include "state/MyHomePageState.h"
#include "words/HistoryText.h"

#include <QHBoxLayout>
#include <QLabel>

// A word of the line that does what it says, in the line's own size.
static BarButton* linkButton(QAction* action, std::optional<Icons::Kind> glyph, QWidget* parent)
{
    BarButton* button = barButton(action, glyph, parent);
    button->setBackground(std::nullopt);
    button->setPadding({ 2, 2, 4, 2 });
    return button;
}

LastRunLine::LastRunLine(const MyHomePageState& state, const WindowActions& actions, QWidget* parent)
    : QWidget(parent), _state(state)
{
    // The leading :: picks the free function; inside the class, textLabel() would mean its own
    // accessor.
    _text = ::textLabel(QString(), 14, this);
    _undo = linkButton(actions.action(Command::UndoLastRun), std::nullopt, this);
    _show = linkButton(actions.action(Command::ShowLastRun), std::nullopt, this);
    _dismiss = linkButton(actions.action(Command::DismissLastRun), WindowActions::glyph(Command::DismissLastRun), this);
    // The cross says enough; its tooltip says the rest.
    _dismiss->setText({});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // This stretch and the one at the end share the spare width, which centres the line.
    layout->addStretch(1);
    layout->addWidget(_text);
    for (BarButton* button : { _undo, _show }) {
        layout->addWidget(::textLabel(QStringLiteral("\u00B7"), 14, this));
        layout->addWidget(button);
    }
    layout->addSpacing(8);
    layout->addWidget(_dismiss);
    layout->addStretch(1);
    refresh();
}

void LastRunLine::refresh()
{
    const std::optional<RunHistory::PastRun>& run = _state.lastRunOffered;
    setVisible(run.has_value());
    // The hidden labels keep their old text until a run is offered again.
    if (!run) return;
    _text->setText(HistoryText::lastRunLine(*run));
    _text->setToolTip(QStringLiteral("Run %1: %2, format %3").arg(run->id, run->folder, run->format));
    _dismiss->setText({});
}
