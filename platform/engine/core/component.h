#pragma once

// Components live on game objects, which own them. `Component` is the base of every one
// (`Transform` included); `Behaviour` adds the enabled flag.
//
//   auto body = panel->GetComponent<Image>();
//   someBehaviour->SetEnabled(false);   // OnDisable now, OnEnable when enabled again
//
// GetComponent and its kin forward to the component's game object (game_object.h defines them).

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  std::string_view GetTypeName() const override { return "Component"; }
  // A component is named after its game object.
  const std::string& name() const override;
  void SetName(std::string name) override;

  Ref<GameObject> gameObject() const;
  Ref<Transform> transform() const;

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
  GameObject* gameObject_ = nullptr;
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

}  // namespace platform::engine
