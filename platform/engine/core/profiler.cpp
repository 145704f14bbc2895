/*
 * Derives both heap figures from glibc's mallinfo2.
 */
#include "platform/engine/core/profiler.h"

#include <malloc.h>

namespace platform::engine {

int64_t Profiler::usedHeapSizeLong() {
  const struct mallinfo2 info = mallinfo2();
  // Blocks served by mmap are counted in hblkhd, not in uordblks.
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t Profiler::GetTotalAllocatedMemoryLong() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.arena + info.hblkhd);
}

}  // namespace platform::engine
