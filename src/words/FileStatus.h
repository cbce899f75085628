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
    // Held back, until the user says what they show: a photo that looks
    // like a card whose code could not be read,
    CardUnread,
    // one that shows several codes,
    SeveralCodes,
    // and the photos after either, up to the next code.
    AfterCard,
};

FileStatus statusOf(const UIFile& file);

// The three statuses of photos a run held back for the user.
bool isHeldBack(FileStatus status);

// "renamed", "would be renamed", "unchanged", "failed", "not handled",
// "card?", "codes?", "after card?": the words of the summary line and of
// velmora-cli.
QString statusWord(FileStatus status);
