#pragma once

// The level's pool of game objects: it hands out instances of prefabs and takes them back, so
// that views showing many short-lived sprites (oil segments, drill heads, markers, rings) do not
// make and destroy objects every frame. Each prefab gets its own pool on first use.
//
//   Ref<GameObject> ring = pool->Spawn(ringPrefab);          // active, at (0, 0, 0)
//   Ref<GameObject> head = pool->SpawnAt(headPrefab, at, Quaternion::identity());
//   pool->Despawn(ring);                                     // inactive, free for the next Spawn
//
// An instance is free (inactive, in its pool), handed out (active, recorded), or lost (destroyed
// by someone else). Users give instances back with Despawn and never destroy them; a lost one is
// never handed out again, and the pool drops it from its pool and its records as soon as it
// meets it (on Despawn, DespawnAll, or when its pool would otherwise grow), so destroyed
// entries neither pile up nor are counted. Taking back an object the pool did not hand out only
// deactivates it and logs a warning. Creating a pool twice for one prefab throws
// std::invalid_argument naming the prefab.
//
// Handing out searches the prefab's pool from after the last item handed out, so items go out
// in turn; new instances are made only when no item is free. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/util/instance_pool.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

class ObjectPool : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ObjectPool);

  using Prefab = platform::engine::Ref<platform::engine::Prefab>;
  using Instance = platform::engine::Ref<platform::engine::GameObject>;

  // Write the counts of every pool to the log after each frame that changed them.
  bool logCounts = false;
  // Parent of new instances (their world position kept); may be empty.
  platform::engine::Ref<platform::engine::Transform> container;

  bool HasPool(const Prefab& prefab) const;
  // A pool with that many instances made at once; std::invalid_argument when the prefab has
  // one already.
  void CreatePool(const Prefab& prefab, int32_t initialCount);
  // CreatePool unless the prefab has a pool, for callers that prepare pools ahead of use.
  void EnsurePool(const Prefab& prefab, int32_t initialCount);

  // SpawnAt at (0, 0, 0) with the identity rotation.
  Instance Spawn(const Prefab& prefab);
  // A free (or new) instance of the prefab, placed, active and recorded as handed out.
  Instance SpawnAt(const Prefab& prefab, platform::engine::Vector3 position,
                   platform::engine::Quaternion rotation);
  // Deactivates the instance and frees it in its pool; a destroyed one is dropped; one the pool
  // did not hand out stays deactivated, with a warning.
  void Despawn(const Instance& instance);
  // Takes back every instance handed out (the destroyed ones are dropped).
  void DespawnAll();

  // The number of items of the prefab's pool, and of those handed out; 0 without a pool.
  int32_t TotalCount(const Prefab& prefab) const;
  int32_t InUseCount(const Prefab& prefab) const;

  // The same for a typed prefab handle.
  template <class T>
  Instance Spawn(const platform::engine::PrefabRef<T>& prefab) {
    return Spawn(prefab.prefab());
  }
  template <class T>
  Instance SpawnAt(const platform::engine::PrefabRef<T>& prefab, platform::engine::Vector3 position,
                   platform::engine::Quaternion rotation) {
    return SpawnAt(prefab.prefab(), position, rotation);
  }

 protected:
  void Update() override;

 private:
  // Instances by identity: two handles to one object are one key, even after it is destroyed.
  struct IdentityHash {
    std::size_t operator()(const Instance& instance) const noexcept {
      return std::hash<const platform::engine::LifeBlock*>{}(instance.lifeBlock());
    }
  };
  struct IdentityEqual {
    bool operator()(const Instance& a, const Instance& b) const noexcept {
      return a.lifeBlock() == b.lifeBlock();
    }
  };
  using Pool = InstancePool<Instance, IdentityHash, IdentityEqual>;
  struct PrefabPool {
    Prefab prefab;
    std::unique_ptr<Pool> pool;
    // The count of destroyed objects when the pool last dropped its dead items: a pool growing
    // one item at a time (a resume's flow pieces, hundreds in a frame) looks for them again only
    // once some object has died, instead of at every spawn.
    std::optional<uint64_t> prunedAtDestroyed;
  };

  PrefabPool* Find(const Prefab& prefab);
  const PrefabPool* Find(const Prefab& prefab) const;
  PrefabPool& Create(const Prefab& prefab, int32_t initialCount);
  // Drops the pool's destroyed items, handed out or free.
  void PruneDestroyed(Pool& pool);
  // PruneDestroyed, unless no object has died since it last ran for this pool.
  void PruneDestroyedIfAnyDied(PrefabPool& entry);
  void Forget(const Instance& instance);
  void LogCounts() const;

  // In order of creation (the count lines follow it), with the index by prefab id.
  std::vector<PrefabPool> poolsByPrefab_;
  std::unordered_map<int32_t, std::size_t> prefabIndex_;
  // The instances handed out, with their pools and the order of handing out (DespawnAll takes
  // them back in that order).
  struct HandedOut {
    Pool* pool = nullptr;
    uint64_t order = 0;
  };
  std::unordered_map<Instance, HandedOut, IdentityHash, IdentityEqual> poolsByInstance_;
  uint64_t nextOrder_ = 0;
  bool countsChanged_ = false;
};

}  // namespace frontend
