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

} // namespace RowRules
