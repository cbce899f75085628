#pragma once

#include <QtGlobal>

// What the engine keeps of the current or last run over the loaded list, or
// of the Undo after it, for the summary line of the window and of the
// command line.
struct RunFacts
{
    enum class Phase { None, Running, Completed, Stopped, Undoing, Undone };

    Phase phase = Phase::None;
    bool dryRun = false;
    // Files handled or skipped so far, and in the whole run; for Undo, the
    // renames back that have their outcome, and all it asked for.
    qsizetype done = 0;
    qsizetype count = 0;
    // The run read every photo at full size.
    bool maximizeAccuracy = false;
    // What Undo did: photos back under their old names, photos left where
    // they are because they were moved or changed since the run, and renames
    // back that failed.
    qsizetype renamedBack = 0;
    qsizetype leftAlone = 0;
    qsizetype notRenamedBack = 0;
};
