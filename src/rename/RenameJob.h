#pragma once

#include "NewPathRule.h"
#include "files/FileIdentity.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class NamePlanner;
class RunJournal;

// Which record a rename belongs to: the loaded list, by its number, and the
// row in it. An outcome for a list that has since been replaced belongs to
// no record.
struct RecordId
{
    quint64 list = 0;
    qsizetype row = -1;
};

// A file that moves with the photo (the other picture of its shot, a
// sidecar), within the photo's job.
struct CompanionMove
{
    QString from;
    FileIdentity identity;
    // A run: what follows the photo's new name without its extension.
    QString tail;
    // Undo: where it goes back to.
    QString to;
};

// The file a rename moves, as a value that travels to the rename thread.
struct FileMove
{
    RecordId record;
    QString from;
    // The file as it was loaded, or as its last move left it: nothing else
    // found at from is moved.
    FileIdentity identity;
    // A real run and its Undo: where the moves are recorded, and the value
    // the file is named after, which the record keeps.
    std::shared_ptr<RunJournal> journal;
    QString qr;
    // The photo is a card: its own code gave qr. The journal keeps it, so a
    // run taken up again from it still tells the cards from the portraits.
    bool card = false;
    // They move with the photo or not at all: a run moves them after it,
    // Undo before it, and a companion that cannot move takes the others
    // back.
    QList<CompanionMove> companions;
};

// A run's rename: the name the format gives the file. The run's planner
// chooses the copy that is free when the job's turn comes, and renames the
// file there unless the run is a dry run.
struct RunRename
{
    FileMove file;
    NewName newName;
    std::shared_ptr<NamePlanner> planner;
};

// Undo's rename: back to the path the file was loaded from, exactly.
struct UndoRename
{
    FileMove file;
    QString to;
    // Whether a file that is probably the photo, edited since the run (its
    // picture data the same, nothing else to tell), goes back too; else it
    // is left where it is, for the user to decide.
    bool includeChanged = false;
    // Folders that runs made, removed after the move, whatever its outcome,
    // each only when it is empty; deepest first.
    QStringList foldersToRemove;
};

struct RenameOutcome
{
    RecordId record;
    QString from;
    // The path the file has (or, in a dry run, would have) now when the job
    // moved it, also where a failed rename left it halfway. Empty when it
    // stayed where it was: it keeps its name (no error), or the rename failed.
    QString used;
    // Why it failed; empty when it did not.
    QString error;
    // A run: the folders made for the new name, top first.
    QStringList foldersMade;
    // Undo: the folders to remove that are still there.
    QStringList foldersLeft;
    // It failed because another file, a folder or a link stood at from in
    // place of the file the job was about: nothing was moved.
    bool changedOnDisk = false;
    // How the file at from met the record when the job came to it: an
    // edited photo is moved all the same; one probably edited only by a run,
    // or by Undo told to include it.
    FileIdentity::Match match = FileIdentity::Match::Same;
    // The file as it is at used, read right after the job moved it there (a
    // disk may give it a new time with its new name); missing when the job
    // moved nothing. The next move of the file checks against this.
    FileIdentity moved {};
    // A run: where each companion went and what it is there, in the job's
    // order, when the job moved them; empty when it moved none. Undo: where
    // each companion is now, back home or not, and what it is when it moved.
    QStringList companionsUsed;
    QList<FileIdentity> companionsMoved;
    bool ok() const { return error.isEmpty(); }
};
