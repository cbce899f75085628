#pragma once

#include "RenameJob.h"

#include <QList>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>

class RenameDisk;

// The renames of runs and of Undo, one after the other in the order they are
// asked for, on a rename thread of its own so that the UI thread never waits
// on the disk. Each outcome is handed back on the thread this object lives
// on (the UI thread), in the same order.
class RenameQueue : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const RenameOutcome&)>;

    // disk: what the renames go through; the real disk when null.
    explicit RenameQueue(std::shared_ptr<RenameDisk> disk = {}, QObject* parent = nullptr);
    // Finishes the renames already asked for; their outcomes go nowhere.
    ~RenameQueue() override;

    void enqueue(RunRename job, Done done);
    void enqueue(UndoRename job, Done done);
    // Runs work on the rename thread in its turn, then done on this object's
    // thread: for disk work that must not cross a rename, such as reading
    // back the run journal.
    void enqueueWork(std::function<void()> work, std::function<void()> done);

    // Whether every outcome asked for has been delivered.
    bool isIdle() const { return _pending == 0; }
    // Calls then once every outcome asked for so far has been delivered; at
    // once when the queue is idle.
    void whenIdle(std::function<void()> then);

    // The work of one job; runs on the rename thread.
    static RenameOutcome perform(const RunRename& job, RenameDisk& disk);
    static RenameOutcome perform(const UndoRename& job, RenameDisk& disk);

Q_SIGNALS:
    // The queue has become idle: the last outcome asked for is delivered,
    // and so are the steps that waited for it.
    void settled();

private:
    template <typename Job> void enqueueJob(Job job, Done done);
    void runWhileIdle();

    std::shared_ptr<RenameDisk> _disk;
    QThreadPool _pool;
    int _pending = 0;
    QList<std::function<void()>> _whenIdle;
};
