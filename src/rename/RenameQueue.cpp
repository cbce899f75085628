#include "RenameQueue.h"

#include "JournaledDisk.h"
#include "NamePlanner.h"
#include "RenameDisk.h"
#include "RunJournal.h"
#include "SafeRenameFailure.h"
#include "concurrency/WhenFinished.h"
#include "files/PathTerms.h"

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <type_traits>
#include <vector>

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

// The file at the job's path, if it is still the one the job is about (an
// edited photo is; one probably edited only when the job says so): the
// outcome says why not otherwise, and nothing may be moved.
static bool isStillThere(const FileMove& file, bool takesUnsure, RenameDisk& disk, RenameOutcome& outcome)
{
    FileIdentity found;
    outcome.match = disk.matchAt(file.from, file.identity, &found);
    switch (outcome.match) {
    case FileIdentity::Match::Same:
    case FileIdentity::Match::Edited:
        return true;
    case FileIdentity::Match::ProbablyEdited:
        if (takesUnsure) return true;
        outcome.error = QStringLiteral("It changed since the run, probably edited.");
        return false;
    case FileIdentity::Match::Other:
        break;
    }
    // Gone, or another file, a folder or a link in its place.
    outcome.changedOnDisk = found.exists();
    outcome.error = outcome.changedOnDisk ? QStringLiteral("Another file, a folder or a link is in its place.")
                                          : SafeRename::failed(SafeRename::Reason::Vanished).error;
    return false;
}

// What the move left: the file as it is now where it went, with its
// fingerprint, and why it failed.
static void noteMove(const FileMove& file, bool movesFiles, RenameDisk& disk, RenameOutcome& outcome)
{
    if (movesFiles && !outcome.used.isEmpty()) outcome.moved = disk.identityWithFingerprintOf(outcome.used);
    // One probably edited waits for the user's word: no failure to log.
    if (!outcome.ok() && outcome.match != FileIdentity::Match::ProbablyEdited)
        qCWarning(lcRename).noquote() << "Renaming" << file.from << "failed:" << outcome.error;
}

// The disks each companion of a job moves through: the journal's, under the
// companion's own row, when the job keeps one.
using CompanionDisks = QList<RenameDisk*>;

// The companions still where they were: one gone or replaced since is no
// longer the photo's, and stays out of the move.
static QList<qsizetype> companionsThere(const FileMove& file, const CompanionDisks& disks)
{
    QList<qsizetype> there;
    for (qsizetype i = 0; i < file.companions.size(); ++i) {
        const CompanionMove& companion = file.companions[i];
        // A sidecar is edited more often than its photo, and moves all the same.
        if (disks[i]->matchAt(companion.from, companion.identity) != FileIdentity::Match::Other)
            there.append(i);
        else
            qCWarning(lcRename).noquote() << "Not moving" << companion.from << "with its photo: it changed on disk";
    }
    return there;
}

// Where the companions went, in the job's order, each as it is there.
static void noteCompanions(const FileMove& file, const QList<qsizetype>& moved, const QStringList& targets,
    const CompanionDisks& disks, RenameOutcome& outcome)
{
    if (targets.isEmpty()) return;
    outcome.companionsUsed = QStringList(file.companions.size());
    outcome.companionsMoved = QList<FileIdentity>(file.companions.size());
    for (qsizetype i = 0; i < moved.size(); ++i) {
        outcome.companionsUsed[moved[i]] = targets[i];
        outcome.companionsMoved[moved[i]] = disks[moved[i]]->identityWithFingerprintOf(targets[i]);
    }
}

