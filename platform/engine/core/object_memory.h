#pragma once

// The memory of the engine's objects. Game objects and their components are made and destroyed
// by the thousand per frame, and the heap's way with a thousand blocks freed at once (merging
// them, then splitting them again for the next frame's objects) cost more than the rest of
// making an object. So each engine keeps the blocks of its destroyed objects, by size, for the
// next ones: a block is taken and given back in a few instructions, and it is still in the cache.
//
//   void* block = ObjectMemory::Allocate(sizeof(Image));   // Object's operator new does this
//   ObjectMemory::Free(block, sizeof(Image));               // and its operator delete this
//   std::allocate_shared<LifeBlock>(ObjectMemoryAllocator<LifeBlock>());   // an object's life
//
// Every block is a heap block of its size rounded up to kGranule, so that any block may go back
// to the heap or into any engine's store: objects that outlive their engine, or that another
// thread frees, simply go back to the heap. Under AddressSanitizer nothing is kept, so that a
// freed object stays poisoned for as long as the sanitizer wants.

#include <array>
#include <cstddef>

namespace platform::engine {

class ObjectMemory {
 public:
  // Sizes are kept in steps of kGranule bytes up to kLargest; larger objects (there are few)
  // always use the heap. Up to kKeptBytesPerSize of blocks of one size are kept (what a scene
  // unload frees beyond goes back to the heap).
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kLargest = 1024;
  static constexpr std::size_t kKeptBytesPerSize = 512 * 1024;

  ObjectMemory() = default;
  ~ObjectMemory();  // gives every kept block back to the heap
  ObjectMemory(const ObjectMemory&) = delete;
  ObjectMemory& operator=(const ObjectMemory&) = delete;

  // A block of at least `size` bytes: one kept by the engine running on this thread, or a new
  // one from the heap.
  static void* Allocate(std::size_t size);
  // Gives back a block that Allocate made for `size` bytes: to the store of the engine running
  // on this thread, or to the heap.
  static void Free(void* block, std::size_t size) noexcept;
  // False under AddressSanitizer.
  static bool keepsBlocks() noexcept;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Shelf {
    FreeBlock* top = nullptr;
    std::size_t bytes = 0;  // of the blocks kept
  };
  static constexpr std::size_t kShelves = kLargest / kGranule;
  std::array<Shelf, kShelves> shelves_{};
};

// An allocator over ObjectMemory, for what is made with each object (its life block, its list of
// components).
template <class T>
struct ObjectMemoryAllocator {
  using value_type = T;
  ObjectMemoryAllocator() = default;
  template <class U>
  ObjectMemoryAllocator(const ObjectMemoryAllocator<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(ObjectMemory::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { ObjectMemory::Free(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const ObjectMemoryAllocator&, const ObjectMemoryAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace platform::engine
