#pragma once

#include <QWidget>

class BarButton;
class MyHomePageState;
class QLabel;
class WindowActions;

// The one line under the drop box that offers the last run while it can be
// taken back: "Last run: 200 photos in Shoot, 16 Dec 14:02 · Undo · Show",
// and a cross that dismisses it. Hidden when there is no such run.
class LastRunLine : public QWidget
{
    Q_OBJECT
public:
    LastRunLine(const MyHomePageState& state, const WindowActions& actions, QWidget* parent = nullptr);

    void refresh();

    QLabel* textLabel() const { return _text; }
    BarButton* undoButton() const { return _undo; }
    BarButton* showButton() const { return _show; }
    BarButton* dismissButton() const { return _dismiss; }

private:
    const MyHomePageState& _state;
    QLabel* _text;
    BarButton* _undo;
    BarButton* _show;
    BarButton* _dismiss;
};
