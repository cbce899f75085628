#pragma once

#include "OpenFilesBox.h"

#include <QStackedWidget>

class FileTable;

// The middle of the window: the drop box while no file is loaded, the file
// table once there is one. Both faces exist from the start; a refresh only
// picks one and updates it.
class FilesArea : public QStackedWidget
{
    Q_OBJECT
public:
    FilesArea(const MyHomePageState& state, OpenFilesBox::Actions actions, QWidget* parent = nullptr);

    void refresh();

    OpenFilesBox* openFilesBox() const { return _openFilesBox; }
    FileTable* fileTable() const { return _fileTable; }

private:
    const MyHomePageState& _state;
    OpenFilesBox* _openFilesBox;
    FileTable* _fileTable;
};
