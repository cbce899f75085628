#include "FilesArea.h"

#include "state/MyHomePageState.h"

FilesArea::FilesArea(const MyHomePageState& state, WindowActions& actions, QWidget* parent)
    : QStackedWidget(parent)
    , _state(state)
    , _openFilesBox(new OpenFilesBox(state, actions, this))
    , _fileTable(new FileTable(state, actions, this))
    , _photoViewer(new PhotoViewer(state, actions, this))
{
    addWidget(_openFilesBox);
    addWidget(_fileTable);
    addWidget(_photoViewer);
    refresh();
}

void FilesArea::refresh()
{
    // Every face follows every update, also a hidden one, so that none ever
    // shows a state that is gone.
    _openFilesBox->refresh();
    _fileTable->refresh();
    _photoViewer->refresh();
    QWidget* face = _openFilesBox;
    if (!_state.files.isEmpty()) face = _state.viewing ? static_cast<QWidget*>(_photoViewer) : _fileTable;
    if (face == currentWidget()) return;
    // The keys go where the user looks: the viewer while it is open, the list after.
    const bool hadFocus = currentWidget() && currentWidget()->hasFocus();
    setCurrentWidget(face);
    if (face == _photoViewer || (hadFocus && face == _fileTable)) face->setFocus();
}
