#pragma once

// How many game objects have been destroyed so far, in every engine of the process. A holder of
// handles that looks for dead ones (an object pool) need not look again while the count stands
// still.
//
//   const uint64_t seen = DestroyedObjectCount();
//   ...
//   if (DestroyedObjectCount() != seen) DropDeadHandles();

#include <cstdint>

namespace platform::engine {

uint64_t DestroyedObjectCount();

}  // namespace platform::engine
