#pragma once

#include "RunFacts.h"

#include "files/FolderReader.h"
#include "files/UIFile.h"
#include "qr-reader-ffi/ReadResult.h"
#include "rename/JournalLock.h"
#include "rename/RenameRun.h"
#include "rename/RunHistory.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FileLoader;
class RenameDisk;
class RenameQueue;
class RunJournal;
struct RenameOutcome;

// The loaded list and everything that happens to it: loading, the rename run,
// Undo and the journal that lets Undo outlive the process. The window's state
// and the command line drive this one engine; it lives on their thread and
// does its disk work elsewhere.
//
// Every change to a record is announced by recordsChanged with its rows, a
// new list by listReplaced. A run's report on a file is announced first by
// fileHandled, then by recordsChanged.
class Engine : public QObject
{
    Q_OBJECT
public:
    // Stand-ins for the platform that tests provide; empty members mean the real thing.
    struct Services
    {
        ReadQrFunction readQr;
        // How many reads a run keeps in flight ahead of the file in hand;
        // 0 means one per core, 1 reads one file at a time.
        int readAhead = 0;
        // What renames go through.
        std::shared_ptr<RenameDisk> disk = nullptr;
        // The folder that keeps the journals of the last real runs; empty
        // means "runs" in the application's data folder.
        QString journal {};
    };

    explicit Engine(Services services, QObject* parent = nullptr);
    ~Engine() override;

    const QList<UIFile>& files() const { return _files; }
    // The number of the loaded list: grows whenever the list is replaced.
    quint64 listNumber() const { return _list; }
    // Where the loaded list came from: the folder chosen, or the one of its
    // first file; empty for a closed list and one reopened from the journal.
    const QString& listFolder() const { return _listFolder; }
    const RunFacts& lastRun() const { return _lastRun; }

    // Whether a run is in progress, or renames of a stopped run or of Undo
    // (or the journal's read-back) are still on their way: files may still
    // move, so nothing may read, rename or replace them.
    bool busy() const;
    // Whether a run handled a file that Undo would reset.
    bool hasHandledFiles() const;

    // Loading: the list is replaced once every rename asked for so far is in,
    // unless a later load, a cancel or a run has come first. A load that fails
    // as a whole leaves the list as it is and says why (loadFailed).
    void load(FolderReader::Request request);
    void cancelLoad();
    void closeFiles();
    // Puts list in place at once, as a finished load does.
    void replaceFiles(QList<UIFile> list, const QString& folder = {});

    // Starts a run over the loaded list; false while busy. A run over a list
    // of files that are all done ends within this call.
    bool startRun(const RunOptions& options);
    // Stops reading at once; the renames already asked for finish and are
    // reported, then runFinished follows.
    void stopRun();
    // Puts a run's report on its record, unless its list has been replaced
    // since: what the run does with every file it reports.
    void applyReport(const HandledFile& handled);

    // Renames back every file a run renamed and resets every record; false
    // while busy, when no file was handled, or when another program writes
    // the journals (writerBusy). A photo probably the run's but edited since
    // goes back only with includeChanged; else it stays done, marked so, for
    // a later undo(true).
    bool undo(bool includeChanged = false);

    // The runs kept, newest first, as last read (readHistory).
    const QList<RunHistory::PastRun>& history() const { return _history; }
    // Reads the runs kept (off this thread), first making the history whole
    // when no other program writes it now (a crash's leftovers, a journal of
    // the time before the history); then gets the runs.
    void readHistory(std::function<void(const QList<RunHistory::PastRun>& runs)> then = {});
    // Reads run id back (off this thread), the newest that Undo may take
    // back when id is empty, and, when it has photos to take back and
    // nothing was loaded meanwhile, makes its list the loaded one, marked as
    // the run left it. then gets whether it did.
    void reopenRun(const QString& id, std::function<void(bool reopened)> then = {});
    void reopenLastRun(std::function<void(bool reopened)> then = {}) { reopenRun({}, std::move(then)); }

    // Calls then once every rename asked for so far has its outcome on its
    // record; at once when there is none.
    void whenIdle(std::function<void()> then);
    bool renamesSettled() const;

Q_SIGNALS:
    void listReplaced(quint64 list);
    void loadFailed(const QString& error);
    // A load put files in the list whose names the system gives in bytes that
    // are no text: they stand there as files that cannot be read.
    void namesUndecodable(const QStringList& names);
    void recordsChanged(const QList<qsizetype>& rows);
    // A run's report put on row's record; lastRun() counts it.
    void fileHandled(qsizetype row);
    // A run begins; it walks the list right after this.
    void runStarted();
    void runFinished(RunEnd end);
    // One of Undo's renames is done, or failed.
    void renamedBack(const RenameOutcome& outcome);
    // Disk work began that holds off runs, loads and Undo: the journal's
    // read-back.
    void busyStarted();
    // The last rename asked for is in, and so are the steps that waited for it.
    void settled();
    // A run or Undo was refused: another window or velmora-cli is renaming.
    void writerBusy();
    // A journal kept was damaged or cannot be read now, in one sentence.
    void journalProblem(const QString& problem);
    // history() was read anew.
    void historyRead();

private:
    void finishRun(RenameRun* run, RunEnd end);
    void applyUndoOutcome(const RenameOutcome& outcome);
    void keepFoldersLeft(const QStringList& folders);
    UIFile* recordFor(RecordId id);

    QString journalFolder() const;
    // Takes the journals' lock for a run or Undo; false, said by writerBusy,
    // when another program holds it.
    bool takeLock();
    // Lets the lock go once nothing writes any more.
    void releaseLockWhenIdle();
    // Reads the history, making it whole first when the lock is to be had.
    void readHistoryNow(std::function<void(const QList<RunHistory::PastRun>&)> then);

    Services _services;
    FileLoader* _loader;
    // Every rename on disk, of runs and of Undo, goes through this one queue.
    RenameQueue* _renameQueue;
    // The run in progress, or the stopped one still waiting for its last rename.
    RenameRun* _run = nullptr;
    QList<UIFile> _files;
    quint64 _list = 0;
    QString _listFolder;
    RunFacts _lastRun;
    // For each row of the loaded list, the journal of the run that moved it
    // last, for Undo; null where none did.
    QList<std::shared_ptr<RunJournal>> _journalOfRow;
    // The journal of the run in progress.
    std::shared_ptr<RunJournal> _runJournal;
    JournalLock _lock;
    QList<RunHistory::PastRun> _history;
};
