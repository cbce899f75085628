#pragma once

#include "files/UIFile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The runs kept: the journal of each of the last real runs (of the window and
// of velmora-cli alike), one file each in one folder, named after the run's
// number. Undo takes them back newest first; an older run only once no newer
// run still holds a file it moved (the photos are where it left them).
namespace RunHistory {

// How many runs are kept; a run beyond them can no longer be taken back.
inline constexpr qsizetype kept = 20;

// One run as the history lists it.
struct PastRun
{
    QString id;
    // Its journal.
    QString path;
    QDateTime started;
    // The folder of its list, and its format.
    QString folder;
    QString format;
    // The photos it renamed, and those of them still where it put them by
    // its records.
    qsizetype photosRenamed = 0;
    qsizetype photosAway = 0;
    // Whether Undo may take it back now: it has photos away, and no newer
    // run that is not taken back moved one of them on.
    bool undoable = false;
    bool undone() const { return photosAway == 0; }
};

// The runs of folder, newest first, read as they are (nothing on disk
// changes); problems gets a sentence for each journal that cannot be read.
QList<PastRun> list(const QString& folder, QStringList* problems = nullptr);

// Marks each of files that a run of folder renamed and still has where it
// put it (the very file, edited or not) with the name it had and the value
// the run named it after; the newest run that did wins.
void markRenamedFiles(QList<UIFile>& files, const QString& folder);

// The journal of run id in folder.
QString pathOf(const QString& folder, const QString& id);
// The run numbers of folder, newest first.
QStringList ids(const QString& folder);
// The number the next run gets.
QString nextId(const QString& folder);
// Removes the journals beyond the kept ones, oldest first.
void prune(const QString& folder);
// Where a journal of the last run alone was kept before runs had a history:
// "last-run.jsonl" beside folder; empty when folder itself has that name.
QString legacyJournalOf(const QString& folder);

// A run's time as the window and velmora-cli show it: "16 Dec 14:02".
QString whenText(const QDateTime& time);

} // namespace RunHistory
