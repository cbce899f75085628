// The state's renaming operations: the run and Undo plan the work, the state
// starts them and puts what they report on the records.
#include "MyHomePageState.h"
#include "RowRules.h"

#include "rename/RecordUpdate.h"
#include "rename/RenameQueue.h"
#include "rename/RenameRun.h"
#include "rename/Undo.h"

#include <QDir>

#include <algorithm>
#include <cmath>

static qint64 percentOf(qsizetype done, qsizetype count)
{
    // Quotient first: 23 of 40 is 57.49999999999999 percent, so 57.
    return qint64(std::round(double(done) / double(count) * 100));
}

void MyHomePageState::_insertFormatter(const QString& formatter)
{
    formatController.setText(formatController.text() + formatter);
}

void MyHomePageState::_toggleRunning()
{
    if (running) {
        // A run that has no rename left to wait for ends within stop(), so
        // the update after it already shows the window idle.
        if (_run) _run->stop();
        setState([this] {
            running = false;
            lastRun.phase = RunFacts::Phase::Stopped;
            rowInHand = -1;
        });
        return;
    }
    // Run waits until every rename so far is in, so a run never reads a file
    // that a stopped run or Undo is still moving.
    if (!canRun()) return;
    setState([this] {
        running = true;
        lastRun = { RunFacts::Phase::Running, dryRun, 0, files.size() };
        rowInHand = RowRules::nextRowInHand(files, -1);
        followRun = true;
    });
    _rename();
}

void MyHomePageState::_toggleDryrun()
{
    if (canChangeOptions()) setState([this] { dryRun = !dryRun; });
}

void MyHomePageState::_toggleMaximizeAccuracy()
{
    if (canChangeOptions()) setState([this] { maximizeAccuracy = !maximizeAccuracy; });
}

void MyHomePageState::_rename()
{
    const RunOptions options { formatController.text(), maximizeAccuracy ? 0 : 1500, dryRun, _services.readAhead };
    saveFormat(options.format);
    startRun(options);
}

void MyHomePageState::saveFormat(const QString& format)
{
    if (preferences) {
        preferences->setFormat(format);
        return;
    }
    // The store has not arrived (or never will): write through a store of
    // our own, so the format of this run is still the one kept.
    Preferences().setFormat(format);
}

void MyHomePageState::startRun(const RunOptions& options)
{
    std::shared_ptr<RunJournal> journal = options.dryRun ? nullptr : journalForRun();
    auto* run = new RenameRun(
        files, _list, options, _services.readQr,
        [this, journal](RenameJob job, RenameQueue::Done done) {
            job.journal = journal;
            _renameQueue->enqueue(std::move(job), std::move(done));
        },
        this);
    connect(run, &RenameRun::fileHandled, this, &MyHomePageState::applyHandled);
    connect(run, &RenameRun::finished, this, [this, run](RunEnd end) { finishRun(run, end); });
    _run = run;
    run->start();
}

void MyHomePageState::finishRun(RenameRun* run, RunEnd end)
{
    run->deleteLater();
    if (run != _run) return;
    _run = nullptr;
    // A stopped run has shown its end already, when Stop was pressed; the end
    // of its last renames shows when the queue settles.
    if (end == RunEnd::Completed) {
        setState([this] {
            running = false;
            lastRun.phase = RunFacts::Phase::Completed;
            rowInHand = -1;
        });
    }
}

void MyHomePageState::applyHandled(const HandledFile& handled)
{
    UIFile* file = recordFor(handled.record);
    if (!file) return;
    setState([&] {
        RecordUpdate::apply(*file, handled);
        progress = percentOf(handled.done, handled.count);
        lastRun.done = handled.done;
        // Renames a stopped run still reports move nothing on.
        if (running) rowInHand = RowRules::nextRowInHand(files, handled.record.row);
    });
}

void MyHomePageState::_undo()
{
    // The marks tell Undo which renames worked only once every outcome is in,
    // which canUndo waits for.
    if (!canUndo()) return;
    // Queued first, so the update below already shows the window busy.
    const std::shared_ptr<RunJournal> journal = journalOfList();
    for (RenameJob back : Undo::plan(files, _list)) {
        back.journal = journal;
        _renameQueue->enqueue(std::move(back), [this](const RenameOutcome& outcome) { applyUndoOutcome(outcome); });
    }
    setState([this] {
        for (UIFile& file : files) {
            file.setNewPath({});
            file.processed = false;
            file.reason = {};
            file.codeFound = false;
            file.source.clear();
            file.foldersMade.clear();
        }
        progress = -1;
        lastRun = {};
    });
}

void MyHomePageState::applyUndoOutcome(const RenameOutcome& outcome)
{
    UIFile* file = recordFor(outcome.record);
    if (!file) return;
    // The next run checks the file against what it is now.
    if (outcome.moved.exists()) file->identity = outcome.moved;
    // Only a record as Undo left it: nothing has handled it since.
    if (!outcome.ok() && !file->processed && file->newPath().isEmpty()) {
        setState([&] {
            // The file is still under its new name, or wherever a rename
            // stopped halfway left it: show it there, and keep it done so
            // that a run skips it and Undo can try again.
            file->setNewPath(outcome.used.isEmpty() ? outcome.from : outcome.used);
            file->processed = true;
            file->wasDryRun = false;
            file->reason = outcome.changedOnDisk
                ? Reason { Reason::Kind::ChangedSinceRenamed, QDir::toNativeSeparators(outcome.from) }
                : Reason { Reason::Kind::NotRenamedBack, outcome.error };
        });
    }
    keepFoldersLeft(outcome.foldersLeft);
}

void MyHomePageState::keepFoldersLeft(const QStringList& folders)
{
    if (folders.isEmpty()) return;
    // A folder still holds a photo Undo could not move back: the next Undo
    // tries again, with that photo. One that holds only the user's own files
    // is theirs now.
    const auto away = std::find_if(files.begin(), files.end(),
        [](const UIFile& file) { return file.processed && !file.wasDryRun && !file.newPath().isEmpty(); });
    if (away != files.end()) setState([&] { away->foldersMade += folders; });
}
