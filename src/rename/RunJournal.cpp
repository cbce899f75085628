/*
 * Writes down a rename run so that it can be taken back, even after a crash. The constructors fix
 * the row number of each file and companion, and every later record names its file by that row.
 * The first record of a new run creates the journal through begin; a continued journal already has
 * its path and is only added to. The will... methods must return true before the disk is touched,
 * while the methods for what has happened go through note, which logs a failed write and lets the
 * run go on.
 */
#include "RunJournal.h"

#include "JournalFile.h"
#include "RunHistory.h"
#include "files/PathTerms.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcJournal, "velmora.journal")

namespace Format = RunJournalFormat;

RunJournal::RunJournal(QList<UIFile> files) : _entries(entriesOf(files))
{
    // Companions are numbered on after the loaded files. With two photos, the first with two
    // companions and the second with one, the photos are rows 0 and 1, the companions 2, 3 and 4,
    // and _firstCompanion holds 2 and 4. This must match the order entriesOf builds.
    qsizetype next = files.size();
    for (const UIFile& file : std::as_const(files)) {
        _firstCompanion.append(next);
        next += file.companions.size();
    }
}

RunJournal::RunJournal(QString folder, QList<UIFile> files, RunInfo run) : RunJournal(std::move(files))
{
    _folder = std::move(folder);
    _run = std::move(run);
}

RunJournal RunJournal::continuing(QString path, QList<UIFile> files)
{
    RunJournal journal(std::move(files));
    journal._folder = PathTerms::directoryPart(path);
    // With the path set, append never calls begin, so no second header is written and _run can
    // stay empty.
    journal._path = std::move(path);
    return journal;
}

QList<RunJournal::Entry> RunJournal::entriesOf(const QList<UIFile>& files)
{
    QList<Entry> entries;
    for (const UIFile& file : files)
        entries.append({ file.path(), file.identity, -1 });
    // A second pass, so that the loaded files take the first rows: a companion's "of" is then also
    // its photo's index in the list.
    for (qsizetype row = 0; row < files.size(); ++row) {
        for (const Companion& companion : files[row].companions)
            entries.append({ companion.path, companion.identity, row });
    }
    return entries;
}

qsizetype RunJournal::companionRow(qsizetype row, qsizetype companion) const
{
    // An unknown row gives -1. The companion's own number is not checked, and a photo without
    // companions still has a start row, which belongs to the next photo's companions if there are
    // any.
    return _firstCompanion.value(row, -1) < 0 ? -1 : _firstCompanion[row] + companion;
}

QString RunJournal::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/runs"_qs;
}

// Paths as the disk knows them whatever the current folder: velmora-cli
// loads what the shell names, "shoot/IMG_1.jpg" too, and Undo may come from
// another folder, or from the window.
static QString absolute(const QString& path)
{
    // An empty path stays empty, since in a record after a move it says that the file stayed where
    // it was.
    return path.isEmpty() || QDir::isAbsolutePath(path) ? path : QFileInfo(path).absoluteFilePath();
}

bool RunJournal::begin(QString* why)
{
    QJsonArray files;
    for (const Entry& entry : std::as_const(_entries)) {
        QJsonObject json { { Format::path, absolute(entry.path) },
            { Format::identity, Format::toJson(entry.identity) } };
        if (entry.of >= 0) json.insert(Format::of, entry.of);
        files.append(json);
    }
    if (QString failed = JournalFile::makeFolder(_folder); !failed.isEmpty()) {
        *why = failed;
        return false;
    }
    // The one writer holds the lock, so the next number is this run's.
    _run.id = RunHistory::nextId(_folder);
    _run.folder = absolute(_run.folder);
    const QString path = RunHistory::pathOf(_folder, _run.id);
    // Whole or not at all: a crash now leaves no half a header.
    if (QString failed = JournalFile::writeWhole(path, Format::lineOf(Format::header(_run, files)));
        !failed.isEmpty()) {
        *why = failed;
        return false;
    }
    // Set only once the header is on disk: after a failure the path is still empty, and the next
    // record tries begin again.
    _path = path;
    // Last, so that the new journal counts among the kept ones and no old run is dropped for one
    // that could not start.
    RunHistory::prune(_folder);
    return true;
}

bool RunJournal::append(const QJsonObject& record, bool durable, QString* why)
{
    if (_path.isEmpty() && !begin(why)) return false;
    const QString failed = JournalFile::append(_path, Format::lineOf(record), durable);
    if (!failed.isEmpty()) *why = failed;
    return failed.isEmpty();
}

// A record after the fact: the one before it is on disk, so should this one
// be lost, the disk tells what happened.
void RunJournal::note(const QJsonObject& record)
{
    QString why;
    if (!append(record, false, &why))
        qCWarning(lcJournal).noquote() << "Could not note" << record << "in the run journal:" << why;
}

bool RunJournal::willMove(qsizetype row, const QString& to, const QString& qr, QString* why, bool card)
{
    QJsonObject record { { Format::row, row }, { Format::to, absolute(to) }, { Format::qr, qr } };
    if (card) record.insert(Format::card, true);
    return append(record, true, why);
}

bool RunJournal::willStep(qsizetype row, SafeRename::Step step, const QString& path, QString* why)
{
    const QString& key = step == SafeRename::Step::Aside ? Format::aside : Format::placeholder;
    // The time lets a restore after a crash tell the run's own empty placeholder from an older
    // file of that name.
    return append({ { Format::row, row }, { key, absolute(path) }, { Format::time, Format::now() } }, true, why);
}

void RunJournal::moved(qsizetype row, const QString& at, const FileIdentity& identity, const QString& qr, bool card)
{
    QJsonObject record { { Format::row, row }, { Format::at, absolute(at) }, { Format::qr, qr } };
    if (card) record.insert(Format::card, true);
    // A file that is missing gets no identity in the record.
    if (identity.exists()) record.insert(Format::identity, Format::toJson(identity));
    note(record);
}

bool RunJournal::willMakeFolder(qsizetype row, const QString& folder, QString* why)
{
    return append(
        { { Format::row, row }, { Format::folder, absolute(folder) }, { Format::time, Format::now() } }, true, why);
}

void RunJournal::madeFolder(qsizetype row, const QString& folder, const FileIdentity& identity)
{
    note(
        { { Format::row, row }, { Format::folder, absolute(folder) }, { Format::identity, Format::toJson(identity) } });
}

void RunJournal::removedFolder(qsizetype row, const QString& folder)
{
    note({ { Format::row, row }, { Format::folder, absolute(folder) }, { Format::removed, true } });
}

void RunJournal::leftAlone(qsizetype row, const QString& at)
{
    note({ { Format::row, row }, { Format::left, absolute(at) } });
}

bool RunJournal::isHome(qsizetype row, const QString& path) const
{
    // Compared as loaded, not made absolute: the caller must spell the path the way the list does.
    return row >= 0 && row < _entries.size() && _entries[row].path == path;
}
