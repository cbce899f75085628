#include "Engine.h"

#include "concurrency/WhenFinished.h"
#include "files/FileLoader.h"
#include "files/ImageFormats.h"
#include "files/PathTerms.h"
#include "rename/RenameQueue.h"
#include "rename/RunJournal.h"
#include "rename/RunJournalRestore.h"
#include "rename/Undo.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

Q_LOGGING_CATEGORY(lcEngine, "velmora.engine")

Engine::Engine(Services services, QObject* parent)
    : QObject(parent)
    , _services(std::move(services))
    , _loader(new FileLoader(this))
    , _renameQueue(new RenameQueue(_services.disk, this))
    , _lock(journalFolder())
{
    connect(_renameQueue, &RenameQueue::settled, this, &Engine::settled);
}

Engine::~Engine() = default;

bool Engine::busy() const
{
    return _run || !_renameQueue->isIdle();
}

bool Engine::hasHandledFiles() const
{
    // Stops at the first handled file, so the test stays cheap on long lists.
    return std::any_of(_files.cbegin(), _files.cend(), [](const UIFile& file) { return file.outcome.processed; });
}

bool Engine::renamesSettled() const
{
    return _renameQueue->isIdle();
}

void Engine::whenIdle(std::function<void()> then)
{
    _renameQueue->whenIdle(std::move(then));
}

UIFile* Engine::recordFor(RecordId id)
{
    if (id.list != _list || id.row < 0 || id.row >= _files.size()) return nullptr;
    return &_files[id.row];
}

// Loading

void Engine::load(FolderReader::Request request)
{
    const QString chosenFolder
        = request.kind == FolderReader::Request::Kind::Directory ? request.paths.value(0) : QString();
    // Photos that a run kept in the history renamed are ordered by their
    // names before it, and known as its: on the loader's thread too.
    request.beforeOrdering
        = [journals = journalFolder()](QList<UIFile>& files) { RunHistory::markRenamedFiles(files, journals); };
    const auto loaded = [this, chosenFolder](FolderReader::Result loaded) {
        if (!loaded.ok()) {
            Q_EMIT loadFailed(loaded.error);
            return;
        }
        if (!loaded.undecodable.isEmpty()) Q_EMIT namesUndecodable(loaded.undecodable);
        // The next dialog opens where the photos came from.
        QString folder = chosenFolder;
        if (folder.isEmpty() && !loaded.files.isEmpty()) folder = PathTerms::directoryPart(loaded.files.first().path());
        // Renames still in flight, and an Undo waiting for them, belong to
        // the records now shown: the new list takes their place only after them.
        const quint64 generation = _loader->generation();
        _renameQueue->whenIdle([this, list = std::move(loaded.files), generation, folder]() mutable {
            if (_run || generation != _loader->generation()) return;
            replaceFiles(std::move(list), folder);
        });
    };
    _loader->load(std::move(request), ImageFormats::extensions(), loaded);
}

void Engine::cancelLoad()
{
    _loader->cancel();
}

void Engine::closeFiles()
{
    _loader->cancel();
    const quint64 generation = _loader->generation();
    _renameQueue->whenIdle([this, generation] {
        if (_run || generation != _loader->generation()) return;
        replaceFiles({});
    });
}

void Engine::replaceFiles(QList<UIFile> list, const QString& folder)
{
    _files = std::move(list);
    ++_list;
    _listFolder = folder;
    _journalOfRow = QList<std::shared_ptr<RunJournal>>(_files.size());
    // What the last run told was about the list now gone.
    _lastRun = {};
    Q_EMIT listReplaced(_list);
}

// The run

