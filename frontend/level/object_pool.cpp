/*
 * Two sets of records are kept in step here: the pools, found through an index keyed by the
 * prefab's instance ID, and a map from each handed-out instance to its pool. A spawn finds or
 * creates the pool, takes an item, places and activates it, then records it in the map. Taking
 * back follows that map, so callers never name the prefab again. Destroyed instances leave both
 * records, and count changes raise a flag that Update reads and clears.
 */
#include "frontend/level/object_pool.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/destroyed_objects.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::Object;
using platform::engine::Quaternion;
using platform::engine::Vector3;

namespace {

std::string PrefabName(const ObjectPool::Prefab& prefab) {
  return prefab ? prefab->path() : std::string("(no prefab)");
}

}  // namespace

// Returns null for an empty prefab as well as an unknown one, so the counts read 0 for it, while
// SpawnAt goes on to Create, which throws. The pointer leads into a vector and holds only until
// the next Create.
ObjectPool::PrefabPool* ObjectPool::Find(const Prefab& prefab) {
  if (!prefab) return nullptr;
  const auto it = prefabIndex_.find(prefab->GetInstanceID());
  return it == prefabIndex_.end() ? nullptr : &poolsByPrefab_[it->second];
}

// The non-const overload only looks things up, so casting const away here modifies nothing.
const ObjectPool::PrefabPool* ObjectPool::Find(const Prefab& prefab) const {
  return const_cast<ObjectPool*>(this)->Find(prefab);
}

bool ObjectPool::HasPool(const Prefab& prefab) const { return Find(prefab) != nullptr; }

ObjectPool::PrefabPool& ObjectPool::Create(const Prefab& prefab, int32_t initialCount) {
  if (!prefab) throw std::invalid_argument("ObjectPool: a pool needs a prefab");
  if (HasPool(prefab)) {
    throw std::invalid_argument("ObjectPool: the prefab '" + prefab->path() +
                                "' has a pool already");
  }
  // Made before the pool is stored, so a failing factory leaves no half pool behind.
  auto factory = [this, prefab]() -> Instance {
    // The container is read when the factory runs, not when the pool is created, so changing it
    // affects instances made later.
    return Object::Instantiate(prefab->As<platform::engine::GameObject>(), container, true);
  };
  auto pool = std::make_unique<Pool>(std::move(factory), initialCount);
  // The size before the push is the new entry's position: 0 for the first pool, 1 for the second.
  // Entries are never removed or reordered, which keeps the stored positions valid.
  prefabIndex_.emplace(prefab->GetInstanceID(), poolsByPrefab_.size());
  poolsByPrefab_.push_back(PrefabPool{prefab, std::move(pool), std::nullopt});
  countsChanged_ = true;
  return poolsByPrefab_.back();
}

void ObjectPool::CreatePool(const Prefab& prefab, int32_t initialCount) {
  Create(prefab, initialCount);
}

void ObjectPool::EnsurePool(const Prefab& prefab, int32_t initialCount) {
  if (!HasPool(prefab)) Create(prefab, initialCount);
}

ObjectPool::Instance ObjectPool::Spawn(const Prefab& prefab) {
  return SpawnAt(prefab, Vector3::zero(), Quaternion::identity());
}

ObjectPool::Instance ObjectPool::SpawnAt(const Prefab& prefab, Vector3 position,
                                         Quaternion rotation) {
  // Stays usable for the whole call, because the only Create that could move the entries comes
  // before the pointer is used.
  PrefabPool* entry = Find(prefab);
  if (entry == nullptr) entry = &Create(prefab, 1);
  Pool& pool = *entry->pool;
  // Before the pool grows, the items destroyed meanwhile make room.
  if (pool.InUseCount() == pool.TotalCount()) PruneDestroyedIfAnyDied(*entry);
  Instance instance = pool.Take();
  while (!instance) {
    // Destroyed while free: never handed out again.
    Forget(instance);
    pool.Remove(instance);
    instance = pool.Take();
  }
  instance->transform()->SetPosition(position);
  instance->transform()->SetRotation(rotation);
  instance->SetActive(true);
  // The raw pool pointer survives growth of the vector because each pool sits behind its own
  // unique_ptr. The rising order number is what DespawnAll sorts by.
  if (!poolsByInstance_.emplace(instance, HandedOut{&pool, nextOrder_++}).second) {
    throw std::logic_error("ObjectPool: " + instance->name() + " is handed out already");
  }
  countsChanged_ = true;
  return instance;
}

