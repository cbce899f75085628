#include "BottomBar.h"

#include "BarButton.h"
#include "CheckButton.h"
#include "SummaryLabel.h"
#include "TextLabel.h"
#include "UIColors.h"
#include "WindowActions.h"
#include "WrappingLabel.h"
#include "state/MyHomePageState.h"
#include "words/AccuracySuggestion.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QString BottomBar::progressText(qint64 progress)
{
    return progress < 0 ? QString() : QString::number(progress) + u'%';
}

BottomBar::BottomBar(const MyHomePageState& state, WindowActions& actions, QWidget* parent)
    : Surface(UIColors::gray1, parent), _state(state)
{
    // Above the bar's own row, after a run that left codes unread.
    _suggestion = new QWidget(this);
    _suggestionText = asTextLabel(new WrappingLabel(_suggestion), 13);
    _suggestionText->setAccessibleName(QStringLiteral("Suggestion"));
    _retry = barButton(actions.action(Command::RetryAtFullSize), std::nullopt, _suggestion);
    auto* suggestionRow = new QHBoxLayout(_suggestion);
    suggestionRow->setContentsMargins(0, 0, 0, 0);
    suggestionRow->setSpacing(12);
    suggestionRow->addWidget(_suggestionText, 1);
    suggestionRow->addWidget(_retry);
    _suggestion->hide();

    _progress = textLabel(QString(), 14, this);
    _progress->setAccessibleName(QStringLiteral("Progress"));
    _summary = new SummaryLabel(this);
    asTextLabel(_summary, 14);
    _summary->setAccessibleName(QStringLiteral("Summary"));
    // The summary's count of failed files, pressed.
    QAction* nextFailure = actions.action(Command::ShowNextFailure);
    connect(_summary, &QLabel::linkActivated, nextFailure, &QAction::trigger);

    _maximizeAccuracy = checkButton(actions.action(Command::ToggleMaximizeAccuracy), this);
    _dryRun = checkButton(actions.action(Command::ToggleDryRun), this);

    _run = new FlatButton(this);
    _run->setFixedWidth(runButtonWidth);
    _run->setBackground(UIColors::gray3);
    _run->setForeground(UIColors::text);
    _run->setPadding(QMargins(4, 8, 4, 8));
    _run->setAction(actions.action(Command::ToggleRunning));

    // The toggles sit at the style's own spacing; the Run button stands exactly
    // 10 units after them.
    auto* toggles = new QHBoxLayout;
    toggles->addWidget(_maximizeAccuracy);
    toggles->addWidget(_dryRun);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(_progress);
    row->addSpacing(12);
    row->addWidget(_summary, 1);
    row->addLayout(toggles);
    row->addSpacing(10);
    row->addWidget(_run);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 8, 6);
    layout->setSpacing(6);
    layout->addWidget(_suggestion);
    layout->addLayout(row);
    refresh();
}

void BottomBar::refresh()
{
    _progress->setText(progressText(_state.progress));
    _summary->setLine(_state.summary());
    const qsizetype retry = _state.running ? 0 : _state.photosToRetryAtFullSize();
    _suggestion->setVisible(retry > 0);
    if (retry > 0) _suggestionText->setText(AccuracySuggestion::line(retry));
    // Stop always works; Run waits while renames are still on their way.
    const QAction* run = _run->action();
    _run->setForeground(run->isEnabled() ? UIColors::text : UIColors::disabled);
    _run->setGlyph(_state.running ? Icons::Kind::Stop : Icons::Kind::Play);
    _run->setText(u' ' + run->text());
    _run->setAccessibleName(run->text());
}
