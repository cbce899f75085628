#pragma once

#include <QtGlobal>

// What the engine keeps of the current or last run over the loaded list,
// for the summary line of the window and of the command line.
struct RunFacts
{
    enum class Phase { None, Running, Completed, Stopped };

    Phase phase = Phase::None;
    bool dryRun = false;
    // Files handled or skipped so far, and in the whole run.
    qsizetype done = 0;
    qsizetype count = 0;
};
