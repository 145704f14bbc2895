#pragma once

// Prefabs are factories registered by resource path. Loading one gives a `Prefab` asset whose
// prototype (made once by the factory, never awakened, never found by searches) answers reads of
// the prefab's fields; Instantiate runs the factory again for each clone.
//
//   PrefabRegistry::Register("UI/Toast", [] {
//     auto go = GameObject::Create("Toast");
//     go->AddComponent<ToastView>()->showSeconds = 2.0f;   // Awake waits until the factory returns
//     return go;
//   });
//   PrefabRef<ToastView> prefab = Resources::Load<Prefab>("UI/Toast")->As<ToastView>();
//   float seconds = prefab->showSeconds;                   // the prototype's value
//   Ref<ToastView> toast = Object::Instantiate(prefab, canvas);   // awake, named "Toast(Clone)"

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

using PrefabFactory = std::function<Ref<GameObject>()>;

// A factory without state, such as a lambda that captures nothing: its type says what it makes.
template <class F>
concept StatelessPrefabFactory = std::is_class_v<F> && std::is_empty_v<F> && requires(const F& f) {
  { f() } -> std::convertible_to<Ref<GameObject>>;
};

class PrefabRegistry {
 public:
  // Registers (or replaces) the factory of a resource path. Registering the same code again (the
  // same function, or a lambda that captures nothing) keeps the prefab made from it: scenes
  // register their prefabs each time they are built, and each replacement would leave another
  // prototype behind for the rest of the engine's life.
  static void Register(std::string path, PrefabFactory factory);
  template <StatelessPrefabFactory F>
  static void Register(std::string path, F factory) {
    RegisterStateless(std::move(path), PrefabFactory(std::move(factory)), typeid(F));
  }
  static bool Contains(const std::string& path);

 private:
  static void RegisterStateless(std::string path, PrefabFactory factory,
                                const std::type_info& source);
};

template <class T>
class PrefabRef;

// The asset a prefab path loads as.
class Prefab final : public Object {
 public:
  std::string_view GetTypeName() const override { return "Prefab"; }
  const std::string& path() const { return path_; }
  // The never-awakened instance that answers reads of the prefab's fields.
  Ref<GameObject> prototype() const { return prototype_; }

  // The prefab seen as its component of type T (on the root, else the first in its children).
  template <class T>
  PrefabRef<T> As() const;

 private:
  friend class Engine;
  Prefab(std::string path, Ref<GameObject> prototype);
  std::string path_;
  Ref<GameObject> prototype_;
};

template <class T>
class PrefabRef {
 public:
  PrefabRef() = default;
  PrefabRef(std::nullptr_t) {}  // NOLINT: like a handle
  PrefabRef(Ref<Prefab> prefab, Ref<T> prototype)
      : prefab_(std::move(prefab)), prototype_(std::move(prototype)) {}

  explicit operator bool() const { return static_cast<bool>(prefab_) && prototype_; }
  // The prototype's component, for reading the prefab's fields.
  T* operator->() const { return prototype_.operator->(); }
  const Ref<Prefab>& prefab() const { return prefab_; }
  const Ref<T>& prototype() const { return prototype_; }

 private:
  Ref<Prefab> prefab_;
  Ref<T> prototype_;
};

namespace detail {
// Runs the prefab's factory for a clone: renamed "(Clone)", parented, awake. Nothing on failure.
Ref<GameObject> InstantiatePrefab(const Ref<Prefab>& prefab, const Ref<Transform>& parent,
                                  bool worldPositionStays);
// The prefab the live object's root was made from, or nothing.
Ref<Prefab> PrefabOf(const Ref<Object>& original);

template <class T>
Ref<T> FindInClone(const Ref<GameObject>& root) {
  if (!root) return nullptr;
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
    return root;
  } else {
    return root->GetComponentInChildren<T>(true);
  }
}
}  // namespace detail

template <class T>
PrefabRef<T> Prefab::As() const {
  Ref<Prefab> self(const_cast<Prefab*>(this));
  return PrefabRef<T>(self, detail::FindInClone<T>(prototype_));
}

template <class T>
Ref<T> Object::Instantiate(const PrefabRef<T>& prefab, Ref<Transform> parent,
                           bool worldPositionStays) {
  return detail::FindInClone<T>(
      detail::InstantiatePrefab(prefab.prefab(), parent, worldPositionStays));
}

template <class T>
Ref<T> Object::Instantiate(const Ref<T>& original, Ref<Transform> parent, bool worldPositionStays) {
  const Ref<Prefab> prefab = detail::PrefabOf(original);
  if (!prefab) return nullptr;
  return detail::FindInClone<T>(detail::InstantiatePrefab(prefab, parent, worldPositionStays));
}

}  // namespace platform::engine
