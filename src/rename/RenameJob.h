#pragma once

#include "NewPathRule.h"

#include <QString>
#include <QStringList>

#include <memory>

class NamePlanner;

// Which record a rename belongs to: the loaded list, by its number, and the
// row in it. An outcome for a list that has since been replaced belongs to
// no record.
struct RecordId
{
    quint64 list = 0;
    qsizetype row = -1;
};

// One rename on disk, as a value that travels to the rename thread.
struct RenameJob
{
    RecordId record;
    QString from;
    // Undo: the path to go back to, exactly.
    QString to;
    // A run: the name the format gives the file. The run's planner chooses
    // the copy that is free when the job's turn comes, and renames the file
    // there unless the run is a dry run.
    NewName newName;
    std::shared_ptr<NamePlanner> planner;
    // Undo: folders that runs made, removed after the move, whatever its
    // outcome, each only when it is empty; deepest first.
    QStringList foldersToRemove;
};

struct RenameOutcome
{
    RecordId record;
    QString from;
    // The path the file has (or, in a dry run, would have) now; empty on failure.
    QString used;
    // Why it failed; empty when it did not.
    QString error;
    // A run: the folders made for the new name, top first.
    QStringList foldersMade;
    // Undo: the folders to remove that are still there.
    QStringList foldersLeft;
    bool ok() const { return error.isEmpty(); }
};
