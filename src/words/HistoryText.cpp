/*
 * Puts finished runs into words from a RunHistory::PastRun or a bare count. lastRunLine and
 * changedQuestion both get their number from photos, which decides singular or plural. No state is
 * kept between calls.
 */
#include "HistoryText.h"

#include "files/PathTerms.h"

#include <QDir>

namespace HistoryText {

QString anotherWriter()
{
    return QStringLiteral("Another Velmora window or velmora-cli is renaming; try again when it is done");
}

QString photos(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 photo") : QStringLiteral("%1 photos").arg(count);
}

QString folderName(const RunHistory::PastRun& run)
{
    // A folder without a last part leaves baseName empty; its whole path is then shown.
    const QString name = PathTerms::baseName(QDir::cleanPath(run.folder));
    return name.isEmpty() ? QDir::toNativeSeparators(run.folder) : name;
}

QString lastRunLine(const RunHistory::PastRun& run)
{
    return QStringLiteral("Last run: %1 in %2, %3")
        .arg(photos(run.photosAway), folderName(run), RunHistory::whenText(run.started));
}

QString changedQuestion(qsizetype count)
{
    return QStringLiteral("%1 changed since the run, probably edited: rename %2 back too?")
        .arg(photos(count), count == 1 ? u"it"_qs : u"them"_qs);
}

QString stateOf(const RunHistory::PastRun& run)
{
    // Undone is asked first, so it outranks undoable.
    if (run.undone()) return QStringLiteral("undone");
    return run.undoable ? QStringLiteral("can be undone") : QStringLiteral("after a later run");
}

} // namespace HistoryText
