#pragma once

#include "files/UIFile.h"
#include "rename/RosterFields.h"
#include "tools/OutputPath.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QStringList>

// The report of a run for the user's lab or records: a CSV file with one row
// a file. Everything here may run on a worker thread.
namespace RenameReport {

// With a roster, its columns after the report's own.
QStringList header(const RosterFields* roster = nullptr);

// The name the report is offered under: "Smith Wedding 2025-06-14 report.csv"
// for the photos of the folder "Smith Wedding" on that day.
QString suggestedName(const QString& photoFolderName, const QDate& day);

// Old name, new name (empty when the file kept its name), the QR value, the
// photo the value came from, the status, the reason and the folder, as the
// window tells them; with a roster, the cells of the value's row (empty
// ones when it has none).
QStringList rowOf(const UIFile& file, const RosterFields* roster = nullptr);
// The rows of the file's companions (the other picture of its shot, its
// sidecars): their own names, the file's value, status and reason.
QList<QStringList> companionRowsOf(const UIFile& file, const RosterFields* roster = nullptr);

// The whole report: UTF-8 with a byte order mark, so that spreadsheet
// programs take it as UTF-8; RFC 4180 quoting; every cell that a spreadsheet
// would take as a formula defused.
QByteArray csvOf(const QList<UIFile>& files, const RosterFields* roster = nullptr);

// Writes the report of files to the target (its extension aside), whole or
// not at all, never over one of the files; why not, naming the file, or
// empty.
QString write(OutputPath::Target target, const QList<UIFile>& files, const RosterFields* roster = nullptr);

} // namespace RenameReport
