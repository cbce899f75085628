#pragma once

#include "RenameJob.h"

#include <QList>

class UIFile;

namespace Undo {

// The renames that take back what runs did on disk: every file that a run
// with Dry Run off gave a new path goes back to its old one, last file first,
// so that a name one file left is free again before another needs it; with
// the last of them, the folders the runs made for new names go, each once it
// is empty. The marks decide; the disk is not looked at. list: the loaded list's number,
// for the records the renames belong to. includeChanged: a photo that is
// probably the run's, edited since, goes back too (UndoRename).
QList<UndoRename> plan(const QList<UIFile>& files, quint64 list, bool includeChanged = false);

} // namespace Undo
