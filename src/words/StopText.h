#pragma once

#include "files/UIFile.h"

#include <QList>
#include <QString>

// What is said when the user stops a run to leave: the window asks before
// it quits, the command line says it in one line on Ctrl+C. The renames done
// are in the journal, so they can be taken back later.
namespace StopText {

// The files the runs over files renamed on disk and that Undo would take back.
qsizetype renamesDone(const QList<UIFile>& files);

// "Stop the run and quit? The 12 renames done so far can be undone at the
// next start."
QString quitQuestion(qsizetype renamesDone);
QString stopAndQuit();
QString keepRunning();

// velmora-cli's line on Ctrl+C: "stopping: the 12 renames done so far can be
// undone with velmora-cli undo"; for a dry run, that nothing was renamed.
QString interrupted(qsizetype renamesDone, bool dryRun);

} // namespace StopText
