#pragma once

#include "files/UIFile.h"

#include <QList>

// Rules over the rows of the list that the table and the viewer follow.
namespace RowRules {

// The row a run takes up after row after: the next one it does not skip as
// done; -1 when there is none. after -1 gives the first.
qsizetype nextRowInHand(const QList<UIFile>& files, qsizetype after);

// The first failed row after row after, wrapping round to the top; -1 when
// no row failed. after -1 starts at the top.
qsizetype nextFailedRow(const QList<UIFile>& files, qsizetype after);

// For each row, the number of the group of rows named after one value, in
// list order from 0; -1 for a row without a value. A group runs on while the
// value stays the same, so two cards with one value make one group and a row
// without a value ends it.
QList<int> valueGroups(const QList<UIFile>& files);

// The rows whose group changed, first to last; first > last when none did.
struct RowSpan
{
    qsizetype first = 0;
    qsizetype last = -1;
};

// Brings groups, valueGroups of files before the records of rows first to
// last changed, up to date in place. Walks on from first only as far as the
// change can reach, so a run's report on one row costs little on long lists.
RowSpan regroup(const QList<UIFile>& files, QList<int>& groups, qsizetype first, qsizetype last);

} // namespace RowRules
