#pragma once

#include "FlatButton.h"

// A toggle drawn as a box and a label. It shows the value of its action,
// which follows the state, never one of its own, and hands every press to
// the action, which decides whether the press counts.
class CheckButton : public FlatButton
{
    Q_OBJECT
public:
    explicit CheckButton(QAction* action, QWidget* parent = nullptr);

protected:
    // The box follows the action alone, so a press does not flip it by itself.
    void nextCheckState() override { }
    void actionChanged() override;
};

CheckButton* checkButton(QAction* action, QWidget* parent);
