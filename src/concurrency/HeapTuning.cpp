#include "HeapTuning.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void keepReadBuffersInHeap()
{
#ifdef __GLIBC__
    // Pinning both thresholds also turns off glibc's sliding threshold. At
    // most 32 MB stays unreturned at the top of each reader thread's heap.
    constexpr int threshold = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
#endif
}