bool Engine::startRun(const RunOptions& options)
{
    // A run never reads a file that a stopped run or Undo is still moving.
    if (busy()) return false;
    std::shared_ptr<RunJournal> journal;
    if (!options.dryRun) {
        // One writer at a time: the run is refused before it reads a photo.
        if (!takeLock()) return false;
        QString folder = _listFolder;
        if (folder.isEmpty() && !_files.isEmpty()) folder = PathTerms::directoryPart(_files.first().path());
        journal = std::make_shared<RunJournal>(
            journalFolder(), _files, RunJournal::RunInfo { {}, QDateTime::currentDateTime(), folder, options.format });
    }
    _runJournal = journal;
    auto* run = new RenameRun(
        _files, _list, options, _services.readQr,
        [this, journal](RunRename job, RenameQueue::Done done) {
            job.file.journal = journal;
            _renameQueue->enqueue(std::move(job), std::move(done));
        },
        this);
    connect(run, &RenameRun::fileHandled, this, &Engine::applyReport);
    connect(run, &RenameRun::finished, this, [this, run](RunEnd end) { finishRun(run, end); });
    _run = run;
    _lastRun = {};
    _lastRun.phase = RunFacts::Phase::Running;
    _lastRun.dryRun = options.dryRun;
    _lastRun.count = _files.size();
    _lastRun.maximizeAccuracy = options.qrLimit == 0;
    Q_EMIT runStarted();
    run->start();
    return true;
}

void Engine::stopRun()
{
    _lastRun.phase = RunFacts::Phase::Stopped;
    // A run that has no rename left to wait for finishes within stop().
    if (_run) _run->stop();
}

void Engine::finishRun(RenameRun* run, RunEnd end)
{
    run->deleteLater();
    if (run != _run) return;
    _run = nullptr;
    _runJournal.reset();
    releaseLockWhenIdle();
    if (end == RunEnd::Completed) _lastRun.phase = RunFacts::Phase::Completed;
    Q_EMIT runFinished(end);
}

void Engine::applyReport(const HandledFile& handled)
{
    UIFile* file = recordFor(handled.record);
    if (!file) return;
    file->outcome = handled.outcome;
    if (_runJournal && handled.outcome.isDone() && !handled.outcome.newPath.isEmpty()
        && handled.record.row < _journalOfRow.size())
        _journalOfRow[handled.record.row] = _runJournal;
    // The next move checks the file against what it is now: a disk may give
    // a renamed file a new time.
    if (handled.moved.exists()) file->identity = handled.moved;
    for (qsizetype i = 0; i < handled.companionsMoved.size() && i < file->companions.size(); ++i) {
        if (handled.companionsMoved[i].exists()) file->companions[i].identity = handled.companionsMoved[i];
    }
    _lastRun.done = handled.done;
    Q_EMIT fileHandled(handled.record.row);
    Q_EMIT recordsChanged({ handled.record.row });
}

// Undo

bool Engine::undo(bool includeChanged)
{
    // The marks tell Undo which renames worked only once every outcome is in.
    if (busy() || !hasHandledFiles() || !takeLock()) return false;
    const QList<UndoRename> plan = Undo::plan(_files, _list, includeChanged);
    _lastRun = {};
    _lastRun.phase = plan.isEmpty() ? RunFacts::Phase::Undone : RunFacts::Phase::Undoing;
    _lastRun.count = plan.size();
    for (UndoRename back : plan) {
        back.file.journal = _journalOfRow.value(back.file.record.row);
        _renameQueue->enqueue(std::move(back), [this](const RenameOutcome& outcome) { applyUndoOutcome(outcome); });
    }
    // Photos the read-back found moved or replaced since the run stay where
    // they are, and the run's journal says so.
    for (qsizetype row = 0; row < _files.size(); ++row) {
        const UIFile& file = _files[row];
        const std::shared_ptr<RunJournal> journal = _journalOfRow.value(row);
        if (!journal || file.outcome.reason.kind != Reason::Kind::ChangedSinceRenamed) continue;
        _renameQueue->enqueueWork(
            [journal, row, at = QDir::fromNativeSeparators(file.outcome.reason.detail)] {
                journal->leftAlone(row, at);
            },
            [] {});
    }
    releaseLockWhenIdle();
    QList<qsizetype> rows;
    rows.reserve(_files.size());
    for (qsizetype row = 0; row < _files.size(); ++row) {
        FileOutcome& outcome = _files[row].outcome;
        // A photo the journal found moved or changed since the run stays
        // where it is, and says so.
        if (outcome.reason.kind == Reason::Kind::ChangedSinceRenamed && !outcome.isDone()) {
            ++_lastRun.leftAlone;
            continue;
        }
        // An earlier Undo brought it back edited since the run: it says so.
        if (outcome.reason.kind == Reason::Kind::EditedSinceRun && !outcome.processed) continue;
        outcome = outcome.undone();
        rows.append(row);
    }
    Q_EMIT recordsChanged(rows);
    return true;
}

