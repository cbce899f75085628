#pragma once

#include "FlatButton.h"

// The button of the top bar and the drop box: an action's glyph and words.
// An unavailable one keeps taking presses, and only its colour and its
// disabled action, which ignores them, tell it apart.
class BarButton : public FlatButton
{
    Q_OBJECT
public:
    BarButton(QAction* action, std::optional<Icons::Kind> glyph, QWidget* parent = nullptr);

    bool isAvailable() const;

protected:
    void actionChanged() override;
};

BarButton* barButton(QAction* action, std::optional<Icons::Kind> glyph, QWidget* parent);
