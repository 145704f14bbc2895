#include "platform/engine/core/object_memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"

namespace platform::engine {
namespace {

class Marker : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Marker);
};

// A destroyed object's block serves the next object of its size (where blocks are kept: not
// under AddressSanitizer, which must see every block freed).
TEST(ObjectMemoryTest, TheBlocksOfDestroyedObjectsServeTheNextOnes) {
  if (!ObjectMemory::keepsBlocks()) GTEST_SKIP() << "AddressSanitizer: no block is kept";
  Engine engine;
  auto first = GameObject::Create("first")->AddComponent<Marker>();
  const void* block = first.get();
  Object::Destroy(first->gameObject());
  engine.Step(1.0 / 64);
  ASSERT_FALSE(first);
  auto second = GameObject::Create("second")->AddComponent<Marker>();
  EXPECT_EQ(static_cast<const void*>(second.get()), block);
}

// Handles outlive their engine, and the next engine may run on another thread: what is freed
// then goes to the heap, never into a store that is gone.
TEST(ObjectMemoryTest, WhatOutlivesItsEngineGoesBackToTheHeap) {
  Ref<Marker> kept;
  {
    Engine engine;
    kept = GameObject::Create("kept")->AddComponent<Marker>();
  }
  EXPECT_FALSE(kept);
  std::thread([] {
    Engine engine;
    auto marker = GameObject::Create("other")->AddComponent<Marker>();
    EXPECT_TRUE(marker);
  }).join();
  kept = nullptr;
}

// A block freed on a thread other than the engine's goes to the heap, never into the store the
// engine's thread is using at that moment (ThreadSanitizer would see the two threads meet).
TEST(ObjectMemoryTest, BlocksFreedOnAnotherThreadGoBackToTheHeap) {
  constexpr std::size_t kSize = 48;
  Engine engine;
  std::vector<void*> blocks;
  for (int i = 0; i < 1000; ++i) blocks.push_back(ObjectMemory::Allocate(kSize));
  std::atomic<bool> done{false};
  std::thread other([&] {
    for (void* block : blocks) ObjectMemory::Free(block, kSize);
    done.store(true);
  });
  // Meanwhile the engine's thread takes and gives back blocks of the same size.
  int rounds = 0;
  while (!done.load() || rounds < 1000) {
    void* block = ObjectMemory::Allocate(kSize);
    ObjectMemory::Free(block, kSize);
    ++rounds;
  }
  other.join();
}

}  // namespace
}  // namespace platform::engine
