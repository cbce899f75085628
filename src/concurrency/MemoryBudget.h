#pragma once

#include <QtGlobal>

// How many memory-hungry tasks may run at once. Each decoding read holds a
// reduced copy of its picture and the decoder's buffers; on a machine with
// many cores and little memory, one read per core would swap.
namespace MemoryBudget {

// The machine's physical memory in bytes, or 0 where it cannot be told.
qint64 physicalMemory();

// What the reads of a run may hold at once: a quarter of the machine's
// memory, and never more than 1 GiB, so the rest of the desktop keeps its own.
qint64 forReads(qint64 physical = physicalMemory());

// How many tasks that peak at perTask bytes each fit in budget: at most
// wanted, and always at least one.
int tasksWithin(int wanted, qint64 budget, qint64 perTask);

} // namespace MemoryBudget
