#pragma once

#include "RunJournalFormat.h"
#include "RunRecords.h"
#include "files/UIFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reads a run back from its journal and puts the disk right after a crash,
// so that Undo works as if the application had never closed. Every function
// here writes (it settles moves, sets damaged journals aside, removes what a
// crash left): only the holder of the JournalLock calls them, on the rename
// thread, in turn with the renames.
namespace RunJournalRestore {

struct Restored
{
    // The list as the run left it: each file still where the run put it
    // (edited or not) is marked done under its new path; one moved or
    // changed since says so and is left alone. Empty when the run has
    // nothing to take back now. The folders the run made are on the first
    // file still away, for Undo.
    QList<UIFile> files;
    // What the journal says of the run.
    RunJournalFormat::RunInfo run;
    // One sentence when the journal was damaged, or cannot be read, or its
    // photos cannot be reached now; empty when all is well.
    QString problem;
};

// Reads the journal at path (settled and tidied as below) and checks the
// disk.
Restored restore(const QString& path);

// Reads the journal at path, as RunRecords does. One that cannot be read
// whole is never removed: it is set aside beside itself (".damaged") and
// problem names it; when only records of it are damaged, the journal goes on
// with the records that check out. A move cut short by a crash is settled
// from the disk: the photo is found by its numbers or its fingerprint where
// the move began, where it was going or where it stepped aside to; a second
// link or an empty placeholder of the move's own goes. Folders the run
// recorded that are left empty with nothing of the run in them go too.
RunRecords load(const QString& path, QString* problem);

// Makes the history of folder whole, as at start: takes in the journal of
// the last run that was kept before runs had a history, and loads every run
// as load() does. Returns the problems it met, a sentence each.
QStringList tidy(const QString& folder);

} // namespace RunJournalRestore
