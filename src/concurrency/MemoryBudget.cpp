#include "MemoryBudget.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace MemoryBudget {

static constexpr qint64 mebibyte = 1024 * 1024;

qint64 physicalMemory()
{
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? qint64(status.ullTotalPhys) : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
#endif
}

qint64 forReads(qint64 physical)
{
    const qint64 ceiling = 1024 * mebibyte;
    return physical > 0 ? qMin(ceiling, physical / 4) : ceiling;
}

int tasksWithin(int wanted, qint64 budget, qint64 perTask)
{
    if (perTask <= 0) return qMax(1, wanted);
    return int(qBound(qint64(1), budget / perTask, qint64(qMax(1, wanted))));
}

} // namespace MemoryBudget
