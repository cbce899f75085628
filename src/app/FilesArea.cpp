#include "FilesArea.h"

#include "FileTable.h"
#include "state/MyHomePageState.h"

FilesArea::FilesArea(const MyHomePageState& state, OpenFilesBox::Actions actions, QWidget* parent)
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
    // Both faces follow every update, also the hidden one, so that neither
    // ever shows a state that is gone.
    _openFilesBox->refresh();
    _fileTable->refresh();
    setCurrentWidget(_state.files.isEmpty() ? static_cast<QWidget*>(_openFilesBox) : _fileTable);
}
