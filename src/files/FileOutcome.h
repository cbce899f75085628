#pragma once

#include "Reason.h"

#include <QString>
#include <QStringList>

// What the last run made of one file, or Undo after it. A new record has
// none; a run's report replaces it whole.
struct FileOutcome
{
    // The path the run gave the file (or, in a dry run, would have), or
    // where a failed rename left it; empty when it has none.
    QString newPath;
    // The QR value that applied when a run last handled the file.
    QString qr;
    bool wasDryRun = false;
    bool processed = false;
    // Why the file was left as it is; none when it got its new name.
    Reason reason;
    // This photo gave a code when a run last read it: it is a card.
    bool codeFound = false;
    // The name of the photo whose code gave qr; empty when qr is.
    QString source;
    // The folders a run made for the file's new name, top first; Undo
    // removes them once they are empty.
    QStringList foldersMade;
    // Where each companion of the file is now when a run moved it, in the
    // record's order; empty when none moved.
    QStringList companionPaths;

    // Handled by a run with Dry Run off: a later run skips it, and only such
    // a file has anything on disk for Undo to take back.
    bool isDone() const { return processed && !wasDryRun; }

    // What Undo leaves: the value and the dry-run mark stay (nothing reads
    // them until a run handles the file again), everything else goes.
    FileOutcome undone() const
    {
        FileOutcome reset;
        reset.qr = qr;
        reset.wasDryRun = wasDryRun;
        return reset;
    }

    bool operator==(const FileOutcome&) const = default;
};
