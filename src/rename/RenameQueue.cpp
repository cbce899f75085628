/*
 * Carries out renames one at a time on a single pool thread and hands each outcome to its
 * callback. A job moves its file only if the one found at its path is still the one loaded; a
 * planner then picks the name, or the job's exact target is used. _pending counts work whose
 * callback has not yet returned, and steps given to whenIdle wait for the queue to run dry.
 */
#include "RenameQueue.h"

#include "JournaledDisk.h"
#include "NamePlanner.h"
#include "RenameDisk.h"
#include "SafeRenameFailure.h"
#include "concurrency/WhenFinished.h"

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcRename, "velmora.rename")

RenameQueue::RenameQueue(std::shared_ptr<RenameDisk> disk, QObject* parent)
    : QObject(parent), _disk(disk ? std::move(disk) : std::make_shared<RenameDisk>())
{
    // One thread keeps the renames in the order they were asked for.
    _pool.setMaxThreadCount(1);
}

RenameQueue::~RenameQueue()
{
    _pool.waitForDone();
}

static RenameOutcome move(const RenameJob& job, RenameDisk& disk)
{
    RenameOutcome outcome { job.record, job.from, {}, {}, {}, {}, false };
    if (const FileIdentity found = disk.identityOf(job.from); !found.isSameFileAs(job.identity)) {
        // Gone, or another file, a folder or a link in its place: move nothing.
        outcome.changedOnDisk = found.exists();
        outcome.error = outcome.changedOnDisk ? QStringLiteral("Another file, a folder or a link is in its place.")
                                              : SafeRename::failed(SafeRename::Reason::Vanished).error;
    } else if (job.planner) {
        NamePlanner::Placement placed = job.planner->place(job.from, job.newName, disk);
        outcome.used = placed.path;
        outcome.error = placed.error;
        outcome.foldersMade = std::move(placed.foldersMade);
    } else if (const SafeRename::Result renamed = disk.rename(job.from, job.to); renamed.ok()) {
        outcome.used = job.to;
    } else {
        // A failed rename can still have moved the file, so its path is kept along with the error.
        outcome.used = renamed.leftAt;
        outcome.error = renamed.error;
    }
    const bool movesFiles = !job.planner || !job.planner->isDryRun();
    // In a dry run used names a path nothing was moved to, so there is no identity to read.
    if (movesFiles && !outcome.used.isEmpty()) outcome.moved = disk.identityOf(outcome.used);
    if (!outcome.ok()) qCWarning(lcRename).noquote() << "Renaming" << job.from << "failed:" << outcome.error;
    for (const QString& folder : job.foldersToRemove) {
        // Removal also fails when the folder is already gone; only one still there is reported as
        // left.
        if (!disk.removeFolder(folder) && disk.isFolder(folder)) outcome.foldersLeft.append(folder);
    }
    return outcome;
}

RenameOutcome RenameQueue::perform(const RenameJob& job, RenameDisk& disk)
{
    if (!job.journal) return move(job, disk);
    // move sees just another RenameDisk, so journaled and plain jobs follow the same steps.
    JournaledDisk journaled(disk, *job.journal, job.record.row, job.qr);
    return move(job, journaled);
}

void RenameQueue::enqueue(RenameJob job, Done done)
{
    // Shared by both lambdas: the work fills it in, and done reads it after the work has finished.
    auto outcome = std::make_shared<RenameOutcome>();
    enqueueWork([job = std::move(job), disk = _disk, outcome] { *outcome = perform(job, *disk); },
        [outcome, done = std::move(done)] { done(*outcome); });
}

void RenameQueue::enqueueWork(std::function<void()> work, std::function<void()> done)
{
    ++_pending;
    whenFinished(QtConcurrent::run(&_pool, std::move(work)), this, [this, done = std::move(done)](QFuture<void>) {
        // Runs before the count drops: a rename enqueued from done takes _pending from 1 to 2,
        // then back to 1, so no waiting step slips in between.
        done();
        if (--_pending > 0) return;
        runWhileIdle();
        if (isIdle()) Q_EMIT settled();
    });
}

void RenameQueue::runWhileIdle()
{
    // A waiting step may ask for renames of its own (Undo does); the steps
    // after it then wait for those too.
    while (isIdle() && !_whenIdle.isEmpty())
        _whenIdle.takeFirst()();
}

void RenameQueue::whenIdle(std::function<void()> then)
{
    _whenIdle.append(std::move(then));
    // On an idle queue the step runs at once, before this call returns.
    runWhileIdle();
}
