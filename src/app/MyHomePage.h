#pragma once

#include "state/MyHomePageState.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class BottomBar;
class QAction;
class QMessageBox;
class FilesArea;
class FormatBar;
class FormatGenerators;
class FormatHintBar;
class QtFileDialogs;
class QtHistoryDialogs;
class QtToolDialogs;
class RosterPanel;
class TopBar;
class WindowActions;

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
    // The action of a command, as the buttons and keys show it; null when
    // the QR reader is missing and the window shows only why.
    QAction* action(Command command) const;

    // The sections; null when the QR reader is missing and the window shows
    // only why.
    TopBar* topBar() const { return _topBar; }
    FormatBar* formatBar() const { return _formatBar; }
    FormatHintBar* formatHintBar() const { return _formatHintBar; }
    FormatGenerators* formatGenerators() const { return _formatGenerators; }
    FilesArea* filesArea() const { return _filesArea; }
    RosterPanel* rosterPanel() const { return _rosterPanel; }
    BottomBar* bottomBar() const { return _bottomBar; }

    // Sizes the window for a screen whose free area is available (in the
    // window's own units): two thirds of it each way, up to
    // largestFirstSize, and at least the minimum size, which shrinks to 90%
    // of the area where that is less. The first window is fitted to its own
    // screen.
    void fitTo(const QSize& available);

    // The most the first window takes of a large screen, and the least it
    // can be made on a roomy one.
    static constexpr QSize largestFirstSize { 1600, 1000 };
    static constexpr QSize preferredMinimumSize { 640, 420 };

protected:
    // During a real run the window asks first: stop and quit, or keep
    // running. It goes once the renames on their way are in.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSections();
    void quitOnceSettled();
    void showLoadError();
    void refresh();
    void focusTheList();

    std::unique_ptr<QtFileDialogs> _dialogs;
    std::unique_ptr<QtToolDialogs> _toolDialogs;
    std::unique_ptr<QtHistoryDialogs> _historyDialogs;
    MyHomePageState* _state;
    WindowActions* _actions = nullptr;
    TopBar* _topBar = nullptr;
    FormatBar* _formatBar = nullptr;
    FormatHintBar* _formatHintBar = nullptr;
    FormatGenerators* _formatGenerators = nullptr;
    FilesArea* _filesArea = nullptr;
    RosterPanel* _rosterPanel = nullptr;
    BottomBar* _bottomBar = nullptr;
    // The user chose to quit; the window closes once nothing is busy.
    bool _quitting = false;
    QPointer<QMessageBox> _quitQuestion;
};
