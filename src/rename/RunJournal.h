#pragma once

#include "RunJournalFormat.h"
#include "SafeRename.h"
#include "files/FileIdentity.h"
#include "files/UIFile.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The journal of one real run: which file of the loaded list went where,
// kept among the runs in the application's data folder (RunHistory) so that
// Undo still works after a quit or a crash. Nothing is written into the
// photo folders. The run's first move writes the journal's file; each move,
// each name it steps through and each folder it makes is recorded before it
// is made (and forced to disk) and after it. Undo's moves back are recorded
// in the same journal. Only one program writes journals at a time
// (JournalLock). Made on the UI thread, then used on the rename thread only.
class RunJournal
{
public:
    using RunInfo = RunJournalFormat::RunInfo;

    // A journal for a new run over files, the list whose rows the records
    // name, kept in folder from the run's first move on.
    RunJournal(QString folder, QList<UIFile> files, RunInfo run);
    // The journal kept at path, going on where it stopped; files: its list,
    // in its rows' order.
    static RunJournal continuing(QString path, QList<UIFile> files);
    // Where the window and velmora-cli keep the runs: "runs" in the
    // application's data folder.
    static QString defaultFolder();

    // Before row's file moves to to; false, with why, when the record could
    // not be written. qr: the value the file is named after; card: the file
    // is the card whose code gave it.
    bool willMove(qsizetype row, const QString& to, const QString& qr, QString* why, bool card = false);
    // Before the move takes a step on its way: a temporary name, a
    // placeholder; false, with why, when the record could not be written.
    bool willStep(qsizetype row, SafeRename::Step step, const QString& path, QString* why);
    // After the move: where the file is now, the file as it is there and the
    // value it is named after; empty and missing when it stayed where it was.
    void moved(qsizetype row, const QString& at, const FileIdentity& identity, const QString& qr, bool card = false);
    // Before a folder is made for row's new name; false, with why, when the
    // record could not be written, and then the folder is not made.
    bool willMakeFolder(qsizetype row, const QString& folder, QString* why);
    // Once it is made, as it is; once Undo (or a failed rename) removed it.
    void madeFolder(qsizetype row, const QString& folder, const FileIdentity& identity);
    void removedFolder(qsizetype row, const QString& folder);
    // Undo found row's file moved or replaced since the run put it at at,
    // and left it alone: the run has nothing more to take back of it.
    void leftAlone(qsizetype row, const QString& at);
    // Whether path is where row's file was loaded from.
    bool isHome(qsizetype row, const QString& path) const;
    // The row of a file's companion: after the rows of the loaded files, the
    // companions of each in turn.
    qsizetype companionRow(qsizetype row, qsizetype companion) const;
    // The journal's file; empty until the run's first record.
    const QString& path() const { return _path; }

private:
    // One file the journal names: a loaded one, or a companion of one.
    struct Entry
    {
        QString path;
        FileIdentity identity;
        // For a companion: the row of its photo; -1 for a loaded file.
        qsizetype of = -1;
    };
    RunJournal(QList<UIFile> files);
    static QList<Entry> entriesOf(const QList<UIFile>& files);

    bool begin(QString* why);
    bool append(const QJsonObject& record, bool durable, QString* why);
    void note(const QJsonObject& record);

    QString _folder;
    QString _path;
    RunInfo _run;
    QList<Entry> _entries;
    // For each loaded file, the row of its first companion.
    QList<qsizetype> _firstCompanion;
};
