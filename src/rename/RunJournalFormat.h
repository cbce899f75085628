#pragma once

#include "files/FileIdentity.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// How a run's journal is written: UTF-8 text, one record a line. Since
// version 2 each line is a checksum (16 hex digits), a space and a JSON
// object, so that a damaged or hand-edited record is known and skipped; a
// journal of version 1 (one JSON object a line, no checksums) is still read.
//
// The first line is the header: the journal's kind and version, the run (its
// number, when it started, the folder and the format) and the loaded list,
// each file with its path and identity. Then, for each move, a record before
// it ("row", "to", "qr", and "card" for a card's own photo), a record for
// each name it steps through on its way
// ("row", "aside" or "placeholder", "t": when), and a record after it ("row",
// "at": where the file is now, empty when it stayed; "qr", "card"; "identity": the
// file as it is there, since a disk may give it a new time with its new
// name). For each folder a run makes for a new name: a record before it is
// made ("row", "folder", "t"), one once it is made ("row", "folder",
// "identity") and one when Undo removes it ("removed"). A file Undo found
// moved or replaced since, and left alone, is recorded so ("row", "left":
// where the run had put it): the run has nothing more to take back of it. A file that moves
// with another (the other picture of a shot, a sidecar) is named after the
// loaded files, with "of": the row of its photo; its moves are recorded
// under its own row. A last line cut short by a crash is no record at all.
namespace RunJournalFormat {

inline constexpr int version = 2;

inline const QString files = QStringLiteral("files");
inline const QString path = QStringLiteral("path");
inline const QString identity = QStringLiteral("identity");
inline const QString row = QStringLiteral("row");
inline const QString to = QStringLiteral("to");
inline const QString qr = QStringLiteral("qr");
inline const QString card = QStringLiteral("card");
inline const QString at = QStringLiteral("at");
inline const QString aside = QStringLiteral("aside");
inline const QString placeholder = QStringLiteral("placeholder");
inline const QString folder = QStringLiteral("folder");
inline const QString removed = QStringLiteral("removed");
inline const QString left = QStringLiteral("left");
inline const QString time = QStringLiteral("t");
inline const QString of = QStringLiteral("of");

// What the header says of the run.
struct RunInfo
{
    // Its number among the runs kept, as text ("17").
    QString id;
    QDateTime started;
    // The folder of its list: the one chosen, or the first file's.
    QString folder;
    QString format;
};

// Numbers as text: times in nanoseconds and file numbers outgrow the
// doubles that JSON numbers are read into.
QJsonObject toJson(const FileIdentity& identity);
FileIdentity identityFromJson(const QJsonObject& json);

// The header of this version.
QJsonObject header(const RunInfo& run, const QJsonArray& files);
// A header line, read: its version and object; none when the line is none.
struct Header
{
    int version = 0;
    QJsonObject json;
    RunInfo run;
};
std::optional<Header> headerOf(QByteArrayView line);

// One record as this version writes it, line end included.
QByteArray lineOf(const QJsonObject& record);
// A record line of a journal of version: its object, or none when the line
// is damaged (its checksum or its JSON does not check out).
std::optional<QJsonObject> recordOf(QByteArrayView line, int version);

// Milliseconds since the epoch, as the records' "t" holds them.
qint64 now();

} // namespace RunJournalFormat
