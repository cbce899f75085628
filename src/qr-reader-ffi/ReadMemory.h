#pragma once

#include <QtGlobal>

// The most one read takes at its peak, as the reader library documents it
// for nearly every file: about 64 MB with the default size limit and 300 MB
// at limit 0 (Maximize Accuracy). A run keeps its reads in flight within its
// memory budget by this figure.
constexpr qint64 peakMemoryOfRead(qint64 qrLimit)
{
    return (qrLimit > 0 ? 64 : 300) * qint64(1024 * 1024);
}
