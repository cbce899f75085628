// The state's renaming operations: the run and Undo plan the work, the state
// starts them and puts what they report on the records.
#include "MyHomePageState.h"
#include "RowRules.h"

#include "rename/RecordUpdate.h"
#include "rename/RenameQueue.h"
#include "rename/RenameRun.h"
#include "rename/Undo.h"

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
    setState([this] {
        running = !running;
        if (running) {
            lastRun = { RunFacts::Phase::Running, dryRun, 0, files.size() };
            rowInHand = RowRules::nextRowInHand(files, -1);
            followRun = true;
        } else {
            lastRun.phase = RunFacts::Phase::Stopped;
            rowInHand = -1;
        }
    });
    if (running)
        _rename();
    else if (_run)
        _run->stop();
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
    // Renames still on their way (of a stopped run, or of Undo) move files
    // that this run is about to read: it starts once they are all in. A run
    // stopped before then never starts.
    const quint64 request = ++_runRequest;
    _renameQueue->whenIdle([this, request, options] {
        if (running && request == _runRequest) startRun(options);
    });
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
    auto* run = new RenameRun(
        files, _list, options, _services.readQr,
        [this](RenameJob job, RenameQueue::Done done) { _renameQueue->enqueue(std::move(job), std::move(done)); },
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
    // A stopped run has shown its end already, when Stop was pressed.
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
    if (!canUndo()) return;
    // The marks tell Undo which renames worked only once every outcome is in.
    _renameQueue->whenIdle([this] { applyUndo(); });
}

void MyHomePageState::applyUndo()
{
    const QList<RenameJob> renames = Undo::plan(files, _list);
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
    for (RenameJob back : renames)
        _renameQueue->enqueue(std::move(back), [this](const RenameOutcome& outcome) { applyUndoOutcome(outcome); });
}

void MyHomePageState::applyUndoOutcome(const RenameOutcome& outcome)
{
    UIFile* file = recordFor(outcome.record);
    if (!file) return;
    // Only a record as Undo left it: nothing has handled it since.
    if (!outcome.ok() && !file->processed && file->newPath().isEmpty()) {
        setState([&] {
            // The file is still under its new name: show it there, and keep it
            // done so that a run skips it and Undo can try again.
            file->setNewPath(outcome.from);
            file->processed = true;
            file->wasDryRun = false;
            file->reason = { Reason::Kind::NotRenamedBack, outcome.error };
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
