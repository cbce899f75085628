#pragma once

#include "engine/RunFacts.h"
#include "files/UIFile.h"
#include "tools/RosterCheck.h"

#include <QList>
#include <QStringList>

// How many files stand where, by statusOf, and how many are cards.
struct RunCounts
{
    qsizetype renamed = 0;
    qsizetype wouldBeRenamed = 0;
    qsizetype unchanged = 0;
    qsizetype failed = 0;
    qsizetype notHandled = 0;
    // card?, codes? and after card?: left for the user to look at.
    qsizetype heldBack = 0;
    qsizetype cards = 0;
};

// The counts of the first rows of files; all of them for rows -1.
RunCounts countsOf(const QList<UIFile>& files, qsizetype rows = -1);

// The summary line in parts, to be joined with " · "; one part may be the
// link to the failed rows.
struct SummaryLine
{
    QStringList parts;
    // The index of the part that names the failed files; -1 when none failed.
    qsizetype failedPart = -1;

    QString plainText() const;
};

// During a run: "86 of 200 · 7 cards"; after it "38 renamed · 2 unchanged ·
// 6 cards · 0 failed" ("would be renamed" after a dry run); after Stop
// "Stopped at 86 of 200"; a run over no files "No files loaded". A dry run's
// line starts with "Preview". While a run goes on, only the cards of the
// rows before rowInHand count: the rows after it show what an earlier run
// found. With a roster check, a completed run's line says before its
// failures how many roster entries have photos. Undo says "Renaming back 12
// of 46", then "46 renamed back · 1 left alone · 1 failed".
SummaryLine summaryOf(
    const QList<UIFile>& files, const RunFacts& run, qsizetype rowInHand, const RosterCheck* roster = nullptr);
