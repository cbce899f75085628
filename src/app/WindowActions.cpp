#include "WindowActions.h"

#include "rename/FormatTokens.h"
#include "state/MyHomePageState.h"

#include <QAction>
#include <QWidget>

WindowActions::WindowActions(MyHomePageState& state, QWidget* window) : QObject(window), _state(state)
{
    for (const CommandInfo& info : MyHomePageState::commands()) {
        if (info.text.isEmpty()) continue;
        auto* action = new QAction(info.text, this);
        action->setObjectName(info.name);
        if (!info.toolTip.isEmpty()) action->setToolTip(info.toolTip);
        QList<QKeySequence> keys;
        for (const QString& shortcut : info.shortcuts)
            keys.append(QKeySequence(shortcut, QKeySequence::PortableText));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(info.checked != nullptr);
        const Command command = info.command;
        connect(action, &QAction::triggered, this, [this, command] { trigger(command); });
        window->addAction(action);
        _actions.insert(command, action);
    }
    makeTokenActions();
    update();
}

QAction* WindowActions::makeTokenAction(const QString& label, const QString& text, const QString& description)
{
    auto* action = new QAction(label, this);
    action->setObjectName(QStringLiteral("insert-token:") + text);
    action->setData(text);
    action->setToolTip(QStringLiteral("Insert %1: %2").arg(text, description));
    connect(action, &QAction::triggered, this, [this, text] { trigger(Command::InsertToken, text); });
    return action;
}

void WindowActions::makeTokenActions()
{
    // The buttons that show the old actions go after they hear of the new.
    for (QAction* old : std::as_const(_tokenActions))
        old->deleteLater();
    _tokenActions.clear();
    _rosterColumns = _state.roster ? _state.roster->columns : QStringList();
    for (const FormatTokens::Token& token : FormatTokens::all()) {
        const bool needsArgument = token.takes && !token.takes({});
        if (!needsArgument) {
            _tokenActions.append(makeTokenAction(token.label, token.text, token.description));
            continue;
        }
        // The roster's columns are the arguments a roster field takes.
        if (&token != &FormatTokens::rosterField()) continue;
        for (const QString& column : std::as_const(_rosterColumns))
            _tokenActions.append(makeTokenAction(column, FormatTokens::textOf(token, column), token.description));
    }
}

std::optional<Icons::Kind> WindowActions::glyph(Command command)
{
    return Icons::named(MyHomePageState::commandInfo(command).icon);
}

void WindowActions::trigger(Command command, const QVariant& argument)
{
    _state.trigger(command, argument);
}

void WindowActions::update()
{
    if ((_state.roster ? _state.roster->columns : QStringList()) != _rosterColumns) {
        makeTokenActions();
        Q_EMIT tokenActionsChanged();
    }
    for (auto it = _actions.cbegin(); it != _actions.cend(); ++it) {
        const CommandInfo& info = MyHomePageState::commandInfo(it.key());
        QAction* action = it.value();
        action->setEnabled(info.available(_state));
        if (info.checked) action->setChecked(info.checked(_state));
    }
    // The one action whose words follow the state: Run becomes Stop.
    _actions.value(Command::ToggleRunning)->setText(_state.running ? QStringLiteral("Stop") : QStringLiteral("Run"));
}
