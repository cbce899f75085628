/*
 * Words what is said when a run is stopped in order to leave. renamesDone supplies the number, and
 * the caller passes it to quitQuestion or interrupted, which share renamesText for singular and
 * plural.
 */
#include "StopText.h"

#include "FileStatus.h"

#include <algorithm>

namespace StopText {

qsizetype renamesDone(const QList<UIFile>& files)
{
    // Files a dry run would rename have another status and are not counted.
    return std::count_if(
        files.cbegin(), files.cend(), [](const UIFile& file) { return statusOf(file) == FileStatus::Renamed; });
}

static QString renamesText(qsizetype count)
{
    return count == 1 ? QStringLiteral("The 1 rename done so far")
                      : QStringLiteral("The %1 renames done so far").arg(count);
}

QString quitQuestion(qsizetype renamesDone)
{
    return QStringLiteral("Stop the run and quit? %1 can be undone at the next start.").arg(renamesText(renamesDone));
}

QString stopAndQuit()
{
    return QStringLiteral("Stop and quit");
}

QString keepRunning()
{
    return QStringLiteral("Keep running");
}

QString interrupted(qsizetype renamesDone, bool dryRun)
{
    if (dryRun) return QStringLiteral("stopping: a dry run, nothing was renamed");
    // toLower turns "The" into "the" for the middle of a sentence.
    return QStringLiteral("stopping: %1 can be undone with velmora-cli undo").arg(renamesText(renamesDone).toLower());
}

} // namespace StopText
