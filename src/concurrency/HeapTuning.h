#pragma once

// Keeps the reader's large per-read buffers (a reduced picture of 1.5 MB,
// zxing-cpp's binary image, row buffers) in the heap instead of mapping and
// unmapping them on every read. With glibc's defaults those buffers sit at
// its sliding mmap threshold, so every read pays fresh page faults for them.
// Call once, before any thread starts. A no-op where the allocator does not
// need it.
void keepReadBuffersInHeap();
