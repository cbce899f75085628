#include "RowRules.h"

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

QList<int> valueGroups(const QList<UIFile>& files)
{
    QList<int> groups;
    groups.reserve(files.size());
    int group = -1;
    const QString* previous = nullptr;
    for (const UIFile& file : files) {
        const bool hasValue = !file.outcome.qr.isEmpty() && (file.outcome.processed || file.outcome.reason.isSet());
        if (!hasValue) {
            groups.append(-1);
            previous = nullptr;
            continue;
        }
        if (!previous || *previous != file.outcome.qr) ++group;
        groups.append(group);
        previous = &file.outcome.qr;
    }
    return groups;
}

} // namespace RowRules