static RenameOutcome move(const RunRename& job, RenameDisk& disk, const CompanionDisks& disks)
{
    RenameOutcome outcome;
    outcome.record = job.file.record;
    outcome.from = job.file.from;
    // The run renames an edited photo as it is: it is still the one loaded.
    if (isStillThere(job.file, true, disk, outcome)) {
        const QList<qsizetype> there = companionsThere(job.file, disks);
        QList<NamePlanner::Companion> companions;
        for (const qsizetype i : there)
            companions.append({ job.file.companions[i], *disks[i] });
        NamePlanner::Placement placed = job.planner->place(job.file.from, job.newName, disk, companions);
        outcome.used = placed.path;
        outcome.error = placed.error;
        outcome.foldersMade = std::move(placed.foldersMade);
        if (!job.planner->isDryRun()) noteCompanions(job.file, there, placed.companionPaths, disks, outcome);
    }
    noteMove(job.file, !job.planner->isDryRun(), disk, outcome);
    return outcome;
}

// Takes the companions that came back to where the run put them.
static void returnCompanions(const FileMove& file, QList<qsizetype>& back, const CompanionDisks& disks)
{
    for (auto i = back.crbegin(); i != back.crend(); ++i) {
        const CompanionMove& companion = file.companions[*i];
        if (companion.to != companion.from) disks[*i]->rename(companion.to, companion.from);
    }
    back.clear();
}

// Undo takes the companions back first, then the photo, so that a companion
// is never away while its photo is home; when one cannot go back, those
// that went return where the run put them, and the photo stays with them.
static RenameOutcome move(const UndoRename& job, RenameDisk& disk, const CompanionDisks& disks)
{
    RenameOutcome outcome;
    outcome.record = job.file.record;
    outcome.from = job.file.from;
    if (isStillThere(job.file, job.includeChanged, disk, outcome)) {
        QList<qsizetype> back;
        for (const qsizetype i : companionsThere(job.file, disks)) {
            const CompanionMove& companion = job.file.companions[i];
            if (companion.from == companion.to) {
                back.append(i);
                continue;
            }
            const SafeRename::Result renamed = disks[i]->rename(companion.from, companion.to);
            if (renamed.ok()) {
                back.append(i);
                continue;
            }
            returnCompanions(job.file, back, disks);
            outcome.error = QStringLiteral("%1 could not go back with it: %2")
                                .arg(PathTerms::baseName(companion.from), renamed.error);
            break;
        }
        if (outcome.ok()) {
            if (const SafeRename::Result renamed = disk.rename(job.file.from, job.to); renamed.ok()) {
                outcome.used = job.to;
            } else {
                outcome.used = renamed.leftAt;
                outcome.error = renamed.error;
                returnCompanions(job.file, back, disks);
            }
        }
        // Where each companion is now: back home, or still where the run put it.
        for (qsizetype i = 0; i < job.file.companions.size(); ++i) {
            const CompanionMove& companion = job.file.companions[i];
            const bool moved = back.contains(i) && companion.from != companion.to;
            outcome.companionsUsed.append(back.contains(i) ? companion.to : companion.from);
            outcome.companionsMoved.append(moved ? disks[i]->identityWithFingerprintOf(companion.to) : FileIdentity {});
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
    const QList<CompanionMove>& companions = job.file.companions;
    if (!job.file.journal) return move(job, disk, CompanionDisks(companions.size(), &disk));
    RunJournal& journal = *job.file.journal;
    const qsizetype row = job.file.record.row;
    JournaledDisk journaled(disk, journal, row, job.file.qr, job.file.card);
    std::vector<std::unique_ptr<JournaledDisk>> companionDisks;
    CompanionDisks disks;
    for (qsizetype i = 0; i < companions.size(); ++i) {
        companionDisks.push_back(
            std::make_unique<JournaledDisk>(disk, journal, journal.companionRow(row, i), job.file.qr, job.file.card));
        disks.append(companionDisks.back().get());
    }
    RenameOutcome outcome = move(job, journaled, disks);
    // Moved or replaced since the run: Undo leaves it, and it is no longer
    // the run's to take back.
    if constexpr (std::is_same_v<Job, UndoRename>) {
        if (outcome.match == FileIdentity::Match::Other) journal.leftAlone(row, job.file.from);
    }
    return outcome;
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
