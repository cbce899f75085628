#include "RowRules.h"

#include <algorithm>

namespace RowRules {

qsizetype nextRowInHand(const QList<UIFile>& files, qsizetype after)
{
    for (qsizetype row = after + 1; row < files.size(); ++row) {
        const UIFile& file = files.at(row);
        if (!file.outcome.isDone()) return row;
    }
    return -1;
}

qsizetype nextFailedRow(const QList<UIFile>& files, qsizetype after)
{
    const qsizetype count = files.size();
    const qsizetype start = after < 0 || after >= count ? 0 : after + 1;
    for (qsizetype step = 0; step < count; ++step) {
        const qsizetype row = (start + step) % count;
        if (files.at(row).outcome.reason.isFailure()) return row;
    }
    return -1;
}

static bool hasValue(const UIFile& file)
{
    return !file.outcome.qr.isEmpty() && (file.outcome.processed || file.outcome.reason.isSet());
}

QList<int> valueGroups(const QList<UIFile>& files)
{
    // No group is -2, so every row is worked out.
    QList<int> groups(files.size(), -2);
    regroup(files, groups, 0, files.size() - 1);
    return groups;
}

RowSpan regroup(const QList<UIFile>& files, QList<int>& groups, qsizetype first, qsizetype last)
{
    RowSpan changed { files.size(), -1 };
    first = std::max<qsizetype>(first, 0);
    // The count as it stood before first: the last group above it.
    int group = -1;
    for (qsizetype row = first - 1; row >= 0 && group < 0; --row)
        group = groups.at(row);
    int oldGroup = group;
    const QString* previous = first > 0 && groups.at(first - 1) >= 0 ? &files.at(first - 1).outcome.qr : nullptr;
    for (qsizetype row = first; row < files.size(); ++row) {
        const UIFile& file = files.at(row);
        int rowGroup = -1;
        if (hasValue(file)) {
            if (!previous || *previous != file.outcome.qr) ++group;
            rowGroup = group;
            previous = &file.outcome.qr;
        } else {
            previous = nullptr;
        }
        oldGroup = std::max(oldGroup, groups.at(row));
        if (rowGroup != groups.at(row)) {
            groups[row] = rowGroup;
            changed.first = std::min(changed.first, row);
            changed.last = row;
        } else if (row > last && group == oldGroup) {
            // Below the change, an unchanged record in its old group with the
            // count as before: every row below stays as it was.
            break;
        }
    }
    return changed;
}

} // namespace RowRules
