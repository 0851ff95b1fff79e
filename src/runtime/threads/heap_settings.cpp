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
  // after the load; the workers share one instead, and a heap gives back
  // all it can whenever it shrinks.
  mallopt(M_ARENA_MAX, 2);
  mallopt(M_TOP_PAD, 0);
#endif
}
