#pragma once

// Components live on game objects, which own them. `Component` is the base of every one
// (`Transform` included); `Behaviour` adds the enabled flag.
//
//   auto body = panel->GetComponent<Image>();
//   someBehaviour->SetEnabled(false);   // OnDisable now, OnEnable when enabled again
//
// GetComponent and its kin forward to the component's game object (game_object.h defines them).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

class Component;
class GameObject;
class RectTransform;
class Transform;

namespace detail {
// The component as its object's RectTransform, or null (ComponentCast's way for that type: the
// object knows which transform it has).
RectTransform* AsRectTransform(const Component* c) noexcept;
}  // namespace detail

class Component : public Object {
 public:
  std::string_view GetTypeName() const override { return "Component"; }
  // A component is named after its game object.
  const std::string& name() const override;
  void SetName(std::string name) override;

  Ref<GameObject> gameObject() const;
  Ref<Transform> transform() const;
  // Internal: gameObject().get() without making a handle (nullptr once the object is destroyed),
  // for passes that visit thousands of components.
  GameObject* gameObjectPointer() const noexcept;

  template <class T>
  Ref<T> GetComponent() const;
  template <class T>
  std::vector<Ref<T>> GetComponents() const;
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  Ref<T> GetComponentInParent() const;

 protected:
  Component() = default;

  // Messages about the object's transform, sent to every component of the object: its parent
  // changed (also sent to the components below it), its children were added, removed, reordered,
  // activated or deactivated, or its rectangle changed size or place.
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}
  virtual void OnRectTransformDimensionsChange() {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend RectTransform* detail::AsRectTransform(const Component* c) noexcept;
  GameObject* gameObject_ = nullptr;
  bool behaviour_ = false;  // a MonoBehaviour: the engine's passes need no cast to know it
};

class Behaviour : public Component {
 public:
  std::string_view GetTypeName() const override { return "Behaviour"; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

 protected:
  Behaviour() = default;
  // Called after the flag changed; MonoBehaviour sends OnEnable/OnDisable from here.
  virtual void EnabledChanged() {}

 private:
  bool enabled_ = true;
};

// dynamic_cast<T*>(component), remembered per concrete type: where T lies inside an object of
// one concrete type never changes, and GetComponent and the UI passes cast thousands of times a
// frame (a failed dynamic_cast compares type names all the way up the hierarchy).
//
//   if (auto* element = ComponentCast<ILayoutElement>(c.get())) ...
template <class T>
T* ComponentCast(const Component* c) {
  if (c == nullptr) return nullptr;
  auto* mutableC = const_cast<Component*>(c);
  if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
    return mutableC;
  } else if constexpr (std::is_same_v<std::remove_cv_t<T>, RectTransform>) {
    return detail::AsRectTransform(c);
  } else {
    // An open-addressed table per target type and thread (engines may run on threads of their
    // own, tests do). Entries are never evicted; were it ever full, casts would simply not be
    // remembered.
    struct Slot {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
    };
    constexpr std::size_t kSlots = 512;
    constexpr std::ptrdiff_t kNone = std::numeric_limits<std::ptrdiff_t>::min();
    thread_local Slot slots[kSlots];
    const std::type_info* type = &typeid(*c);
    auto* whole = static_cast<char*>(dynamic_cast<void*>(mutableC));
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
    std::size_t i = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 55);
    for (std::size_t probes = 0; probes < kSlots; ++probes, i = (i + 1) % kSlots) {
      Slot& slot = slots[i];
      if (slot.type == type) {
        return slot.offset == kNone ? nullptr
                                    : static_cast<T*>(static_cast<void*>(whole + slot.offset));
      }
      if (slot.type != nullptr) continue;
      T* cast = dynamic_cast<T*>(mutableC);
      slot.type = type;
      slot.offset =
          cast == nullptr
              ? kNone
              : static_cast<char*>(static_cast<void*>(const_cast<std::remove_cv_t<T>*>(cast))) -
                    whole;
      return cast;
    }
    return dynamic_cast<T*>(mutableC);
  }
}

}  // namespace platform::engine
