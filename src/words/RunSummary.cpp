#include "RunSummary.h"

#include "FileStatus.h"
#include "RosterText.h"

namespace {

struct Counts
{
    qsizetype renamed = 0;
    qsizetype wouldBeRenamed = 0;
    qsizetype unchanged = 0;
    qsizetype failed = 0;
    qsizetype heldBack = 0;
    qsizetype cards = 0;
};

Counts countsOf(const QList<UIFile>& files, qsizetype rows)
{
    Counts counts;
    for (qsizetype row = 0; row < rows; ++row) {
        const UIFile& file = files.at(row);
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

SummaryLine summaryOf(const QList<UIFile>& files, const RunFacts& run, qsizetype rowInHand, const RosterCheck* roster)
{
    SummaryLine line;
    if (run.phase == RunFacts::Phase::None) return line;
    const bool running = run.phase == RunFacts::Phase::Running;
    const qsizetype rows = running && rowInHand >= 0 ? qMin(rowInHand, files.size()) : files.size();
    const Counts counts = countsOf(files, rows);
    const bool completed = run.phase == RunFacts::Phase::Completed;

    if (run.dryRun) line.parts.append(QStringLiteral("Preview"));
    switch (run.phase) {
    case RunFacts::Phase::None:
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
    if (completed || counts.failed > 0) {
        if (counts.failed > 0) line.failedPart = line.parts.size();
        line.parts.append(QStringLiteral("%1 failed").arg(counts.failed));
    }
    return line;
}
