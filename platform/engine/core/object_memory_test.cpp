#include "platform/engine/core/object_memory.h"

#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
}  // namespace platform::engine