void Engine::applyUndoOutcome(const RenameOutcome& outcome)
{
    if (_lastRun.phase == RunFacts::Phase::Undoing) {
        if (outcome.ok())
            ++_lastRun.renamedBack;
        else if (outcome.changedOnDisk || outcome.match == FileIdentity::Match::ProbablyEdited)
            ++_lastRun.leftAlone;
        else
            ++_lastRun.notRenamedBack;
        if (++_lastRun.done == _lastRun.count) _lastRun.phase = RunFacts::Phase::Undone;
    }
    Q_EMIT renamedBack(outcome);
    UIFile* file = recordFor(outcome.record);
    if (!file) return;
    // The next run checks the file against what it is now.
    if (outcome.moved.exists()) file->identity = outcome.moved;
    // Undo's job holds every companion, in the record's order.
    for (qsizetype i = 0; i < outcome.companionsMoved.size() && i < file->companions.size(); ++i) {
        if (outcome.companionsMoved[i].exists()) file->companions[i].identity = outcome.companionsMoved[i];
    }
    const bool edited
        = outcome.match == FileIdentity::Match::Edited || outcome.match == FileIdentity::Match::ProbablyEdited;
    // Only a record as Undo left it: nothing has handled it since.
    if (outcome.ok() && edited && !file->outcome.processed) {
        file->outcome.reason = { Reason::Kind::EditedSinceRun, {} };
        Q_EMIT recordsChanged({ outcome.record.row });
    }
    if (!outcome.ok() && !file->outcome.processed && file->newPath().isEmpty()) {
        // The file is still under its new name, or wherever a rename stopped
        // halfway left it: show it there, and keep it done so that a run
        // skips it and Undo can try again.
        file->setNewPath(outcome.used.isEmpty() ? outcome.from : outcome.used);
        file->outcome.processed = true;
        file->outcome.wasDryRun = false;
        // And its companions where they stayed with it.
        for (qsizetype i = 0; i < outcome.companionsUsed.size() && i < file->companions.size(); ++i) {
            const QString& at = outcome.companionsUsed[i];
            file->outcome.companionPaths.append(at == file->companions[i].path ? QString() : at);
        }
        const QString at = QDir::toNativeSeparators(outcome.from);
        if (outcome.changedOnDisk)
            file->outcome.reason = { Reason::Kind::ChangedSinceRenamed, at };
        else if (outcome.match == FileIdentity::Match::ProbablyEdited && outcome.used.isEmpty())
            file->outcome.reason = { Reason::Kind::ProbablyEditedSinceRun, at };
        else
            file->outcome.reason = { Reason::Kind::NotRenamedBack, outcome.error };
        Q_EMIT recordsChanged({ outcome.record.row });
    }
    keepFoldersLeft(outcome.foldersLeft);
}

void Engine::keepFoldersLeft(const QStringList& folders)
{
    if (folders.isEmpty()) return;
    // A folder still holds a photo Undo could not move back: the next Undo
    // tries again, with that photo. One that holds only the user's own files
    // is theirs now.
    const auto away = std::find_if(_files.begin(), _files.end(),
        [](const UIFile& file) { return file.outcome.isDone() && !file.newPath().isEmpty(); });
    if (away == _files.end()) return;
    away->outcome.foldersMade += folders;
    Q_EMIT recordsChanged({ qsizetype(away - _files.begin()) });
}

// The run journal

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
