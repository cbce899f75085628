/*
 * Builds the --json output as strings, one compact object each, and prints nothing itself. Files
 * go through of(), which makes the photo's object and derives those of its companions from it,
 * while the ends of a run and of an undo have their own summary objects. Each object is put
 * together here and passes through line() for its text. Paths are given with native separators,
 * and a path that does not apply is null.
 */
#include "JsonLine.h"

#include "words/FileStatus.h"
#include "words/ReasonText.h"
#include "words/RunSummary.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace JsonLine {

// The compact form puts no line break between members, and JSON escapes those inside strings, so
// one object stays on one line. QJsonObject keeps its keys sorted: the printed order is
// alphabetical, not the order they are written in below, and readers have to go by key.
static QString line(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// An empty path becomes null, so that a script can test for "no new name" without comparing
// strings.
static QJsonValue pathOrNull(const QString& path)
{
    return path.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QDir::toNativeSeparators(path));
}

QStringList of(const UIFile& file)
{
    const FileStatus status = statusOf(file);
    const bool named = status == FileStatus::Renamed || status == FileStatus::WouldBeRenamed;
    QJsonObject photo {
        { QStringLiteral("type"), QStringLiteral("file") },
        { QStringLiteral("path"), QDir::toNativeSeparators(file.path()) },
        { QStringLiteral("newPath"), pathOrNull(named ? file.newPath() : QString()) },
        { QStringLiteral("qr"), file.outcome.qr },
        { QStringLiteral("status"), statusWord(status) },
        { QStringLiteral("reason"), ReasonText::of(file.outcome.reason, file.outcome.wasDryRun) },
        { QStringLiteral("card"), file.outcome.codeFound },
        { QStringLiteral("valueFrom"), file.outcome.source },
    };
    QStringList lines { line(photo) };
    for (qsizetype i = 0; i < file.companions.size(); ++i) {
        // The copy keeps the photo's type, QR value, status, reason and valueFrom. What differs is
        // replaced: the two paths, and card, which is false even when the photo itself is a card.
        // The added photo key leads back to the picture the companion belongs to, so a key later
        // added to the photo's object shows up here as well.
        QJsonObject companion = photo;
        companion.insert(QStringLiteral("path"), QDir::toNativeSeparators(file.companions[i].path));
        companion.insert(QStringLiteral("newPath"), pathOrNull(named ? file.companionNewPath(i) : QString()));
        companion.insert(QStringLiteral("card"), false);
        companion.insert(QStringLiteral("photo"), QDir::toNativeSeparators(file.path()));
        lines.append(line(companion));
    }
    return lines;
}

// Serves both roster lists of the summary, those missing and those not on the roster. The counts
// are cast to double, the number type of JSON, which holds whole numbers exactly up to 2^53.
static QJsonArray countsOf(const QList<RosterCount>& counts)
{
    QJsonArray array;
    for (const RosterCount& count : counts) {
        array.append(QJsonObject { { QStringLiteral("text"), count.text },
            { QStringLiteral("photos"), double(count.photos) }, { QStringLiteral("cards"), double(count.cards) } });
    }
    return array;
}

// The counts are taken afresh from the files, while dryRun and stopped come from the run's facts.
QString summary(const QList<UIFile>& files, const RunFacts& run, const RosterCheck* roster)
{
    const RunCounts counts = countsOf(files);
    QJsonObject object {
        { QStringLiteral("type"), QStringLiteral("summary") },
        { QStringLiteral("summary"), summaryOf(files, run, -1, roster).plainText() },
        { QStringLiteral("dryRun"), run.dryRun },
        { QStringLiteral("stopped"), run.phase == RunFacts::Phase::Stopped },
        { QStringLiteral("files"), double(files.size()) },
        { QStringLiteral("renamed"), double(counts.renamed) },
        { QStringLiteral("wouldBeRenamed"), double(counts.wouldBeRenamed) },
        { QStringLiteral("unchanged"), double(counts.unchanged) },
        { QStringLiteral("failed"), double(counts.failed) },
        { QStringLiteral("notHandled"), double(counts.notHandled) },
        { QStringLiteral("heldBack"), double(counts.heldBack) },
        { QStringLiteral("cards"), double(counts.cards) },
    };
    // RenameSession passes null without a roster and also after a stopped run, where no check is
    // made. The key is then left out rather than set to null.
    if (roster) {
        object.insert(QStringLiteral("roster"),
            QJsonObject { { QStringLiteral("entries"), double(roster->entries) },
                { QStringLiteral("withPhotos"), double(roster->withPhotos) },
                { QStringLiteral("withoutPhotos"), countsOf(roster->missing) },
                { QStringLiteral("notOnRoster"), countsOf(roster->notOnRoster) } });
    }
    return line(object);
}

QString undone(const QString& path, const QString& back, const QString& qr, const QString& status)
{
    return line(QJsonObject { { QStringLiteral("type"), QStringLiteral("file") },
        { QStringLiteral("path"), QDir::toNativeSeparators(path) }, { QStringLiteral("back"), pathOrNull(back) },
        { QStringLiteral("qr"), qr }, { QStringLiteral("status"), status } });
}

// Has the same type as the end of a rename; planned and renamedBack are the keys that tell the two
// apart. The text comes ready from the caller.
QString undoSummary(const QString& text, qsizetype planned, qsizetype back, qsizetype failed)
{
    return line(QJsonObject { { QStringLiteral("type"), QStringLiteral("summary") },
        { QStringLiteral("summary"), text }, { QStringLiteral("planned"), double(planned) },
        { QStringLiteral("renamedBack"), double(back) }, { QStringLiteral("failed"), double(failed) } });
}

} // namespace JsonLine
