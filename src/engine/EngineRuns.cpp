// The engine's runs kept: the journals' folder and lock, the history's read
// and a run's read-back.
#include "Engine.h"

#include "concurrency/WhenFinished.h"
#include "files/FileLoader.h"
#include "rename/RenameQueue.h"
#include "rename/RunJournal.h"
#include "rename/RunJournalRestore.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

QString Engine::journalFolder() const
{
    if (!_services.journal.isEmpty()) return _services.journal;
    return RunJournal::defaultFolder();
}

bool Engine::takeLock()
{
    QString why;
    const JournalLock::State state = _lock.acquire(&why);
    if (state == JournalLock::State::Busy) {
        Q_EMIT writerBusy();
        return false;
    }
    // A folder that takes no lock takes no journal either: the first record
    // says why, and nothing is renamed.
    if (state == JournalLock::State::Unavailable) qCWarning(lcEngine).noquote() << "No journal lock:" << why;
    return true;
}

void Engine::releaseLockWhenIdle()
{
    _renameQueue->whenIdle([this] {
        if (!_run) _lock.release();
    });
}

void Engine::readHistory(std::function<void(const QList<RunHistory::PastRun>&)> then)
{
    const QString folder = journalFolder();
    // Whether there is any journal at all is a look at the disk too: off this
    // thread, like the rest, and without holding anything off until then.
    const QFuture<bool> found = QtConcurrent::run([folder] {
        const QString legacy = RunHistory::legacyJournalOf(folder);
        return !RunHistory::ids(folder).isEmpty() || (!legacy.isEmpty() && QFileInfo::exists(legacy));
    });
    whenFinished(found, this, [this, then](QFuture<bool> exists) {
        if (!exists.result()) {
            _history.clear();
            Q_EMIT historyRead();
            if (then) then(_history);
            return;
        }
        readHistoryNow(then);
    });
}

void Engine::readHistoryNow(std::function<void(const QList<RunHistory::PastRun>&)> then)
{
    const QString folder = journalFolder();
    // Made whole only by the one writer, and never while this engine writes.
    const bool tidies = !busy() && _lock.acquire() == JournalLock::State::Held;
    struct Read
    {
        QList<RunHistory::PastRun> runs;
        QStringList problems;
    };
    auto read = std::make_shared<Read>();
    _renameQueue->enqueueWork(
        [folder, tidies, read] {
            if (tidies) read->problems = RunJournalRestore::tidy(folder);
            read->runs = RunHistory::list(folder, tidies ? nullptr : &read->problems);
        },
        [this, read, then] {
            _history = read->runs;
            for (const QString& problem : std::as_const(read->problems))
                Q_EMIT journalProblem(problem);
            Q_EMIT historyRead();
            // Once the read is done, so that what then starts is not held off.
            if (then) _renameQueue->whenIdle([this, then] { then(_history); });
        });
    if (tidies) releaseLockWhenIdle();
    Q_EMIT busyStarted();
}

void Engine::reopenRun(const QString& id, std::function<void(bool reopened)> then)
{
    const QString folder = journalFolder();
    const quint64 generation = _loader->generation();
    const quint64 list = _list;
    // Whatever the user did meanwhile wins; the run waits for a later Show.
    const auto stillWanted
        = [this, generation, list] { return generation == _loader->generation() && list == _list && _files.isEmpty(); };
    // Reading a run back settles what a crash left and writes into its
    // journal: the one writer's work.
    if (busy() || !stillWanted() || !takeLock()) {
        if (then) then(false);
        return;
    }
    struct Read
    {
        RunJournalRestore::Restored restored;
        QString path;
        QStringList problems;
        QList<RunHistory::PastRun> runs;
    };
    auto read = std::make_shared<Read>();
    _renameQueue->enqueueWork(
        [folder, id, read] {
            read->problems = RunJournalRestore::tidy(folder);
            read->runs = RunHistory::list(folder);
            if (id.isEmpty()) {
                const auto newest = std::find_if(read->runs.cbegin(), read->runs.cend(),
                    [](const RunHistory::PastRun& run) { return run.undoable; });
                if (newest == read->runs.cend()) return;
                read->path = newest->path;
            } else {
                read->path = RunHistory::pathOf(folder, id);
            }
            read->restored = RunJournalRestore::restore(read->path);
            if (!read->restored.problem.isEmpty()) read->problems.append(read->restored.problem);
            // What the read-back mended shows in the list.
            read->runs = RunHistory::list(folder);
        },
        [this, stillWanted, then, read] {
            _history = read->runs;
            for (const QString& problem : std::as_const(read->problems))
                Q_EMIT journalProblem(problem);
            Q_EMIT historyRead();
            const bool reopened = !read->restored.files.isEmpty() && stillWanted();
            if (reopened) {
                replaceFiles(std::move(read->restored.files), read->restored.run.folder);
                const auto journal = std::make_shared<RunJournal>(RunJournal::continuing(read->path, _files));
                _journalOfRow = QList<std::shared_ptr<RunJournal>>(_files.size(), journal);
            }
            // Once the read-back is done, so that Undo can follow at once.
            if (then) _renameQueue->whenIdle([then, reopened] { then(reopened); });
            releaseLockWhenIdle();
        });
    // Busy from now until the list is back.
    Q_EMIT busyStarted();
}
