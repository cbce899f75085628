#pragma once

#include "FileTable.h"
#include "OpenFilesBox.h"
#include "PhotoViewer.h"

#include <QStackedWidget>

// The middle of the window: the drop box while no file is loaded, the file
// table once there is one, and the viewer over the table while the user
// looks at a photo. All faces exist from the start; a refresh only picks one
// and updates it.
class FilesArea : public QStackedWidget
{
    Q_OBJECT
public:
    FilesArea(const MyHomePageState& state, WindowActions& actions, QWidget* parent = nullptr);

    void refresh();

    OpenFilesBox* openFilesBox() const { return _openFilesBox; }
    FileTable* fileTable() const { return _fileTable; }
    PhotoViewer* photoViewer() const { return _photoViewer; }

private:
    const MyHomePageState& _state;
    OpenFilesBox* _openFilesBox;
    FileTable* _fileTable;
    PhotoViewer* _photoViewer;
};
