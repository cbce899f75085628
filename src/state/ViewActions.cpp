// The state's operations for looking at the list: the row the user is on, the
// viewer over it, the failures link and whether the table follows the run.
#include "MyHomePageState.h"
#include "RowRules.h"

#include "files/PathTerms.h"

#include <QDir>
#include <QStandardPaths>

QString MyHomePageState::dialogFolder() const
{
    if (!lastFolder.isEmpty()) return lastFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

void MyHomePageState::_selectRow(qsizetype row)
{
    if (files.isEmpty()) return;
    const qsizetype chosen = qBound(qsizetype(0), row, files.size() - 1);
    if (chosen != currentRow) setState([&] { currentRow = chosen; });
}

void MyHomePageState::_openViewer()
{
    if (files.isEmpty() || viewing) return;
    setState([this] {
        if (currentRow < 0 || currentRow >= files.size()) currentRow = 0;
        viewing = true;
    });
}

void MyHomePageState::_closeViewer()
{
    if (viewing) setState([this] { viewing = false; });
}

void MyHomePageState::_stepViewer(int step)
{
    _selectRow(qMax(currentRow, qsizetype(0)) + step);
}

void MyHomePageState::_showNextFailure()
{
    const qsizetype row = RowRules::nextFailedRow(files, currentRow);
    if (row >= 0) _selectRow(row);
}

void MyHomePageState::_showInFolder()
{
    if (hasCurrentRow() && _services.revealFile) _services.revealFile(files.at(currentRow).pathOnDisk());
}

void MyHomePageState::_copyName()
{
    if (hasCurrentRow() && _services.copyText)
        _services.copyText(PathTerms::baseName(files.at(currentRow).pathOnDisk()));
}

void MyHomePageState::_userScrolled(bool rowInHandVisible)
{
    // Only the user's own scrolling during a run counts; the next run follows again.
    if (running && followRun != rowInHandVisible) setState([&] { followRun = rowInHandVisible; });
}

void MyHomePageState::_escape()
{
    if (viewing)
        _closeViewer();
    else if (running)
        _toggleRunning();
}
