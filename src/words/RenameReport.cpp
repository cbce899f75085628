/*
 * Builds the CSV report of a run and writes it out. write passes the bytes of csvOf to OutputFile;
 * csvOf puts the header first, then each file's row followed by its companions' rows, each turned
 * into a record by recordOf. The header and the rows must keep the same cell order, since they are
 * matched by position alone.
 */
#include "RenameReport.h"

#include "FileStatus.h"
#include "ReasonText.h"

#include "files/PathTerms.h"
#include "tools/CsvText.h"
#include "tools/OutputFile.h"

#include <QDir>

namespace RenameReport {

QStringList header(const RosterFields* roster)
{
    // companionRowsOf relies on the first two places, so moving a name column means changing its
    // indexes too.
    QStringList cells { QStringLiteral("Old name"), QStringLiteral("New name"), QStringLiteral("QR value"),
        QStringLiteral("Value from"), QStringLiteral("Status"), QStringLiteral("Reason"), QStringLiteral("Folder") };
    if (roster) cells += roster->columns();
    return cells;
}

QString suggestedName(const QString& photoFolderName, const QDate& day)
{
    const QString folder = photoFolderName.isEmpty() ? QStringLiteral("Velmora") : photoFolderName;
    return QStringLiteral("%1 %2 report.csv").arg(folder, day.toString(Qt::ISODate));
}

QStringList rowOf(const UIFile& file, const RosterFields* roster)
{
    const FileStatus status = statusOf(file);
    const bool named = status == FileStatus::Renamed || status == FileStatus::WouldBeRenamed;
    QStringList cells { file.name, named ? file.newName() : QString(), file.outcome.qr, file.outcome.source,
        statusWord(status), ReasonText::of(file.outcome.reason, file.outcome.wasDryRun),
        QDir::toNativeSeparators(PathTerms::directoryPart(file.path())) };
    if (!roster) return cells;
    // row stays null for a file without a value or a value the roster lacks. The loop still adds
    // one cell a column, so each record is as wide as the header.
    const QStringList* row = file.outcome.qr.isEmpty() ? nullptr : roster->rowOf(file.outcome.qr);
    for (qsizetype i = 0; i < roster->columns().size(); ++i)
        cells.append(row ? row->value(i) : QString());
    return cells;
}

QList<QStringList> companionRowsOf(const UIFile& file, const RosterFields* roster)
{
    QList<QStringList> rows;
    const QStringList photo = rowOf(file, roster);
    const QString photoNewName = photo[1];
    for (qsizetype i = 0; i < file.companions.size(); ++i) {
        QStringList row = photo;
        row[0] = PathTerms::baseName(file.companions[i].path);
        // The folders a format made, then the companion's own new name.
        if (!photoNewName.isEmpty()) {
            // With "Ann/Ann_01.jpg" as the photo's new name, 14 characters less the 10 of
            // "Ann_01.jpg" leave "Ann/", and a companion named "Ann_01.xmp" becomes
            // "Ann/Ann_01.xmp".
            row[1] = photoNewName.left(photoNewName.size() - PathTerms::baseName(file.newPath()).size())
                + PathTerms::baseName(file.companionNewPath(i));
        }
        rows.append(row);
    }
    return rows;
}

static QString recordOf(const QStringList& cells)
{
    QStringList defused;
    defused.reserve(cells.size());
    for (const QString& cell : cells)
        defused.append(CsvText::defused(cell));
    return CsvText::record(defused);
}

QByteArray csvOf(const QList<UIFile>& files, const RosterFields* roster)
{
    // U+FEFF turns into the three bytes EF BB BF in toUtf8, so it must come before the header.
    QString text = QString(QChar(0xFEFF)) + recordOf(header(roster));
    for (const UIFile& file : files) {
        text += recordOf(rowOf(file, roster));
        for (const QStringList& row : companionRowsOf(file, roster))
            text += recordOf(row);
    }
    return text.toUtf8();
}

// target is a copy, so the extension and photos set here do not reach the caller.
QString write(OutputPath::Target target, const QList<UIFile>& files, const RosterFields* roster)
{
    target.extension = QStringLiteral("csv");
    // pathOnDisk is where a file lies now, which after a rename is no longer its old path.
    for (const UIFile& file : files)
        target.photos.append(file.pathOnDisk());
    return OutputFile::write(target, csvOf(files, roster));
}

} // namespace RenameReport
