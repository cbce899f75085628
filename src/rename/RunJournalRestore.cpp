#include "RunJournalRestore.h"

#include "RunJournalFormat.h"
#include "files/Companions.h"
#include "files/PathTerms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcJournal)

namespace Format = RunJournalFormat;

namespace RunJournalRestore {

namespace {

struct Row
{
    UIFile file;
    // Where the file is now by the journal's records.
    QString at;
    QString qr;
    bool card = false;
    // A companion's photo row; -1 for a loaded file.
    qsizetype of = -1;
};

struct Move
{
    qsizetype row;
    QString to;
    QString qr;
    bool card = false;
};

std::optional<QJsonObject> objectOf(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

QList<Row> rowsOf(const QJsonObject& header)
{
    QList<Row> rows;
    for (const QJsonValue& value : header.value(Format::files).toArray()) {
        const QJsonObject entry = value.toObject();
        Row row { UIFile(entry.value(Format::path).toString()), {}, {}, false, entry.value(Format::of).toInteger(-1) };
        row.file.identity = Format::identityFromJson(entry.value(Format::identity).toObject());
        row.at = row.file.path();
        rows.append(std::move(row));
    }
    return rows;
}

// Replays the records after the header, noting the folders the run made;
// the last move, when a crash cut it short, is left for the disk to settle.
std::optional<Move> replay(QList<Row>& rows, const QList<QByteArray>& lines, QStringList& folders)
{
    std::optional<Move> open;
    for (const QByteArray& line : lines) {
        const std::optional<QJsonObject> record = objectOf(line);
        // Only the last line can be cut short, and then its move never began.
        if (!record) break;
        if (record->contains(Format::folder)) {
            folders.append(record->value(Format::folder).toString());
            continue;
        }
        const qsizetype index = record->value(Format::row).toInteger(-1);
        if (index < 0 || index >= rows.size()) continue;
        if (record->contains(Format::to)) {
            open = Move { index, record->value(Format::to).toString(), record->value(Format::qr).toString(),
                record->value(Format::card).toBool() };
            continue;
        }
        const QString at = record->value(Format::at).toString();
        if (open && open->row == index && !at.isEmpty()) {
            rows[index].at = at;
            rows[index].qr = open->qr;
            rows[index].card = open->card;
            // From now on the photo is what the move left at its new path.
            if (record->contains(Format::identity))
                rows[index].file.identity = Format::identityFromJson(record->value(Format::identity).toObject());
        }
        open.reset();
    }
    return open;
}

// A crash in the middle of a move: find the photo and put the disk right.
void settle(Row& row, const Move& move)
{
    const FileIdentity photo = row.file.identity;
    const FileIdentity atFrom = FileIdentity::of(row.at);
    const FileIdentity atTo = FileIdentity::of(move.to);
    const bool fromIsPhoto = atFrom.isSameFileAs(photo);
    if (fromIsPhoto && atTo.isSameFileAs(photo) && atFrom.numbersHold && atTo.numbersHold) {
        // Linked to its new name, not yet unlinked from the old one: the new
        // link goes, and the photo keeps the one name it had.
        QFile::remove(move.to);
    } else if (!atFrom.exists() && atTo.isSameFileAs(photo)) {
        row.at = move.to;
        row.qr = move.qr;
        row.card = move.card;
    } else if (fromIsPhoto && atTo.kind == FileIdentity::Kind::File && atTo.size == 0) {
        // The placeholder that was to take the photo's new name.
        QFile::remove(move.to);
    }
}

} // namespace

Restored restore(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    const std::optional<QJsonObject> header = lines.isEmpty() ? std::nullopt : objectOf(lines.takeFirst());
    if (!header || !Format::isHeader(*header)) {
        qCWarning(lcJournal).noquote() << "Removing a run journal that cannot be read:" << path;
        QFile::remove(path);
        return {};
    }
    QList<Row> rows = rowsOf(*header);
    QStringList folders;
    if (const std::optional<Move> open = replay(rows, lines, folders)) settle(rows[open->row], *open);

    Restored restored;
    qsizetype away = 0;
    qsizetype unreachable = 0;
    // Whether the file of a row is away, still where the run put it.
    QList<bool> stillAway(rows.size(), false);
    for (qsizetype index = 0; index < rows.size(); ++index) {
        Row& row = rows[index];
        if (row.at == row.file.path()) continue;
        ++away;
        if (!QFileInfo(PathTerms::directoryPart(row.at)).isDir()) {
            ++unreachable;
        } else if (FileIdentity::of(row.at).isSameFileAs(row.file.identity)) {
            stillAway[index] = true;
            restored.away.insert(index, row.at);
        } else if (row.of < 0) {
            row.file.outcome.reason = { Reason::Kind::ChangedSinceRenamed, QDir::toNativeSeparators(row.at) };
        }
    }
    qsizetype firstAway = -1;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        Row& row = rows[index];
        if (row.of >= 0) continue;
        if (stillAway[index]) {
            row.file.setNewPath(row.at);
            row.file.outcome.processed = true;
            row.file.outcome.qr = row.qr;
            row.file.outcome.codeFound = row.card;
            if (firstAway < 0) firstAway = restored.files.size();
        }
        restored.files.append(std::move(row.file));
    }
    // Each companion with its photo, as loading made it, and where it is now.
    const QString noPath;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        if (row.of < 0 || row.of >= restored.files.size()) continue;
        UIFile& photo = restored.files[row.of];
        const QString name = PathTerms::baseName(row.file.path());
        const qsizetype stem = PathTerms::baseNameWithoutExtension(photo.name).size();
        photo.companions.append({ row.file.path(), name.mid(stem),
            Companions::isSidecarName(name) ? Companion::Kind::Sidecar : Companion::Kind::Picture, row.file.identity });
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
    if (!restored.away.isEmpty()) {
        // Undo gathers the folders of every file it takes back: one file is enough.
        if (firstAway >= 0) restored.files[firstAway].outcome.foldersMade = folders;
        return restored;
    }
    // Nothing to take back: unless the folders are only out of reach for now.
    if (away == 0 || unreachable < away) QFile::remove(path);
    return {};
}

} // namespace RunJournalRestore
