/*
 * Numbers, prunes and reads back the journals that runs leave in one folder, one file a run. The
 * number in a file's name is both the run's id and its age: ids gives the newest first, and
 * picking the next id, pruning, listing and marking all rely on that order. Nothing is held
 * between calls, so each one reads the folder as it then stands.
 */
#include "RunHistory.h"

#include "JournalFile.h"
#include "PlatformName.h"
#include "RunRecords.h"
#include "files/PathTerms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace RunHistory {

static const QString suffix = QStringLiteral(".jsonl");

// A journal can be no larger than the records of a huge shoot.
static constexpr qint64 largestJournal = 512LL * 1024 * 1024;

QString pathOf(const QString& folder, const QString& id)
{
    return PathTerms::join(folder, id + suffix);
}

QStringList ids(const QString& folder)
{
    QList<qulonglong> numbers;
    for (const QString& name : QDir(folder).entryList({ u"*"_qs + suffix }, QDir::Files | QDir::System)) {
        bool ok = false;
        const qulonglong number = name.chopped(suffix.size()).toULongLong(&ok);
        // Only a name that pathOf would build again counts: "007.jsonl" parses as 7, but its id
        // would lead to "7.jsonl", another file.
        if (ok && QString::number(number) + suffix == name) numbers.append(number);
    }
    // Sorted as numbers, since as text "9" would come out newer than "10".
    std::sort(numbers.begin(), numbers.end(), std::greater<>());
    QStringList result;
    for (const qulonglong number : std::as_const(numbers))
        result.append(QString::number(number));
    return result;
}

QString nextId(const QString& folder)
{
    const QStringList known = ids(folder);
    // One above the highest, never a gap: with 3 and 7 present the next is 8, so the new run sorts
    // as the newest.
    return QString::number(known.isEmpty() ? 1 : known.first().toULongLong() + 1);
}

void prune(const QString& folder)
{
    const QStringList known = ids(folder);
    for (qsizetype i = kept; i < known.size(); ++i)
        QFile::remove(pathOf(folder, known[i]));
}

QString legacyJournalOf(const QString& folder)
{
    const QString legacy = PathTerms::join(PathTerms::directoryPart(QDir::cleanPath(folder)), u"last-run.jsonl"_qs);
    // A folder of runs that has the old journal's name is no old journal.
    return QDir::cleanPath(legacy) == QDir::cleanPath(folder) ? QString() : legacy;
}

QString whenText(const QDateTime& time)
{
    // The locale is fixed so that the month reads the same on every system, as in "5 Mar 14:07".
    return QLocale(QLocale::English).toString(time.toLocalTime(), u"d MMM HH:mm"_qs);
}

QList<PastRun> list(const QString& folder, QStringList* problems)
{
    QList<PastRun> runs;
    // Where the files that newer runs still hold were before those runs:
    // an older run's photo there has been moved on.
    QSet<QString> movedOnSince;
    for (const QString& id : ids(folder)) {
        PastRun run;
        run.id = id;
        run.path = pathOf(folder, id);
        const JournalFile::Read read = JournalFile::readRegular(run.path, largestJournal);
        // A journal gone since ids listed the folder is skipped without a problem being noted.
        if (read.missing) continue;
        RunRecords records;
        if (read.ok()) records = RunRecords::read(read.bytes, QFileInfo(run.path).lastModified());
        const QString why = read.ok() ? records.error : read.error;
        if (!why.isEmpty()) {
            if (problems) problems->append(QStringLiteral("The journal of run %1 could not be read: %2.").arg(id, why));
            continue;
        }
        run.started = records.run.started;
        run.folder = records.run.folder;
        run.format = records.run.format;
        run.photosRenamed = records.photosMoved();
        run.photosAway = records.photosAway();
        run.undoable = !run.undone();
        QStringList homes;
        for (const RunRecords::Row& row : std::as_const(records.rows)) {
            if (!row.isAway()) continue;
            // Say run 1 moved A to B and run 2 moved B to C. Run 2 is read first and leaves B in
            // the set; run 1 expects its photo at B, so it cannot be undone while run 2 stands.
            if (movedOnSince.contains(PlatformName::sameNameKey(row.at))) run.undoable = false;
            homes.append(PlatformName::sameNameKey(row.home));
        }
        // Joined only after the loop, so that a run is never held against itself: one that moved A
        // to B and B to C has B both as a home and as a present place.
        if (!run.undone()) movedOnSince.unite(QSet<QString>(homes.cbegin(), homes.cend()));
        runs.append(std::move(run));
    }
    return runs;
}

void markRenamedFiles(QList<UIFile>& files, const QString& folder)
{
    struct Mark
    {
        RunMark mark;
        FileIdentity identity;
    };
    QHash<QString, Mark> byPath;
    for (const QString& id : ids(folder)) {
        const JournalFile::Read read = JournalFile::readRegular(pathOf(folder, id), largestJournal);
        // A journal that cannot be read gives no marks here; list is where the problem is told.
        if (!read.ok()) continue;
        const RunRecords records = RunRecords::read(read.bytes);
        for (const RunRecords::Row& row : records.rows) {
            if (row.of >= 0 || !row.isAway()) continue;
            // Newest first: a later run's mark stands.
            const QString key = PlatformName::sameNameKey(row.at);
            if (byPath.contains(key)) continue;
            byPath.insert(key, { { PathTerms::baseName(row.home), row.qr, records.run.started }, row.identity });
        }
    }
    if (byPath.isEmpty()) return;
    for (UIFile& file : files) {
        // The journal's paths are whole; velmora-cli loads what the shell names.
        const QString path = QDir::cleanPath(QFileInfo(file.path()).absoluteFilePath());
        const auto found = byPath.constFind(PlatformName::sameNameKey(path));
        // The path alone does not prove it is the same photo, as another may have taken the name
        // since. Only a definite mismatch drops the mark; any other answer keeps it.
        if (found == byPath.cend() || file.identity.match(found->identity) == FileIdentity::Match::Other) continue;
        file.namedByRun = found->mark;
    }
}

} // namespace RunHistory
