#pragma once

#include "Surface.h"

class BarButton;
class LastRunLine;
class MyHomePageState;
class QLabel;
class WindowActions;

// What the files area shows while no file is loaded: an invitation to drop
// files or folders, and the two dialogs. It is the window's only drop target.
class OpenFilesBox : public Surface
{
    Q_OBJECT
public:
    OpenFilesBox(const MyHomePageState& state, WindowActions& actions, QWidget* parent = nullptr);

    void refresh();

    BarButton* openFilesButton() const { return _openFiles; }
    BarButton* openFolderButton() const { return _openFolder; }
    // Why the last load failed; hidden when it did not.
    QLabel* loadErrorLabel() const { return _loadError; }
    // The last run to take back; hidden while there is none.
    LastRunLine* lastRunLine() const { return _lastRun; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const MyHomePageState& _state;
    WindowActions& _actions;
    BarButton* _openFiles;
    BarButton* _openFolder;
    QLabel* _loadError;
    LastRunLine* _lastRun;
};
