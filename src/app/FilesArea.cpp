#include "FilesArea.h"

#include "FileTable.h"
#include "MyHomePageState.h"

FilesArea::FilesArea(MyHomePageState& state, OpenFilesBox::Actions actions, QWidget* parent)
    : QStackedWidget(parent)
    , _state(state)
    , _openFilesBox(new OpenFilesBox(state, std::move(actions), this))
    , _fileTable(new FileTable(state.files, this))
{
    addWidget(_openFilesBox);
    addWidget(_fileTable);
    refresh();
}

void FilesArea::refresh()
{
    if (_state.files.isEmpty()) {
        _openFilesBox->refresh();
        setCurrentWidget(_openFilesBox);
    } else {
        setCurrentWidget(_fileTable);
    }
    // The table follows every update, also while hidden, so that it never
    // shows rows of a list that is gone.
    _fileTable->refresh();
}
