#pragma once

#include "Surface.h"

#include <QList>

#include <functional>

class FlatButton;

// One formatter button: the same look at all times, and a press that appends
// its formatter to the format, during a run too.
FlatButton* formatButton(const QString& label, const QString& formatter,
    const std::function<void(const QString&)>& insertFormatter, QWidget* parent);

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

// The row of formatter buttons under the format bar: QR Data, File Name and
// File Number, each appending its formatter to the format.
class FormatGenerators : public Surface
{
    Q_OBJECT
public:
    explicit FormatGenerators(const std::function<void(const QString&)>& insertFormatter, QWidget* parent = nullptr);

    const QList<FlatButton*>& buttons() const { return _buttons; }

private:
    QList<FlatButton*> _buttons;
};
