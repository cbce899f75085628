#include "RunJournal.h"

#include "RunJournalFormat.h"
#include "files/PathTerms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcJournal, "velmora.journal")

namespace Format = RunJournalFormat;

RunJournal::RunJournal(QString path, QList<UIFile> files) : _path(std::move(path)), _entries(entriesOf(files))
{
    qsizetype next = files.size();
    for (const UIFile& file : std::as_const(files)) {
        _firstCompanion.append(next);
        next += file.companions.size();
    }
}

QList<RunJournal::Entry> RunJournal::entriesOf(const QList<UIFile>& files)
{
    QList<Entry> entries;
    for (const UIFile& file : files)
        entries.append({ file.path(), file.identity, -1 });
    for (qsizetype row = 0; row < files.size(); ++row) {
        for (const Companion& companion : files[row].companions)
            entries.append({ companion.path, companion.identity, row });
    }
    return entries;
}

qsizetype RunJournal::companionRow(qsizetype row, qsizetype companion) const
{
    return _firstCompanion.value(row, -1) < 0 ? -1 : _firstCompanion[row] + companion;
}

RunJournal RunJournal::continuing(QString path, QList<UIFile> files, QHash<qsizetype, QString> away)
{
    RunJournal journal(std::move(path), std::move(files));
    journal._away = std::move(away);
    journal._begun = true;
    journal._file = FileIdentity::of(journal._path);
    return journal;
}

QString RunJournal::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/last-run.jsonl"_qs;
}

// Paths as the disk knows them whatever the current folder: velmora-cli
// loads what the shell names, "shoot/IMG_1.jpg" too, and Undo may come from
// another folder, or from the window.
static QString absolute(const QString& path)
{
    return path.isEmpty() || QDir::isAbsolutePath(path) ? path : QFileInfo(path).absoluteFilePath();
}

static QByteArray lineOf(const QJsonObject& record)
{
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

// What was written reaches the disk itself, not only the system's cache, so
// a power cut after the rename still finds the record of it.
static void forceToDisk(QFileDevice& file)
{
#ifdef Q_OS_WIN
    ::_commit(file.handle());
#else
    ::fdatasync(file.handle());
#endif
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
    QJsonObject header = Format::header();
    header.insert(Format::files, files);

    QDir().mkpath(PathTerms::directoryPart(_path));
    // Replaced whole or not at all: a crash now leaves the last journal as it was.
    QSaveFile file(_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lineOf(header)) < 0 || !file.commit()) {
        *why = file.errorString();
        return false;
    }
    _begun = true;
    _file = FileIdentity::of(_path);
    _away.clear();
    return true;
}

bool RunJournal::isOwnFile() const
{
    if (!_file.exists() || !_file.numbersHold) return true;
    const FileIdentity now = FileIdentity::of(_path, true);
    return now.exists() && now.hasNumbersOf(_file);
}

bool RunJournal::append(const QJsonObject& record, bool durable, QString* why)
{
    // Records of this list would tell the other run's Undo to move this
    // list's photos. (Another run that replaces the file between this test
    // and the write below still gets the record: a window of microseconds.)
    if (!isOwnFile()) {
        *why = QStringLiteral("another run has replaced it since this list's renames");
        return false;
    }
    QFile file(_path);
    const QByteArray line = lineOf(record);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size() || !file.flush()) {
        *why = file.errorString();
        return false;
    }
    if (durable) forceToDisk(file);
    return true;
}

bool RunJournal::willMove(qsizetype row, const QString& to, const QString& qr, QString* why, bool card)
{
    if (!_begun && !begin(why)) return false;
    QJsonObject record { { Format::row, row }, { Format::to, absolute(to) }, { Format::qr, qr } };
    if (card) record.insert(Format::card, true);
    return append(record, true, why);
}

void RunJournal::moved(qsizetype row, const QString& at, const FileIdentity& identity)
{
    QString why;
    QJsonObject record { { Format::row, row }, { Format::at, absolute(at) } };
    if (identity.exists()) record.insert(Format::identity, Format::toJson(identity));
    // The record before the move is on disk: should this one be lost, the
    // disk tells where the file went.
    if (!append(record, false, &why))
        qCWarning(lcJournal).noquote() << "Could not note a rename in" << _path << ":" << why;
    if (at.isEmpty()) return;
    if (!isHome(row, at)) {
        _away.insert(row, at);
        return;
    }
    _away.remove(row);
    if (_away.isEmpty()) remove();
}

void RunJournal::madeFolder(qsizetype row, const QString& folder)
{
    QString why;
    if ((!_begun && !begin(&why))
        || !append({ { Format::row, row }, { Format::folder, absolute(folder) } }, false, &why))
        qCWarning(lcJournal).noquote() << "Could not note a new folder in" << _path << ":" << why;
}

bool RunJournal::isHome(qsizetype row, const QString& path) const
{
    return row >= 0 && row < _entries.size() && _entries[row].path == path;
}

void RunJournal::remove()
{
    // A journal that another run has replaced is that run's to remove; this
    // list has none left either way, and its next move begins one afresh.
    if (isOwnFile() && !QFile::remove(_path)) qCWarning(lcJournal).noquote() << "Could not remove" << _path;
    _begun = false;
}
