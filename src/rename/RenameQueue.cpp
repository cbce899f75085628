#include "RenameQueue.h"

#include "NamePlanner.h"
#include "RenameDisk.h"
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

RenameOutcome RenameQueue::perform(const RenameJob& job, RenameDisk& disk)
{
    RenameOutcome outcome { job.record, job.from, {}, {}, {}, {} };
    if (job.planner) {
        NamePlanner::Placement placed = job.planner->place(job.from, job.newName, disk);
        outcome.used = placed.path;
        outcome.error = placed.error;
        outcome.foldersMade = std::move(placed.foldersMade);
    } else if (const SafeRename::Result renamed = disk.rename(job.from, job.to); renamed.ok()) {
        outcome.used = job.to;
    } else {
        outcome.error = renamed.error;
    }
    if (!outcome.ok()) qCWarning(lcRename).noquote() << "Renaming" << job.from << "failed:" << outcome.error;
    for (const QString& folder : job.foldersToRemove) {
        if (!disk.removeFolder(folder) && disk.isFolder(folder)) outcome.foldersLeft.append(folder);
    }
    return outcome;
}

void RenameQueue::enqueue(RenameJob job, Done done)
{
    ++_pending;
    const QFuture<RenameOutcome> renaming
        = QtConcurrent::run(&_pool, [job = std::move(job), disk = _disk] { return perform(job, *disk); });
    whenFinished(renaming, this, [this, done = std::move(done)](QFuture<RenameOutcome> finished) {
        done(finished.result());
        if (--_pending == 0) runWhileIdle();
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
