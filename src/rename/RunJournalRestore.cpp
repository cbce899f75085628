#include "RunJournalRestore.h"

#include "JournalFile.h"
#include "RunHistory.h"
#include "SafeRename.h"
#include "files/Companions.h"
#include "files/PathTerms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcJournal)

namespace Format = RunJournalFormat;

namespace RunJournalRestore {

namespace {

constexpr qint64 largestJournal = 512LL * 1024 * 1024;
// FAT keeps a file's time to two seconds.
constexpr qint64 coarsestTimeMs = 2000;

FileIdentity::Match matchAt(const QString& path, const FileIdentity& recorded)
{
    FileIdentity found = FileIdentity::of(path, recorded.numbersHold);
    if (found.needsFingerprintFor(recorded)) found.fingerprint = FileIdentity::fingerprintOf(path);
    return found.match(recorded);
}

// The photo, edited or not, by its numbers or its fingerprint: a disk that
// gives a renamed file a new time still leaves its picture data.
bool isPhotoAt(const QString& path, const FileIdentity& photo)
{
    return !path.isEmpty() && matchAt(path, photo) != FileIdentity::Match::Other;
}

void note(const QString& journal, const QJsonObject& record)
{
    if (const QString why = JournalFile::append(journal, Format::lineOf(record), false); !why.isEmpty())
        qCWarning(lcJournal).noquote() << "Could not note" << record << "in" << journal << ":" << why;
}

qint64 millisecondsOf(const FileIdentity& identity)
{
    return (identity.born != 0 ? identity.born : identity.modified) / 1'000'000;
}

// An empty file the journal says the run was about to make at path, made
// since that record: the placeholder of a move, and nobody else's.
bool isOwnEmptyFile(const QString& path, qint64 since)
{
    if (path.isEmpty() || since <= 0) return false;
    const FileIdentity found = FileIdentity::of(path);
    return found.kind == FileIdentity::Kind::File && found.size == 0 && millisecondsOf(found) >= since - coarsestTimeMs;
}

// A crash in the middle of a move: find the photo, put the disk right and
// record where the photo is.
void settle(RunRecords::Row& row, qsizetype index, const QString& journal)
{
    const RunRecords::OpenMove move = *row.open;
    row.open.reset();
    const FileIdentity photo = row.identity;
    const bool atFrom = isPhotoAt(move.from, photo);
    const bool atTo = move.to != move.from && isPhotoAt(move.to, photo);
    // The placeholder that was to take the photo's new name, and nothing
    // else: an empty file someone else made there stays.
    if (!atTo && isOwnEmptyFile(move.placeholder, move.placeholderSince)) QFile::remove(move.placeholder);
    if (atFrom && atTo) {
        const FileIdentity first = FileIdentity::of(move.from);
        const FileIdentity second = FileIdentity::of(move.to);
        // Linked to its new name, not yet unlinked from the old one: the new
        // link goes, and the photo keeps the one name it had.
        if (first.numbersHold && second.numbersHold && first.hasNumbersOf(second)) QFile::remove(move.to);
    } else if (atTo) {
        row.at = move.to;
        row.qr = move.qr;
        row.card = move.card;
    } else if (!atFrom && isPhotoAt(move.aside, photo)) {
        // Stepped aside on its way to a new case: back to its name.
        row.at = SafeRename::renameNoReplace(move.aside, move.from).ok() ? move.from : move.aside;
    }
    row.identity = FileIdentity::withFingerprint(row.at, photo.numbersHold);
    QJsonObject record { { Format::row, index }, { Format::at, row.at }, { Format::qr, row.qr } };
    if (row.card) record.insert(Format::card, true);
    if (row.identity.exists()) record.insert(Format::identity, Format::toJson(row.identity));
    note(journal, record);
}

// Whether the folder at path is still the one the records name.
bool isOwnFolder(const RunRecords::Folder& folder, const FileIdentity& found)
{
    if (found.kind != FileIdentity::Kind::Folder) return false;
    if (folder.made) {
        if (!folder.identity.exists() || !folder.identity.numbersHold || !found.numbersHold) return true;
        return found.hasNumbersOf(folder.identity);
    }
    return folder.intended > 0 && millisecondsOf(found) >= folder.intended - coarsestTimeMs;
}

// Folders a crash left: one about to be made when the run died (nothing
// of the run went in), and, once every file is home, the ones Undo did not
// get to remove. Only while empty, and only while still the run's.
void removeLeftoverFolders(RunRecords& records, const QString& journal)
{
    const bool allHome = std::none_of(
        records.rows.cbegin(), records.rows.cend(), [](const RunRecords::Row& row) { return row.isAway(); });
    QList<RunRecords::Folder*> folders;
    for (RunRecords::Folder& folder : records.folders)
        folders.append(&folder);
    // Deepest first: a folder inside another has the longer path.
    std::stable_sort(folders.begin(), folders.end(),
        [](const RunRecords::Folder* a, const RunRecords::Folder* b) { return a->path.size() > b->path.size(); });
    for (RunRecords::Folder* folder : std::as_const(folders)) {
        if (folder->removed || (folder->made && !allHome)) continue;
        const FileIdentity found = FileIdentity::of(folder->path);
        if (!isOwnFolder(*folder, found) || !QDir().rmdir(folder->path)) continue;
        folder->removed = true;
        note(journal, { { Format::row, 0 }, { Format::folder, folder->path }, { Format::removed, true } });
    }
}

QString idOf(const QString& path)
{
    return PathTerms::baseNameWithoutExtension(PathTerms::baseName(path));
}

// Keeps a journal that cannot be used whole beside itself, and says so.
QString setAside(const QString& path, const QString& what, const QString& cause)
{
    QString why;
    const QString aside = JournalFile::setAside(path, u".damaged"_qs, &why);
    if (aside.isEmpty())
        return QStringLiteral("%1 could not be read (%2), and could not be set aside: %3").arg(what, cause, why);
    return QStringLiteral("%1 could not be read (%2); it is kept as %3.")
        .arg(what, cause, QDir::toNativeSeparators(aside));
}

} // namespace

RunRecords load(const QString& path, QString* problem)
{
    RunRecords records;
    const QString what = QStringLiteral("The journal of run %1").arg(idOf(path));
    const JournalFile::Read read = JournalFile::readRegular(path, largestJournal);
    if (read.missing) {
        records.error = QStringLiteral("it is no longer there");
        return records;
    }
    if (!read.ok()) {
        records.error = read.error;
        *problem = setAside(path, what, read.error);
        return records;
    }
    QByteArray intact;
    records = RunRecords::read(read.bytes, QFileInfo(path).lastModified(), &intact);
    records.run.id = idOf(path);
    if (records.newer) {
        *problem = QStringLiteral("%1 was written by a later version of Velmora; it is left as it is.").arg(what);
        return records;
    }
    if (!records.ok()) {
        *problem = setAside(path, what, records.error);
        return records;
    }
    if (records.damaged > 0) {
        QString why;
        const QString aside = JournalFile::setAside(path, u".damaged"_qs, &why);
        if (!aside.isEmpty()) why = JournalFile::writeWhole(path, intact);
        *problem
            = QStringLiteral("%1 of the journal of the run of %2 could not be read and %3 left out; %4")
                  .arg(records.damaged == 1 ? u"A record"_qs : QStringLiteral("%1 records").arg(records.damaged),
                      RunHistory::whenText(records.run.started), records.damaged == 1 ? u"was"_qs : u"were"_qs,
                      why.isEmpty()
                          ? QStringLiteral("the journal as it was is kept as %1.").arg(QDir::toNativeSeparators(aside))
                          : QStringLiteral("it could not be mended: %1").arg(why));
        if (!why.isEmpty()) return records;
    }
    for (qsizetype index = 0; index < records.rows.size(); ++index) {
        if (records.rows[index].open) settle(records.rows[index], index, path);
    }
    removeLeftoverFolders(records, path);
    return records;
}

QStringList tidy(const QString& folder)
{
    QStringList problems;
    const QString legacy = RunHistory::legacyJournalOf(folder);
    // A folder in its place is none of the journal's business.
    const JournalFile::Read read = legacy.isEmpty() || QFileInfo(legacy).isDir()
        ? JournalFile::Read { {}, true, {} }
        : JournalFile::readRegular(legacy, largestJournal);
    const QString what = QStringLiteral("The journal of the last run");
    if (!read.missing && !read.ok()) {
        problems.append(setAside(legacy, what, read.error));
    } else if (!read.missing) {
        // Taken in as a run of the history, in today's format.
        QByteArray intact;
        const RunRecords records = RunRecords::read(read.bytes, QFileInfo(legacy).lastModified(), &intact);
        QString failed;
        if (!records.ok() && !records.newer) {
            problems.append(setAside(legacy, what, records.error));
        } else if (records.ok() && (failed = JournalFile::makeFolder(folder)).isEmpty()
            && (failed = JournalFile::writeWhole(RunHistory::pathOf(folder, RunHistory::nextId(folder)), intact))
                   .isEmpty()) {
            if (records.damaged > 0)
                problems.append(setAside(legacy, what, QStringLiteral("%1 damaged records").arg(records.damaged)));
            else
                QFile::remove(legacy);
        } else if (!failed.isEmpty()) {
            problems.append(QStringLiteral("%1 could not be taken in: %2").arg(what, failed));
        }
    }
    for (const QString& id : RunHistory::ids(folder)) {
        QString problem;
        load(RunHistory::pathOf(folder, id), &problem);
        if (!problem.isEmpty()) problems.append(problem);
    }
    RunHistory::prune(folder);
    return problems;
}

Restored restore(const QString& path)
{
    Restored restored;
    RunRecords records = load(path, &restored.problem);
    restored.run = records.run;
    if (!records.ok()) {
        if (restored.problem.isEmpty())
            restored.problem
                = QStringLiteral("The journal of run %1 could not be read: %2.").arg(idOf(path), records.error);
        return restored;
    }
    QList<RunRecords::Row>& rows = records.rows;
    qsizetype away = 0;
    QString unreachable;
    qsizetype unreachableCount = 0;
    // Whether the file of a row is away, still where the run put it.
    QList<bool> stillAway(rows.size(), false);
    QList<UIFile> files;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        RunRecords::Row& row = rows[index];
        UIFile file(row.home);
        file.identity = row.identity;
        if (row.isAway()) {
            ++away;
            if (!QFileInfo(PathTerms::directoryPart(row.at)).isDir()) {
                ++unreachableCount;
                if (unreachable.isEmpty()) unreachable = PathTerms::directoryPart(row.at);
            } else if (isPhotoAt(row.at, row.identity)) {
                // Edited since or not: the Undo job tells, and may ask.
                stillAway[index] = true;
            } else if (row.of < 0) {
                file.outcome.reason = { Reason::Kind::ChangedSinceRenamed, QDir::toNativeSeparators(row.at) };
            }
        }
        files.append(std::move(file));
    }
    if (away == 0) return restored;
    if (unreachableCount == away) {
        restored.problem = QStringLiteral("The photos of the run of %1 cannot be reached now: %2")
                               .arg(RunHistory::whenText(records.run.started), QDir::toNativeSeparators(unreachable));
        return restored;
    }
    qsizetype firstAway = -1;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const RunRecords::Row& row = rows[index];
        if (row.of >= 0) continue;
        UIFile& file = files[index];
        if (stillAway[index]) {
            file.setNewPath(row.at);
            file.outcome.processed = true;
            file.outcome.qr = row.qr;
            file.outcome.codeFound = row.card;
            if (firstAway < 0) firstAway = restored.files.size();
        }
        restored.files.append(std::move(file));
    }
    // Each companion with its photo, as loading made it, and where it is now.
    const QString noPath;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const RunRecords::Row& row = rows[index];
        if (row.of < 0 || row.of >= restored.files.size()) continue;
        UIFile& photo = restored.files[row.of];
        const QString name = PathTerms::baseName(row.home);
        const qsizetype stem = PathTerms::baseNameWithoutExtension(photo.name).size();
        photo.companions.append({ row.home, name.mid(stem),
            Companions::isSidecarName(name) ? Companion::Kind::Sidecar : Companion::Kind::Picture, row.identity });
        QStringList& paths = photo.outcome.companionPaths;
        if (stillAway[index]) {
            while (paths.size() < photo.companions.size() - 1)
                paths.append(noPath);
            paths.append(row.at);
        }
    }
    for (UIFile& photo : restored.files) {
        QStringList& paths = photo.outcome.companionPaths;
        if (!paths.isEmpty()) paths.resize(photo.companions.size());
    }
    // Undo gathers the folders of every file it takes back: one file is
    // enough. Only the folders still the run's.
    if (firstAway >= 0) {
        QStringList& folders = restored.files[firstAway].outcome.foldersMade;
        for (const RunRecords::Folder& folder : std::as_const(records.folders)) {
            if (folder.made && !folder.removed && isOwnFolder(folder, FileIdentity::of(folder.path)))
                folders.append(folder.path);
        }
    }
    return restored;
}

} // namespace RunJournalRestore
