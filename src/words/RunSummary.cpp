/*
 * Counts files by status and builds the summary line from the counts and the RunFacts. summaryOf
 * sends both Undo phases to undoLine, which reads the facts alone; for the other phases it calls
 * countsOf and appends parts in the order they are shown. failedPart is an index into parts, so it
 * has to be taken right before its part is appended. plainText joins the parts at the end.
 */
#include "RunSummary.h"

#include "FileStatus.h"
#include "RosterText.h"

RunCounts countsOf(const QList<UIFile>& files, qsizetype rows)
{
    RunCounts counts;
    // A negative number and one past the end both mean the whole list, which keeps files.at within
    // its range.
    if (rows < 0 || rows > files.size()) rows = files.size();
    for (qsizetype row = 0; row < rows; ++row) {
        const UIFile& file = files.at(row);
        // Cards are counted beside the status, so a card adds to two counts and cards must not be
        // summed with the rest.
        if (file.outcome.codeFound) ++counts.cards;
        switch (statusOf(file)) {
        case FileStatus::Renamed:
            ++counts.renamed;
            break;
        case FileStatus::WouldBeRenamed:
            ++counts.wouldBeRenamed;
            break;
        case FileStatus::Unchanged:
            ++counts.unchanged;
            break;
        case FileStatus::Failed:
            ++counts.failed;
            break;
        case FileStatus::NotHandled:
            ++counts.notHandled;
            break;
        case FileStatus::CardUnread:
        case FileStatus::SeveralCodes:
        case FileStatus::AfterCard:
            ++counts.heldBack;
            break;
        }
    }
    return counts;
}

namespace {

QString cardsText(qsizetype cards)
{
    return cards == 1 ? QStringLiteral("1 card") : QStringLiteral("%1 cards").arg(cards);
}

QString ofText(const RunFacts& run)
{
    return QStringLiteral("%1 of %2").arg(run.done).arg(run.count);
}

} // namespace

QString SummaryLine::plainText() const
{
    return parts.join(QStringLiteral(" \u00B7 "));
}

// What Undo did: "46 renamed back · 1 left alone", the files it could not
// take back being the link to them.
static SummaryLine undoLine(const RunFacts& run)
{
    SummaryLine line;
    if (run.phase == RunFacts::Phase::Undoing) {
        line.parts.append(QStringLiteral("Renaming back %1").arg(ofText(run)));
        return line;
    }
    // An Undo that had nothing to do gives an empty line, not "0 renamed back".
    if (run.count == 0 && run.leftAlone == 0) return line;
    line.parts.append(QStringLiteral("%1 renamed back").arg(run.renamedBack));
    if (run.leftAlone > 0) {
        // The size before appending is the index the next part gets: with one part in the line,
        // failedPart is 1.
        line.failedPart = line.parts.size();
        line.parts.append(QStringLiteral("%1 left alone").arg(run.leftAlone));
    }
    if (run.notRenamedBack > 0) {
        // A link already set on "left alone" stays there; the failures take it just when no file
        // was left alone.
        if (line.failedPart < 0) line.failedPart = line.parts.size();
        line.parts.append(QStringLiteral("%1 failed").arg(run.notRenamedBack));
    }
    return line;
}

SummaryLine summaryOf(const QList<UIFile>& files, const RunFacts& run, qsizetype rowInHand, const RosterCheck* roster)
{
    SummaryLine line;
    if (run.phase == RunFacts::Phase::None) return line;
    if (run.phase == RunFacts::Phase::Undoing || run.phase == RunFacts::Phase::Undone) return undoLine(run);
    // A run over nothing still keeps its format; there is nothing to count.
    if (run.count == 0) {
        line.parts.append(QStringLiteral("No files loaded"));
        return line;
    }
    const bool running = run.phase == RunFacts::Phase::Running;
    // A negative rowInHand during a run means that no row is known, and all files are counted.
    const qsizetype rows = running && rowInHand >= 0 ? qMin(rowInHand, files.size()) : files.size();
    const RunCounts counts = countsOf(files, rows);
    const bool completed = run.phase == RunFacts::Phase::Completed;

    if (run.dryRun) line.parts.append(QStringLiteral("Preview"));
    // The first three phases returned above; they are listed so that the switch covers them
    // without a default.
    switch (run.phase) {
    case RunFacts::Phase::None:
    case RunFacts::Phase::Undoing:
    case RunFacts::Phase::Undone:
        break;
    case RunFacts::Phase::Running:
        line.parts.append(ofText(run));
        line.parts.append(cardsText(counts.cards));
        break;
    case RunFacts::Phase::Stopped:
        line.parts.append(QStringLiteral("Stopped at %1").arg(ofText(run)));
        break;
    case RunFacts::Phase::Completed:
        // Files renamed on disk by an earlier run still count as renamed
        // after a dry run, and the other way round.
        if (!run.dryRun || counts.renamed > 0) line.parts.append(QStringLiteral("%1 renamed").arg(counts.renamed));
        if (run.dryRun || counts.wouldBeRenamed > 0)
            line.parts.append(QStringLiteral("%1 would be renamed").arg(counts.wouldBeRenamed));
        line.parts.append(QStringLiteral("%1 unchanged").arg(counts.unchanged));
        // Photos the user must look at before they can be named.
        if (counts.heldBack > 0) line.parts.append(QStringLiteral("%1 held back").arg(counts.heldBack));
        line.parts.append(cardsText(counts.cards));
        if (roster) line.parts.append(RosterText::summaryPart(*roster));
        break;
    }
    // A completed run says "0 failed" too, while a running or stopped one mentions failures just
    // when there are some. The link needs at least one: after "38 renamed", "2 unchanged" and "6
    // cards", failedPart is 3.
    if (completed || counts.failed > 0) {
        if (counts.failed > 0) line.failedPart = line.parts.size();
        line.parts.append(QStringLiteral("%1 failed").arg(counts.failed));
    }
    return line;
}
