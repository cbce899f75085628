#pragma once

#include "state/MyHomePageState.h"

#include <QWidget>

#include <memory>

class BottomBar;
class FilesArea;
class FormatBar;
class FormatGenerators;
class QtFileDialogs;
class TopBar;

// The one window. It owns the state and shows it: five sections from top to
// bottom, each updated in place from the state after every state update.
class MyHomePage : public QWidget
{
    Q_OBJECT
public:
    explicit MyHomePage(QWidget* parent = nullptr);
    // Services stand in for the platform (dialogs, QR reads) in tests.
    explicit MyHomePage(MyHomePageState::Services services, QWidget* parent = nullptr);
    ~MyHomePage() override;

    MyHomePageState& state() { return *_state; }

    // The sections; null when the QR reader is missing and the window shows
    // only why.
    TopBar* topBar() const { return _topBar; }
    FormatBar* formatBar() const { return _formatBar; }
    FormatGenerators* formatGenerators() const { return _formatGenerators; }
    FilesArea* filesArea() const { return _filesArea; }
    BottomBar* bottomBar() const { return _bottomBar; }

private:
    void buildSections();
    void showLoadError();
    void refresh();

    std::unique_ptr<QtFileDialogs> _dialogs;
    MyHomePageState* _state;
    TopBar* _topBar = nullptr;
    FormatBar* _formatBar = nullptr;
    FormatGenerators* _formatGenerators = nullptr;
    FilesArea* _filesArea = nullptr;
    BottomBar* _bottomBar = nullptr;
};