// An instance that is not in the map takes one of two paths: a live one gets the warning, while an
// empty or destroyed handle is ignored silently, so giving back a destroyed object twice does no
// harm.
void ObjectPool::Despawn(const Instance& instance) {
  if (instance) instance->SetActive(false);
  const auto it = poolsByInstance_.find(instance);
  if (it != poolsByInstance_.end()) {
    if (instance) {
      it->second.pool->Return(instance);
    } else {
      it->second.pool->Remove(instance);
    }
    poolsByInstance_.erase(it);
    countsChanged_ = true;
    return;
  }
  if (instance) {
    Debug::LogWarning("ObjectPool: took back an object it did not hand out: " + instance->name());
  }
}

void ObjectPool::DespawnAll() {
  std::vector<std::pair<uint64_t, std::pair<Instance, Pool*>>> out;
  out.reserve(poolsByInstance_.size());
  for (const auto& [instance, handedOut] : poolsByInstance_) {
    out.push_back({handedOut.order, {instance, handedOut.pool}});
  }
  // The hash map has no useful iteration order, so the order numbers restore the sequence of
  // handing out.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The records are emptied before the instances are deactivated; the loop walks its own copy and
  // does not depend on the map.
  poolsByInstance_.clear();
  for (auto& [order, item] : out) {
    auto& [instance, pool] = item;
    if (instance) {
      instance->SetActive(false);
      pool->Return(instance);
    } else {
      pool->Remove(instance);
    }
  }
  countsChanged_ = true;
}

int32_t ObjectPool::TotalCount(const Prefab& prefab) const {
  const PrefabPool* entry = Find(prefab);
  return entry == nullptr ? 0 : entry->pool->TotalCount();
}

int32_t ObjectPool::InUseCount(const Prefab& prefab) const {
  const PrefabPool* entry = Find(prefab);
  return entry == nullptr ? 0 : entry->pool->InUseCount();
}

// The mark starts empty, so the first call scans whatever the global count is. If it then stores
// 7, later calls return at once until the count moves past 7, even when the object that died
// belongs to another pool.
void ObjectPool::PruneDestroyedIfAnyDied(PrefabPool& entry) {
  const uint64_t destroyed = platform::engine::DestroyedObjectCount();
  if (entry.prunedAtDestroyed == destroyed) return;
  entry.prunedAtDestroyed = destroyed;
  PruneDestroyed(*entry.pool);
}

void ObjectPool::PruneDestroyed(Pool& pool) {
  // Dead items are collected first because removing them inside the loop would change the entries
  // being walked. Their handles still identify them, since hashing and equality use the life block
  // rather than the object.
  std::vector<Instance> destroyed;
  for (const auto& entry : pool.Entries()) {
    if (!entry.Item) destroyed.push_back(entry.Item);
  }
  for (const Instance& instance : destroyed) {
    Forget(instance);
    pool.Remove(instance);
  }
  if (!destroyed.empty()) countsChanged_ = true;
}

void ObjectPool::Forget(const Instance& instance) { poolsByInstance_.erase(instance); }

// The flag is cleared even with logging off, so turning logCounts on later reports nothing until
// the counts change again.
void ObjectPool::Update() {
  if (logCounts && countsChanged_) LogCounts();
  countsChanged_ = false;
}

void ObjectPool::LogCounts() const {
  for (const PrefabPool& entry : poolsByPrefab_) {
    Debug::Log("ObjectPool: " + PrefabName(entry.prefab) + ": " +
               std::to_string(entry.pool->InUseCount()) + " of " +
               std::to_string(entry.pool->TotalCount()) + " in use");
  }
}

}  // namespace frontend
