#include "RenameQueue.h"

#include "SafeRename.h"
#include "SafeRenameFailure.h"
#include "files/WhenFinished.h"

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcRename, "velmora.rename")

// Enough to get past any number of copies a folder really holds, few enough
// that a folder refusing every name cannot keep the queue busy for long.
static constexpr int lastCopyTried = 10'000;

RenameQueue::RenameQueue(QObject* parent) : QObject(parent)
{
    // One thread keeps the renames in the order they were asked for.
    _pool.setMaxThreadCount(1);
}

RenameQueue::~RenameQueue()
{
    _pool.waitForDone();
}

RenameOutcome RenameQueue::perform(const RenameJob& job)
{
    RenameOutcome outcome { job.from, job.to, {}, {} };
    QString target = job.to;
    for (int copy = job.copy;;) {
        const SafeRename::Result result = SafeRename::rename(job.from, target);
        if (result.ok()) {
            outcome.used = target;
            return outcome;
        }
        const bool tryAnother = result.status == SafeRename::Status::Taken && job.nameWithCopy && copy < lastCopyTried;
        if (!tryAnother) {
            qCWarning(lcRename).noquote() << "Renaming" << job.from << "to" << target << "failed:" << result.error;
            outcome.error = result.error;
            return outcome;
        }
        target = job.nameWithCopy(++copy);
        if (target.isEmpty()) {
            outcome.error = SafeRename::failed(SafeRename::Reason::TooLong).error;
            return outcome;
        }
    }
}

void RenameQueue::enqueue(RenameJob job, Done done)
{
    ++_pending;
    const QFuture<RenameOutcome> renaming = QtConcurrent::run(&_pool, [job = std::move(job)] { return perform(job); });
    whenFinished(renaming, this, [this, done = std::move(done)](QFuture<RenameOutcome> finished) {
        done(finished.result());
        if (--_pending == 0) {
            const QList<std::function<void()>> waiting = std::exchange(_whenIdle, {});
            for (const auto& then : waiting)
                then();
            if (isIdle()) Q_EMIT idle();
        }
    });
}

void RenameQueue::whenIdle(std::function<void()> then)
{
    if (isIdle())
        then();
    else
        _whenIdle.append(std::move(then));
}
