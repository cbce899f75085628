#pragma once

#include "Surface.h"

#include <QList>
#include <QUrl>

#include <functional>

class BarButton;
class MyHomePageState;

// What the files area shows while no file is loaded: an invitation to drop
// files or folders, and the two dialogs. It is the window's only drop target.
class OpenFilesBox : public Surface
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> browseFiles;
        std::function<void()> browseDirectory;
        std::function<void(const QList<QUrl>&)> handleFileDrop;
    };

    OpenFilesBox(MyHomePageState& state, Actions actions, QWidget* parent = nullptr);

    void refresh();

    BarButton* openFilesButton() const { return _openFiles; }
    BarButton* openFolderButton() const { return _openFolder; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDragging(bool dragging);

    MyHomePageState& _state;
    Actions _actions;
    BarButton* _openFiles;
    BarButton* _openFolder;
};
