/*
 * Recycles small blocks through one stack of free blocks per size step, held by each engine.
 * Allocate pops from a stack and Free pushes onto it; both find the store through the engine on
 * the calling thread, without a lock, and fall back on the heap.
 */
#include "platform/engine/core/object_memory.h"

#include <new>

#include "platform/engine/core/engine.h"

namespace platform::engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

// The store of the engine running on this thread, if blocks are kept.
ObjectMemory* Current() noexcept {
  if constexpr (!kKeepBlocks) return nullptr;
  Engine* engine = Engine::CurrentOnThisThread();
  return engine != nullptr ? &engine->objectMemory() : nullptr;
}

// The shelf of a size (0 for 1 to kGranule bytes, ...), and the size of its blocks.
constexpr std::size_t ShelfOf(std::size_t size) {
  // Subtracting one keeps exact multiples on the lower shelf: 16 gives 0, 17 gives 1 and 1024
  // gives 63, the last. Zero is split off because the subtraction would wrap.
  return size == 0 ? 0 : (size - 1) / ObjectMemory::kGranule;
}
constexpr std::size_t BlockSize(std::size_t size) {
  return size > ObjectMemory::kLargest ? size : (ShelfOf(size) + 1) * ObjectMemory::kGranule;
}

}  // namespace

ObjectMemory::~ObjectMemory() {
  for (Shelf& shelf : shelves_) {
    while (FreeBlock* block = shelf.top) {
      // The link lies inside the block, so it is read before the block is freed.
      shelf.top = block->next;
      ::operator delete(static_cast<void*>(block));
    }
    shelf.bytes = 0;
  }
}

bool ObjectMemory::keepsBlocks() noexcept { return kKeepBlocks; }

void* ObjectMemory::Allocate(std::size_t size) {
  if (ObjectMemory* memory = Current(); memory != nullptr && size <= kLargest) {
    Shelf& shelf = memory->shelves_[ShelfOf(size)];
    if (FreeBlock* block = shelf.top) {
      shelf.top = block->next;
      shelf.bytes -= BlockSize(size);
      return block;
    }
  }
  return ::operator new(BlockSize(size));
}

void ObjectMemory::Free(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (ObjectMemory* memory = Current(); memory != nullptr && size <= kLargest) {
    Shelf& shelf = memory->shelves_[ShelfOf(size)];
    // For 48-byte blocks the limit of 524288 bytes lets 10922 stay; the next one goes to the heap.
    if (const std::size_t bytes = BlockSize(size); shelf.bytes + bytes <= kKeptBytesPerSize) {
      shelf.top = ::new (block) FreeBlock{shelf.top};
      shelf.bytes += bytes;
      return;
    }
  }
  ::operator delete(block);
}

}  // namespace platform::engine
