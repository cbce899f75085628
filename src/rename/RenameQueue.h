#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

// One rename on disk, as a value that travels to the queue's thread.
struct RenameJob
{
    QString from;
    QString to;
    // When set and to has been taken since it was chosen, the rename tries
    // nameWithCopy(2), nameWithCopy(3), ... instead. Empty: to or nothing.
    std::function<QString(int copy)> nameWithCopy;
    int copy = 1;
};

struct RenameOutcome
{
    QString from;
    // The path the job asked for, and the one actually used (empty on failure).
    QString planned;
    QString used;
    // Why it failed; empty when renamed.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The renames of runs and of Undo, one after the other in the order they are
// asked for, on a thread of their own so that the UI thread never waits on the
// disk. Each outcome comes back on the queue's own thread, in the same order.
class RenameQueue : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const RenameOutcome&)>;

    explicit RenameQueue(QObject* parent = nullptr);
    // Finishes the renames already asked for.
    ~RenameQueue() override;

    void enqueue(RenameJob job, Done done);

    // Whether every outcome asked for has been delivered.
    bool isIdle() const { return _pending == 0; }
    // Calls then once every outcome asked for so far has been delivered; at
    // once when the queue is idle.
    void whenIdle(std::function<void()> then);

    // The work of one job; runs on the queue's thread.
    static RenameOutcome perform(const RenameJob& job);

Q_SIGNALS:
    void idle();

private:
    QThreadPool _pool;
    int _pending = 0;
    QList<std::function<void()>> _whenIdle;
};
