#pragma once

#include "files/UIFile.h"

#include <QHash>
#include <QList>
#include <QString>

// Reads back the journal of the last real run at start, and checks each file
// on disk: a list whose photos are still where the run left them opens again
// as the run left it, so Undo works as if the application had never closed.
namespace RunJournalRestore {

struct Restored
{
    // The list as the run left it: each file still where the run put it is
    // marked done under its new path; one moved or changed since says so and
    // is left alone. Empty when there is nothing to take back now. The
    // folders the run made are on the first file still away, for Undo.
    QList<UIFile> files;
    // The rows still where the run put them, and where that is.
    QHash<qsizetype, QString> away;
};

// Reads the journal at path and checks the disk. A move cut short by a crash
// is finished or taken back as the disk shows it: a second link to the photo
// or an empty placeholder at its target is removed. A journal with nothing to
// take back is removed, unless its folders cannot be reached now (a card not
// inserted). Runs on the rename thread, in turn with the renames.
Restored restore(const QString& path);

} // namespace RunJournalRestore
