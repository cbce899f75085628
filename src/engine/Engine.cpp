#include "Engine.h"

#include "files/FileLoader.h"
#include "files/ImageFormats.h"
#include "files/PathTerms.h"
#include "rename/RenameQueue.h"
#include "rename/RunJournal.h"
#include "rename/Undo.h"

#include <QDir>
#include <QLoggingCategory>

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
