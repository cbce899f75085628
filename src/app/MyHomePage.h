#pragma once

#include <QWidget>

class MyHomePageState;

// The one window. It owns the state and shows it.
class MyHomePage : public QWidget
{
    Q_OBJECT
public:
    explicit MyHomePage(QWidget* parent = nullptr);
    ~MyHomePage() override;

    MyHomePageState& state() { return *_state; }

private:
    void refresh();

    MyHomePageState* _state;
};
