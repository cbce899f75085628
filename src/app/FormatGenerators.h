#pragma once

#include "Surface.h"

#include <QList>

class FlatButton;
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
// format (QR Data, File Name, File Number), each appending its token.
class FormatGenerators : public Surface
{
    Q_OBJECT
public:
    explicit FormatGenerators(const WindowActions& actions, QWidget* parent = nullptr);

    const QList<FlatButton*>& buttons() const { return _buttons; }

private:
    QList<FlatButton*> _buttons;
};
