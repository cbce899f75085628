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

// The file at the job's path, if it is still the one the job is about: the
// outcome says why not otherwise, and nothing may be moved.
static bool isStillThere(const FileMove& file, RenameDisk& disk, RenameOutcome& outcome)
{
    const FileIdentity found = disk.identityOf(file.from);
    if (found.isSameFileAs(file.identity)) return true;
    // Gone, or another file, a folder or a link in its place.
    outcome.changedOnDisk = found.exists();
    outcome.error = outcome.changedOnDisk ? QStringLiteral("Another file, a folder or a link is in its place.")
                                          : SafeRename::failed(SafeRename::Reason::Vanished).error;
    return false;
}

// What the move left: the file as it is now where it went, and why it failed.
static void noteMove(const FileMove& file, bool movesFiles, RenameDisk& disk, RenameOutcome& outcome)
{
    if (movesFiles && !outcome.used.isEmpty()) outcome.moved = disk.identityOf(outcome.used);
    if (!outcome.ok()) qCWarning(lcRename).noquote() << "Renaming" << file.from << "failed:" << outcome.error;
}

static RenameOutcome move(const RunRename& job, RenameDisk& disk)
{
    RenameOutcome outcome { job.file.record, job.file.from, {}, {}, {}, {}, false };
    if (isStillThere(job.file, disk, outcome)) {
        NamePlanner::Placement placed = job.planner->place(job.file.from, job.newName, disk);
        outcome.used = placed.path;
        outcome.error = placed.error;
        outcome.foldersMade = std::move(placed.foldersMade);
    }
    noteMove(job.file, !job.planner->isDryRun(), disk, outcome);
    return outcome;
}

static RenameOutcome move(const UndoRename& job, RenameDisk& disk)
{
    RenameOutcome outcome { job.file.record, job.file.from, {}, {}, {}, {}, false };
    if (isStillThere(job.file, disk, outcome)) {
        if (const SafeRename::Result renamed = disk.rename(job.file.from, job.to); renamed.ok()) {
            outcome.used = job.to;
        } else {
            outcome.used = renamed.leftAt;
            outcome.error = renamed.error;
        }
    }
    noteMove(job.file, true, disk, outcome);
    for (const QString& folder : job.foldersToRemove) {
        if (!disk.removeFolder(folder) && disk.isFolder(folder)) outcome.foldersLeft.append(folder);
    }
    return outcome;
}

template <typename Job> static RenameOutcome performJob(const Job& job, RenameDisk& disk)
{
    if (!job.file.journal) return move(job, disk);
    JournaledDisk journaled(disk, *job.file.journal, job.file.record.row, job.file.qr);
    return move(job, journaled);
}

RenameOutcome RenameQueue::perform(const RunRename& job, RenameDisk& disk)
{
    return performJob(job, disk);
}

RenameOutcome RenameQueue::perform(const UndoRename& job, RenameDisk& disk)
{
    return performJob(job, disk);
}

template <typename Job> void RenameQueue::enqueueJob(Job job, Done done)
{
    auto outcome = std::make_shared<RenameOutcome>();
    enqueueWork([job = std::move(job), disk = _disk, outcome] { *outcome = perform(job, *disk); },
        [outcome, done = std::move(done)] { done(*outcome); });
}

void RenameQueue::enqueue(RunRename job, Done done)
{
    enqueueJob(std::move(job), std::move(done));
}

void RenameQueue::enqueue(UndoRename job, Done done)
{
    enqueueJob(std::move(job), std::move(done));
}

void RenameQueue::enqueueWork(std::function<void()> work, std::function<void()> done)
{
    ++_pending;
    whenFinished(QtConcurrent::run(&_pool, std::move(work)), this, [this, done = std::move(done)](QFuture<void>) {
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
    runWhileIdle();
}
