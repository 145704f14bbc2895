#pragma once

// Every game object's position in the tree and in space. World values are cached; a change
// dirties the subtree. A parent that would make a cycle is refused (an error, nothing changes).
//
//   panel->transform()->SetParent(canvas->transform(), false);   // keep the local values
//   Ref<Transform> label = panel->transform()->Find("Header/Title");
//   Vector3 world = t->TransformPoint({1, 0, 0});
//
// Euler angles use the engine's order (z, then x, then y) and the range [0, 360).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/vector3.h"

namespace platform::engine {

class Transform : public Component {
 public:
  std::string_view GetTypeName() const override { return "Transform"; }

  Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const {
    Refresh();
    return worldPosition_;
  }
  void SetPosition(Vector3 p);
  Quaternion rotation() const {
    Refresh();
    return worldRotation_;
  }
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const {
    Refresh();
    return worldScale_;
  }

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  Ref<Transform> parent() const { return Ref<Transform>(parent_); }
  void SetParent(Ref<Transform> parent, bool worldPositionStays = true);
  Ref<Transform> root() const;
  int32_t childCount() const { return static_cast<int32_t>(children_.size()); }
  // Nothing (and an error) for an index out of range.
  Ref<Transform> GetChild(int32_t index) const;
  // A descendant by path ("a/b"): exact names, the first sibling that matches, inactive ones
  // included.
  Ref<Transform> Find(std::string_view path) const;
  bool IsChildOf(const Ref<Transform>& ancestor) const;
  int32_t GetSiblingIndex() const;
  void SetSiblingIndex(int32_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const;
  // Rotates by Euler angles, about the local axes (or the world's).
  void Rotate(Vector3 eulers, bool relativeToWorld = false);
  void Translate(Vector3 delta, bool relativeToWorld = false);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
  void LookAt(const Ref<Transform>& target, Vector3 worldUp = Vector3::up());

  // Internal: the tree, for the engine's traversals.
  const std::vector<Transform*>& children() const { return children_; }
  Transform* parentTransform() const { return parent_; }

 protected:
  friend class Engine;
  friend class GameObject;
  Transform() = default;
  // After SetParent moved this transform (RectTransform re-places itself here).
  virtual void OnParentChanged(bool worldPositionStays) { (void)worldPositionStays; }
  // Tells the object's components that its rectangle changed.
  void NotifyDimensionsChanged();
  // Tells the components of this object that its list of children changed.
  void NotifyChildrenChanged();

 private:
  void Dirty();
  // Tells the components of this object that its parent changed.
  void NotifyParentChanged();
  // The world values from the parent's, when a change made them stale.
  void Refresh() const {
    if (dirty_) RefreshWorld();
  }
  void RefreshWorld() const;
  void Detach();

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_ = Vector3::one();
};

}  // namespace platform::engine
