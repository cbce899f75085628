#pragma once

#include "engine/RunFacts.h"
#include "files/UIFile.h"
#include "tools/RosterCheck.h"

#include <QString>
#include <QStringList>

// velmora-cli's output with --json: one JSON object a line (JSON Lines), for
// scripts that would rather not split tabs. Every object has a "type":
// "file" for each file, "summary" once at the end.
namespace JsonLine {

// The file, then each of its companions, as rename prints them:
// {"type":"file","path":…,"newPath":… or null,"qr":…,"status":…,"reason":…,
// "card":…,"valueFrom":…}; a companion also names its "photo".
QStringList of(const UIFile& file);

// The run's end: the summary line as text and its counts; with a roster,
// what the check found.
QString summary(const QList<UIFile>& files, const RunFacts& run, const RosterCheck* roster);

// One photo of undo: {"type":"file","path":…(where it is),"back":… or null,
// "qr":…,"status":…}.
QString undone(const QString& path, const QString& back, const QString& qr, const QString& status);
// undo's end: the summary line as text and its counts.
QString undoSummary(const QString& text, qsizetype planned, qsizetype back, qsizetype failed);

} // namespace JsonLine
