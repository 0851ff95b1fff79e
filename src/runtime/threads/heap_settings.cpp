#include "runtime/threads/heap_settings.h"

#include <cstdlib>  // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void SetHeapForLoads() {
#if defined(__GLIBC__)
  // Blocks from 64 KiB on (the lists' strings, round buffers, reads) are
  // mapped on their own: realloc grows them by moving pages, and they
  // leave no holes in a heap when they move or go.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  // A heap of its own for each worker thread would keep its top pages
  // after the load; the workers share one instead.
  mallopt(M_ARENA_MAX, 2);
  // Every growth of a heap holds the process's mappings, and so every
  // other thread's page faults: a heap grows a step ahead of its need.
  mallopt(M_TOP_PAD, 256 * 1024);
#endif
}

void GiveBackLoadHeap() {
#if defined(__GLIBC__)
  mallopt(M_TOP_PAD, 0);
  malloc_trim(0);
#endif
}
