/*
 * Hands the registry's static calls and the helpers behind the Instantiate templates to the
 * current engine, which does the work.
 */
#include "platform/engine/core/prefab.h"

#include "platform/engine/core/engine.h"

namespace platform::engine {

void PrefabRegistry::Register(std::string path, PrefabFactory factory) {
  Engine::current().RegisterPrefab(std::move(path), std::move(factory));
}

void PrefabRegistry::RegisterStateless(std::string path, PrefabFactory factory,
                                       const std::type_info& source) {
  // The address may outlive this call, because typeid objects last until the program ends.
  Engine::current().RegisterPrefab(std::move(path), std::move(factory), &source);
}

bool PrefabRegistry::Contains(const std::string& path) { return Engine::current().HasPrefab(path); }

// The base is initialised before the members, so Object reads path before path_ takes its
// contents; prototype_ shares no such order.
Prefab::Prefab(std::string path, Ref<GameObject> prototype)
    : Object(path), path_(std::move(path)), prototype_(std::move(prototype)) {}

namespace detail {

Ref<GameObject> InstantiatePrefab(const Ref<Prefab>& prefab, const Ref<Transform>& parent,
                                  bool worldPositionStays) {
  return Engine::current().InstantiatePrefab(prefab, parent, worldPositionStays);
}

Ref<Prefab> PrefabOf(const Ref<Object>& original) { return Engine::current().PrefabOf(original); }

}  // namespace detail

}  // namespace platform::engine
