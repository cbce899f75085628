#pragma once

#include "FlatButton.h"

#include <functional>

// A toggle drawn as a box and a label. It shows the value the state holds,
// never one of its own, and hands every press to its action, which decides
// whether the press counts.
class CheckButton : public FlatButton
{
    Q_OBJECT
public:
    CheckButton(
        std::function<bool()> value, const QString& label, std::function<void()> action, QWidget* parent = nullptr);

    void refresh(bool running);

protected:
    // The box follows the state alone, so a press does not flip it by itself.
    void nextCheckState() override { }

private:
    std::function<bool()> _value;
};

CheckButton* checkButton(
    std::function<bool()> value, const QString& label, std::function<void()> action, QWidget* parent);
