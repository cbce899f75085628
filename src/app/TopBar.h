#pragma once

#include "Surface.h"

#include <functional>

class BarButton;
class MyHomePageState;

// Close Files and Undo, on the top edge of the window.
class TopBar : public Surface
{
    Q_OBJECT
public:
    TopBar(const MyHomePageState& state, std::function<void()> closeFiles, std::function<void()> undo,
        QWidget* parent = nullptr);

    void refresh();

    BarButton* closeFilesButton() const { return _closeFiles; }
    BarButton* undoButton() const { return _undo; }

private:
    const MyHomePageState& _state;
    BarButton* _closeFiles;
    BarButton* _undo;
};
