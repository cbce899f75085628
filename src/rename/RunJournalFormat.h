#pragma once

#include "files/FileIdentity.h"

#include <QJsonObject>
#include <QString>

// How the run journal is written: UTF-8 text, one JSON object a line. The
// first line names the loaded list, each file with its path and identity; the
// rest, for each move, a line before it ("row", "to", "qr", and "card" for a
// card's own photo) and a line after
// it ("row", "at": where the file is now, empty when it stayed; "identity":
// the file as it is there, since a disk may give it a new time with its new
// name), and for each folder a run makes for a new name, a line once it is
// made ("row", "folder"). A line cut short by a crash is the last one and is
// ignored. A file that moves with another (the other picture of a shot, a
// sidecar) is named after the loaded files, with "of": the row of its photo;
// its moves are recorded under its own row.
namespace RunJournalFormat {

inline const QString files = QStringLiteral("files");
inline const QString path = QStringLiteral("path");
inline const QString identity = QStringLiteral("identity");
inline const QString row = QStringLiteral("row");
inline const QString to = QStringLiteral("to");
inline const QString qr = QStringLiteral("qr");
inline const QString card = QStringLiteral("card");
inline const QString at = QStringLiteral("at");
inline const QString folder = QStringLiteral("folder");
inline const QString of = QStringLiteral("of");

// Numbers as text: times in nanoseconds and file numbers outgrow the
// doubles that JSON numbers are read into.
QJsonObject toJson(const FileIdentity& identity);
FileIdentity identityFromJson(const QJsonObject& json);

// Whether a header line is one this version writes.
bool isHeader(const QJsonObject& json);
QJsonObject header();

} // namespace RunJournalFormat
