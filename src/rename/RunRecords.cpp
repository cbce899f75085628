/*
 * Rebuilds what one run did by replaying its journal: the header gives the rows, and the records
 * after it are put on them in the order they were written. read() has each line decoded by
 * RunJournalFormat and passes the record to apply(), which answers whether it fitted. The order
 * carries meaning, because one move can span several records: one opens it, others may add the
 * names it used on the way, and one closes it. A move still open after the last line is one
 * without a recorded end.
 */
#include "RunRecords.h"

#include "files/PathTerms.h"

#include <QJsonArray>

namespace Format = RunJournalFormat;

// A photo taken from a to b and back to a is not counted here, but is in photosMoved(), because
// moved stays set once it is true. A row marked left also drops out here.
qsizetype RunRecords::photosAway() const
{
    return std::count_if(rows.cbegin(), rows.cend(), [](const Row& row) { return row.of < 0 && row.isAway(); });
}

qsizetype RunRecords::photosMoved() const
{
    return std::count_if(rows.cbegin(), rows.cend(), [](const Row& row) { return row.of < 0 && row.moved; });
}

static QList<RunRecords::Row> rowsOf(const QJsonObject& header)
{
    QList<RunRecords::Row> rows;
    // Records name a row by its place in this array, so an entry that is not an object still
    // becomes a row, with an empty home, and the numbers after it do not shift.
    for (const QJsonValue& value : header.value(Format::files).toArray()) {
        const QJsonObject entry = value.toObject();
        RunRecords::Row row;
        row.home = entry.value(Format::path).toString();
        row.identity = Format::identityFromJson(entry.value(Format::identity).toObject());
        row.of = entry.value(Format::of).toInteger(-1);
        // Starting at home keeps isAway() false until a record says otherwise.
        row.at = row.home;
        rows.append(std::move(row));
    }
    return rows;
}

// One record put on the rows and folders it names; false when it names
// none, so that it counts as damaged.
static bool apply(RunRecords& records, const QJsonObject& record)
{
    // A missing row number reads as -1 and is refused; with 3 rows, 0 to 2 pass. Folder records
    // need a valid row too, though they leave that row unchanged.
    const qsizetype index = record.value(Format::row).toInteger(-1);
    if (index < 0 || index >= records.rows.size()) return false;
    RunRecords::Row& row = records.rows[index];
    if (record.contains(Format::folder)) {
        const QString path = record.value(Format::folder).toString();
        if (path.isEmpty()) return false;
        auto known = std::find_if(records.folders.begin(), records.folders.end(),
            [&](const RunRecords::Folder& folder) { return folder.path == path; });
        if (known == records.folders.end() || known->removed) {
            records.folders.append({ path, 0, false, {}, false });
            // Appending may move the list's storage, so the iterator found before it must not be
            // used any more.
            known = records.folders.end() - 1;
        }
        if (record.value(Format::removed).toBool()) {
            known->removed = true;
        } else if (record.contains(Format::time)) {
            known->intended = record.value(Format::time).toInteger();
        } else {
            // Version 1 recorded a folder once it was made, without its identity.
            known->made = true;
            if (record.contains(Format::identity))
                known->identity = Format::identityFromJson(record.value(Format::identity).toObject());
        }
        return true;
    }
    if (record.contains(Format::to)) {
        // The move starts where the records last put the file, which after an earlier move is not
        // its home. at itself stays as it is until the end record.
        row.open = RunRecords::OpenMove { row.at, record.value(Format::to).toString(),
            record.value(Format::qr).toString(), record.value(Format::card).toBool(), {}, {}, 0 };
        return true;
    }
    if (record.contains(Format::aside) || record.contains(Format::placeholder)) {
        // These names belong to a move that has begun; without one there is nothing to add them
        // to, and the record counts as damaged.
        if (!row.open) return false;
        if (record.contains(Format::aside)) {
            row.open->aside = record.value(Format::aside).toString();
        } else {
            row.open->placeholder = record.value(Format::placeholder).toString();
            row.open->placeholderSince = record.value(Format::time).toInteger();
        }
        return true;
    }
    if (record.contains(Format::left)) {
        row.left = true;
        return true;
    }
    if (!record.contains(Format::at)) return false;
    const QString at = record.value(Format::at).toString();
    // An end record with an empty path closes the move and leaves the row where it was. One with a
    // path puts the file there, and clears left, since the file has a known place again.
    if (!at.isEmpty()) {
        row.at = at;
        row.left = false;
        // Version 1 kept the value on the record before the move only.
        row.qr
            = record.contains(Format::qr) ? record.value(Format::qr).toString() : (row.open ? row.open->qr : QString());
        row.card = record.value(Format::card).toBool() || (row.open && row.open->card);
        if (record.contains(Format::identity))
            row.identity = Format::identityFromJson(record.value(Format::identity).toObject());
        if (row.at != row.home) row.moved = true;
    }
    // Must come last: the value and the card mark above may still be read from the open move.
    row.open.reset();
    return true;
}

RunRecords RunRecords::read(const QByteArray& bytes, const QDateTime& started, QByteArray* intact)
{
    RunRecords records;
    // "a\nb\n" splits into a, b and an empty piece, so dropping the last piece loses no complete
    // line. Empty input still gives one piece, so there is always one to drop.
    QList<QByteArray> lines = bytes.split('\n');
    // The text after the last line end was cut short while it was written:
    // its record never counted.
    lines.removeLast();
    const std::optional<Format::Header> header = lines.isEmpty() ? std::nullopt : Format::headerOf(lines.first());
    if (!header) {
        records.error = bytes.isEmpty() ? QStringLiteral("it is empty") : QStringLiteral("its first line is damaged");
        return records;
    }
    records.version = header->version;
    // Checked before the run and its rows are taken over, so a later version's journal leaves both
    // empty and intact untouched.
    if (records.version > Format::version) {
        records.newer = true;
        records.error = QStringLiteral("a later version of Velmora wrote it");
        return records;
    }
    records.run = header->run;
    if (!records.run.started.isValid()) records.run.started = started;
    records.rows = rowsOf(header->json);
    if (records.run.folder.isEmpty() && !records.rows.isEmpty())
        records.run.folder = PathTerms::directoryPart(records.rows.first().home);
    const bool current = records.version == Format::version;
    // Comes after the start and folder were filled in, so that a rewritten old header holds them
    // as well. Lines already in this version are copied byte for byte.
    if (intact) {
        *intact = current ? lines.first() + '\n'
                          : Format::lineOf(Format::header(records.run, header->json.value(Format::files).toArray()));
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const std::optional<QJsonObject> record = Format::recordOf(lines[i], records.version);
        // With a header and three records of which the second is bad, damaged becomes 1 and the
        // other two are used. If the bad one was to open a move, a following aside record is
        // refused too, unless an earlier move is still open.
        if (!record || !apply(records, *record)) {
            ++records.damaged;
            continue;
        }
        if (intact) *intact += current ? lines[i] + '\n' : Format::lineOf(*record);
    }
    return records;
}
