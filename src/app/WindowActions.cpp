/*
 * Builds the actions from the command table and the format tokens, and keeps them in step with the
 * state. A triggered action goes through trigger to the state; the way back is update, which sets
 * availability, check marks and words. The token actions also depend on the loaded roster's
 * columns, so update rebuilds them when those differ from the remembered ones. The actions are
 * added to the window so that their shortcuts work without a visible button.
 */
#include "WindowActions.h"

#include "rename/FormatTokens.h"
#include "state/MyHomePageState.h"

#include <QAction>
#include <QWidget>

// The first format tokens have keys of their own, in the order of their buttons.
static constexpr int tokensWithKeys = 9;

QString WindowActions::toolTipWithKey(const QString& toolTip, const QList<QKeySequence>& keys)
{
    if (keys.isEmpty()) return toolTip;
    return QStringLiteral("%1 (%2)").arg(toolTip, keys.first().toString(QKeySequence::NativeText));
}

WindowActions::WindowActions(MyHomePageState& state, QWidget* window) : QObject(window), _state(state), _window(window)
{
    for (const CommandInfo& info : MyHomePageState::commands()) {
        // A command without words gets no action, so looking it up in _actions gives null.
        if (info.text.isEmpty()) continue;
        auto* action = new QAction(info.text, this);
        action->setObjectName(info.name);
        QList<QKeySequence> keys;
        for (const QString& shortcut : info.shortcuts)
            keys.append(QKeySequence(shortcut, QKeySequence::PortableText));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(toolTipWithKey(info.toolTip.isEmpty() ? info.text : info.toolTip, keys));
        // Only a command with a checked function can be checked, the same test update makes before
        // it calls that function.
        action->setCheckable(info.checked != nullptr);
        const Command command = info.command;
        connect(action, &QAction::triggered, this, [this, command] { trigger(command); });
        window->addAction(action);
        _actions.insert(command, action);
        if (info.onRow) _rowActions.append(action);
    }
    makeTokenActions();
    update();
}

void WindowActions::appendTokenAction(const QString& label, const QString& text, const QString& description)
{
    auto* action = new QAction(label, this);
    action->setObjectName(QStringLiteral("insert-token:") + text);
    action->setData(text);
    // The list's size before the append is the new action's index: index 0 gets Ctrl+1 and index 8
    // gets Ctrl+9. Later tokens get no key, and their tooltips then name none.
    if (_tokenActions.size() < tokensWithKeys) {
        action->setShortcut(
            QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_1 + _tokenActions.size()))));
        action->setShortcutContext(Qt::WindowShortcut);
        _window->addAction(action);
    }
    action->setToolTip(toolTipWithKey(QStringLiteral("Insert %1: %2").arg(text, description), action->shortcuts()));
    connect(action, &QAction::triggered, this, [this, text] { trigger(Command::InsertToken, text); });
    _tokenActions.append(action);
}

void WindowActions::makeTokenActions()
{
    // The buttons that show the old actions go after they hear of the new;
    // their keys go now, so that each key has one action.
    for (QAction* old : std::as_const(_tokenActions)) {
        _window->removeAction(old);
        old->setShortcuts({});
        old->deleteLater();
    }
    _tokenActions.clear();
    // Remembered for update to compare with; without this it would rebuild the actions on every
    // call.
    _rosterColumns = _state.roster ? _state.roster->columns : QStringList();
    // Taken by reference because the address is compared with rosterField() below, which a copy
    // would never match.
    for (const FormatTokens::Token& token : FormatTokens::all()) {
        // A token needs an argument when it has a takes function and that function refuses an
        // empty one; an optional argument still gives a plain action.
        const bool needsArgument = token.takes && !token.takes({});
        if (!needsArgument) {
            appendTokenAction(token.label, token.text, token.description);
            continue;
        }
        // The roster's columns are the arguments a roster field takes.
        if (&token != &FormatTokens::rosterField()) continue;
        for (const QString& column : std::as_const(_rosterColumns))
            appendTokenAction(column, FormatTokens::textOf(token, column), token.description);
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
    // No roster counts as no columns, so unloading one also drops its actions. The signal comes
    // after the rebuild, so that listeners read the new list.
    if ((_state.roster ? _state.roster->columns : QStringList()) != _rosterColumns) {
        makeTokenActions();
        Q_EMIT tokenActionsChanged();
    }
    for (auto it = _actions.cbegin(); it != _actions.cend(); ++it) {
        const CommandInfo& info = MyHomePageState::commandInfo(it.key());
        QAction* action = it.value();
        action->setEnabled(info.available(_state));
        // setChecked does not emit triggered, so showing the state here does not send the command
        // back to it.
        if (info.checked) action->setChecked(info.checked(_state));
    }
    // The one action whose words follow the state: Run becomes Stop.
    QAction* run = _actions.value(Command::ToggleRunning);
    // The present text tells which form is shown, so the words change only when running starts or
    // stops. ToggleRunning must have words in the table, or run would be null here.
    if (_state.running != (run->text() == u"Stop")) {
        run->setText(_state.running ? QStringLiteral("Stop") : QStringLiteral("Run"));
        const CommandInfo& info = MyHomePageState::commandInfo(Command::ToggleRunning);
        run->setToolTip(_state.running
                ? toolTipWithKey(QStringLiteral("Stop the run; the renames already started finish"), run->shortcuts())
                : toolTipWithKey(info.toolTip, run->shortcuts()));
    }
}
