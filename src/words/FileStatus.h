#pragma once

#include "files/UIFile.h"

#include <QString>

// Where a file stands after the last run, in one word: the summary counts
// these, the command line and the report print them.
enum class FileStatus {
    Renamed,
    // Named in a dry run.
    WouldBeRenamed,
    // Left as it is, for a reason that is no failure.
    Unchanged,
    Failed,
    // The run has not come to it (yet), or none has run.
    NotHandled,
};

FileStatus statusOf(const UIFile& file);

// "renamed", "would be renamed", "unchanged", "failed", "not handled": the
// words of the summary line.
QString statusWord(FileStatus status);
