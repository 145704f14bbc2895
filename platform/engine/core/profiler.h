#pragma once

// Memory figures of the process, for developer panels. The heap figures come from the C
// library's allocator; there is no graphics driver of our own, so its figure is 0.
//
//   int64_t used = Profiler::usedHeapSizeLong();

#include <cstdint>

namespace platform::engine {

class Profiler {
 public:
  // Bytes in use in the heap.
  static int64_t usedHeapSizeLong();
  // Bytes the allocator holds from the system (in use or kept).
  static int64_t GetTotalAllocatedMemoryLong();
  static int64_t GetAllocatedMemoryForGraphicsDriver() { return 0; }
};

}  // namespace platform::engine
