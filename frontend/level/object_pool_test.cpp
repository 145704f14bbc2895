/*
 * These tests drive the pool through its public calls and check three things together: which
 * instance comes back, whether it is active, and what the counts say. Two prefabs allow checks
 * that one prefab's pool leaves the other alone. Tests about lost instances step a frame after
 * Destroy, since the handles turn empty only with the engine's sweep.
 */
#include "frontend/level/object_pool.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// GoogleTest builds a new fixture for each test, so no pool or count carries over from one to the
// next.
class ObjectPoolTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The factories are registered first so that the loads below have prefabs to find under these
    // paths.
    PrefabRegistry::Register("Level/Test/Ring", [] { return GameObject::Create("Ring"); });
    PrefabRegistry::Register("Level/Test/Dot", [] { return GameObject::Create("Dot"); });
    ring = Resources::Load<Prefab>("Level/Test/Ring");
    dot = Resources::Load<Prefab>("Level/Test/Dot");
    pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
  }

  Ref<Prefab> ring;
  Ref<Prefab> dot;
  Ref<ObjectPool> pool;
};

TEST_F(ObjectPoolTest, TheFirstSpawnMakesAPoolOfOneAtTheOrigin) {
  EXPECT_FALSE(pool->HasPool(ring));
  const Ref<GameObject> first = pool->Spawn(ring);
  ASSERT_TRUE(first);
  EXPECT_TRUE(pool->HasPool(ring));
  EXPECT_FALSE(pool->HasPool(dot));
  // The missing pool is created with one instance and that instance is handed out, so the total is
  // 1 and not 2.
  EXPECT_EQ(pool->TotalCount(ring), 1);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform()->position(), Vector3::zero());
  EXPECT_EQ(first->name(), "Ring(Clone)");
}

TEST_F(ObjectPoolTest, TakenBackInstancesAreHandedOutAgain) {
  const Ref<GameObject> a = pool->SpawnAt(ring, Vector3(1, 2, 0), Quaternion::identity());
  // The only item is still out, so this spawn grows the pool from 1 to 2.
  const Ref<GameObject> b = pool->Spawn(ring);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 0));
  pool->Despawn(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool->InUseCount(ring), 1);
  // The pool has 2 items with b still out, so a is the only free one and must come back, moved to
  // the new position.
  const Ref<GameObject> again = pool->SpawnAt(ring, Vector3(5, 0, 0), Quaternion::identity());
  EXPECT_TRUE(again == a);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform()->position(), Vector3(5, 0, 0));
  EXPECT_EQ(pool->TotalCount(ring), 2);

  pool->DespawnAll();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool->InUseCount(ring), 0);
}

TEST_F(ObjectPoolTest, AForeignObjectIsOnlyDeactivatedWithAWarning) {
  // With one ring properly out, the counts below would show it if the stray object were wrongly
  // returned to a pool.
  pool->Spawn(ring);
  const Ref<GameObject> foreign = GameObject::Create("Stray");
  pool->Despawn(foreign);
  EXPECT_FALSE(foreign->activeSelf());
  EXPECT_TRUE(logs().Contains(LogType::Warning, "Stray"));
  EXPECT_EQ(pool->InUseCount(ring), 1);
  EXPECT_EQ(pool->TotalCount(ring), 1);
}

TEST_F(ObjectPoolTest, ACreatedPoolHoldsItsInstancesAndCannotBeCreatedTwice) {
  pool->CreatePool(dot, 3);
  EXPECT_EQ(pool->TotalCount(dot), 3);
  EXPECT_EQ(pool->InUseCount(dot), 0);
  try {
    pool->CreatePool(dot, 1);
    FAIL() << "a second pool for one prefab";
  } catch (const std::invalid_argument& e) {
    // The message is built from the prefab's path, which lets a caller see which pool was created
    // twice.
    EXPECT_NE(std::string(e.what()).find("Level/Test/Dot"), std::string::npos);
  }
  pool->EnsurePool(dot, 5);  // exists: nothing changes
  pool->EnsurePool(ring, 2);
  EXPECT_EQ(pool->TotalCount(dot), 3);
  EXPECT_EQ(pool->TotalCount(ring), 2);
}

// Views that destroy a pooled object instead of giving it back: the object never comes back,
// and its entry is dropped rather than kept as taken for ever.
TEST_F(ObjectPoolTest, AnInstanceDestroyedWhileOutNeverComesBackAndIsDropped) {
  const Ref<GameObject> lost = pool->Spawn(ring);
  const Ref<GameObject> kept = pool->Spawn(ring);
  Object::Destroy(lost);
  StepFrames(1);  // the sweep
  ASSERT_FALSE(lost);
  // Both entries are marked as out, so the pool is full at 2 of 2 and looks for dead items before
  // growing. Dropping the lost one leaves 1 of 1, and the new instance brings it back to 2 of 2.
  const Ref<GameObject> next = pool->Spawn(ring);
  EXPECT_TRUE(next);
  EXPECT_FALSE(next == kept);
  EXPECT_EQ(pool->TotalCount(ring), 2);  // the lost entry made room
  EXPECT_EQ(pool->InUseCount(ring), 2);

  Object::Destroy(kept);
  StepFrames(1);
  // Two records are still out: the destroyed one is removed and the live one returned, leaving one
  // free item, which the last spawn must hand out.
  pool->DespawnAll();
  EXPECT_EQ(pool->TotalCount(ring), 1);
  EXPECT_EQ(pool->InUseCount(ring), 0);
  EXPECT_TRUE(pool->Spawn(ring) == next);
}

TEST_F(ObjectPoolTest, AnInstanceDestroyedWhileFreeIsSkippedAndDropped) {
  const Ref<GameObject> a = pool->Spawn(ring);
  const Ref<GameObject> b = pool->Spawn(ring);
  pool->Despawn(a);
  pool->Despawn(b);
  Object::Destroy(a);
  StepFrames(1);
  // One of the two free entries is dead, and the pool is not full, so no scan runs before taking.
  // Three rounds over two entries make the search reach the dead one wherever it starts.
  for (int i = 0; i < 3; ++i) {
    const Ref<GameObject> out = pool->Spawn(ring);
    EXPECT_TRUE(out);
    pool->Despawn(out);
  }
  EXPECT_EQ(pool->TotalCount(ring), 1);
  pool->Despawn(a);  // a destroyed handle: nothing to do, no warning
  EXPECT_FALSE(logs().Contains(LogType::Warning, "ObjectPool"));
}

TEST_F(ObjectPoolTest, CountsAreLoggedAfterAChangeWhenAsked) {
  pool->logCounts = true;
  pool->Spawn(ring);
  pool->Spawn(ring);
  // Both spawns fall in the same frame, so Update writes the state after the second: 2 of 2.
  StepFrames(1);
  EXPECT_TRUE(logs().Contains(LogType::Log, "Level/Test/Ring: 2 of 2 in use"));
}

}  // namespace
}  // namespace frontend
