#pragma once

#include "Surface.h"

#include <QList>

class FlatButton;
class QHBoxLayout;
class QAction;
class WindowActions;

// One formatter button: the same look at all times, and a press that appends
// its token to the format, during a run too.
FlatButton* formatButton(QAction* insertToken, QWidget* parent);

// How far each formatter button stands in from the left of its place; only
// Windows has the inset.
constexpr int formatButtonInset()
{
#ifdef Q_OS_WIN
    return 8;
#else
    return 0;
#endif
}

// The row of formatter buttons under the format bar, one per token of the
// format (QR Data, File Name, File Number, Counter) and one per column of the
// roster loaded, each appending its token. The roster's buttons scroll when
// there are more than the window's width shows.
class FormatGenerators : public Surface
{
    Q_OBJECT
public:
    explicit FormatGenerators(const WindowActions& actions, QWidget* parent = nullptr);

    const QList<FlatButton*>& buttons() const { return _buttons; }

private:
    void makeButtons();

    const WindowActions& _actions;
    QHBoxLayout* _row;
    QList<FlatButton*> _buttons;
};
