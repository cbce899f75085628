#pragma once

#include "Icons.h"
#include "state/Commands.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

class MyHomePageState;
class QAction;
class QWidget;

// The window's actions: one QAction for each command of the state's table
// that has words, and one for each token of the format. Buttons and keys
// show them, and update() sets what each shows from the state in one place.
// Views hand the state what is no action (a drop, a click on a row, a
// scroll) through trigger().
class WindowActions : public QObject
{
    Q_OBJECT
public:
    // The actions' shortcuts work anywhere in window.
    WindowActions(MyHomePageState& state, QWidget* window);

    // The action of command; null for a command that is no control.
    QAction* action(Command command) const { return _actions.value(command); }
    // The glyph its controls draw; none when it has none.
    static std::optional<Icons::Kind> glyph(Command command);
    // One action per format token, in the tokens' order, each appending its
    // token; a token that needs an argument has one action for each it may
    // take now: a roster field for each column of the roster loaded.
    const QList<QAction*>& tokenActions() const { return _tokenActions; }
    // The actions of the commands that act on the row the user is on, in
    // the table's order: what a row's context menu offers.
    const QList<QAction*>& rowActions() const { return _rowActions; }

    // "Undo the last run (Ctrl+Z)": a tooltip with the first of keys, in
    // the platform's words.
    static QString toolTipWithKey(const QString& toolTip, const QList<QKeySequence>& keys);

    void trigger(Command command, const QVariant& argument = {});
    // Availability, values and words, from the state.
    void update();

Q_SIGNALS:
    // tokenActions() changed: a roster with other columns was loaded.
    void tokenActionsChanged();

private:
    void appendTokenAction(const QString& label, const QString& text, const QString& description);
    // The token actions for the columns of the roster loaded; the first
    // ones, in the order of their buttons, with keys of their own.
    void makeTokenActions();

    MyHomePageState& _state;
    QHash<Command, QAction*> _actions;
    QList<QAction*> _tokenActions;
    QList<QAction*> _rowActions;
    // The roster columns the token actions were made for.
    QStringList _rosterColumns;
    // Where the token actions' keys work.
    QWidget* _window;
};
