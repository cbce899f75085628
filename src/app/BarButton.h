#pragma once

#include "FlatButton.h"

#include <functional>

// The button of the top bar and the drop box. It is available when no run is in
// progress and its test passes; an unavailable one keeps taking presses and
// only its colour and its empty action tell it apart.
class BarButton : public FlatButton
{
    Q_OBJECT
public:
    BarButton(std::function<bool()> enabled, Icons::Kind icon, std::function<void()> action, const QString& label,
        QWidget* parent = nullptr);

    // Works out availability again from the state; cheap, called on every update.
    void refresh(bool running);
    bool isAvailable() const { return _available; }

private:
    std::function<bool()> _enabled;
    std::function<void()> _action;
    bool _available = false;
};

BarButton* barButton(std::function<bool()> enabled, Icons::Kind icon, std::function<void()> action,
    const QString& label, QWidget* parent);
