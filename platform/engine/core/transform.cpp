/*
 * Local values are the truth and world values a cache worked out on demand. A setter stores the
 * local value and marks the subtree stale; the next world read climbs to the nearest fresh
 * ancestor and recomputes on the way back down. World setters convert to local values through the
 * parent and then use the local setters. The rule that holds this together is that everything
 * below a stale node is stale too. SetParent has the engine relink the tree, restores the
 * placement if asked, and only then tells the components.
 */
#include "platform/engine/core/transform.h"

#include <algorithm>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"

namespace platform::engine {
namespace {

// Divides axis by axis, giving 0 where the divisor is 0: {4, 6, 1} by {2, 0, 1} is {2, 0, 1}. A
// parent flattened on one axis thus yields a finite local value, though the original one on that
// axis is lost.
Vector3 Divide(Vector3 a, Vector3 b) {
  return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f,
          b.z != 0.0f ? a.z / b.z : 0.0f};
}

}  // namespace

void Transform::Dirty() {
  if (dirty_) return;  // a dirty node's subtree is dirty already
  // A leaf needs no walk, so it skips the allocation of the stack.
  if (children_.empty()) {
    dirty_ = true;
    return;
  }
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // A stale child heads a wholly stale branch, which need not be visited again.
    if (t->dirty_ && t != this) continue;
    t->dirty_ = true;
    for (Transform* c : t->children_) stack.push_back(c);
  }
}

void Transform::RefreshWorld() const {
  if (parent_ == nullptr) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    // The parent is refreshed first, and so on up to the root. This is also what keeps the rule
    // Dirty relies on: a node can become fresh only after its ancestors have.
    parent_->Refresh();
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    // The offset is scaled, then turned, then moved. Under a parent at (0, 5, 0) with scale 3 and
    // no rotation, local (1, 1, 0) becomes (3, 3, 0) and then (3, 8, 0).
    worldPosition_ = parent_->worldPosition_ +
                     parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  dirty_ = true;
  // Children that are stale already return at once, so repeated sets between two reads don't walk
  // the subtree again.
  for (Transform* c : children_) c->Dirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  // Rotations are multiplied together again and again by Rotate and RefreshWorld; normalizing here
  // keeps rounding errors from building up in the stored value.
  localRotation_ = Quaternion::Normalize(q);
  dirty_ = true;
  for (Transform* c : children_) c->Dirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  dirty_ = true;
  for (Transform* c : children_) c->Dirty();
}

void Transform::SetPosition(Vector3 p) {
  if (parent_ == nullptr) {
    SetLocalPosition(p);
    return;
  }
  parent_->Refresh();
  // Undoes RefreshWorld in reverse order: subtract the parent's position, turn back, divide by its
  // scale.
  SetLocalPosition(
      Divide(Quaternion::Inverse(parent_->worldRotation_) * (p - parent_->worldPosition_),
             parent_->worldScale_));
}

void Transform::SetRotation(Quaternion q) {
  if (parent_ == nullptr) {
    SetLocalRotation(q);
    return;
  }
  // World rotation is parent * local, so local is the parent's inverse * world; the inverse has to
  // stand on the left.
  SetLocalRotation(Quaternion::Inverse(parent_->rotation()) * q);
}

void Transform::SetParent(Ref<Transform> parent, bool worldPositionStays) {
  Transform* p = parent.get();
  if (p == parent_) return;
  // The climb starts at the new parent itself, so making a transform its own parent is refused as
  // well.
  for (const Transform* a = p; a != nullptr; a = a->parent_) {
    if (a == this) {
      Debug::LogError("Transform::SetParent: '" + name() + "' cannot become a child of '" +
                      p->name() + "', its own descendant");
      return;
    }
  }
  // The world placement is needed only to keep it (UI objects are parented without).
  Vector3 worldPos;
  Quaternion worldRot;
  Vector3 worldScale;
  // Read before the move, because afterwards these getters would answer through the new parent.
  if (worldPositionStays) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  Transform* const oldParent = parent_;
  Engine::current().Reparent(*this, p);
  dirty_ = true;
  for (Transform* c : children_) c->Dirty();
  if (worldPositionStays) {
    if (p == nullptr) {
      // The fields are written directly: this node and its subtree were marked stale just above,
      // so the setters' marking isn't needed again.
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    } else {
      p->Refresh();
      localRotation_ = Quaternion::Inverse(p->worldRotation_) * worldRot;
      localScale_ = Divide(worldScale, p->worldScale_);
      localPosition_ = Divide(
          Quaternion::Inverse(p->worldRotation_) * (worldPos - p->worldPosition_), p->worldScale_);
    }
  }
  // The hook runs before any component is told, so handlers see the placement it leaves behind.
  OnParentChanged(worldPositionStays);
  if (children_.empty()) {
    // Most objects parented are leaves, just made.
    NotifyParentChanged();
    if (oldParent != nullptr) oldParent->NotifyChildrenChanged();
    if (p != nullptr) p->NotifyChildrenChanged();
    return;
  }
  // Descendants are told too, each before those below it. A node's children are collected after
  // its own handlers ran, so changes these make to that list are taken into account. The old and
  // the new parent hear of it last.
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->NotifyParentChanged();
    for (Transform* child : t->children_) stack.push_back(child);
  }
  if (oldParent != nullptr) oldParent->NotifyChildrenChanged();
  if (p != nullptr) p->NotifyChildrenChanged();
}

void Transform::NotifyParentChanged() {
  if (gameObject_ == nullptr) return;
  // By index: a handler may add a component, which can move the list.
  const auto& components = gameObject_->components();
  // The size is read again on each pass, so a component appended by a handler is reached too.
  for (std::size_t i = 0; i < components.size(); ++i) components[i]->OnTransformParentChanged();
}

void Transform::NotifyDimensionsChanged() {
  if (gameObject_ == nullptr) return;
  const auto& components = gameObject_->components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    components[i]->OnRectTransformDimensionsChange();
  }
}

void Transform::NotifyChildrenChanged() {
  if (gameObject_ == nullptr) return;
  const auto& components = gameObject_->components();
  for (std::size_t i = 0; i < components.size(); ++i) components[i]->OnTransformChildrenChanged();
}

Ref<Transform> Transform::root() const {
  const Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return Ref<Transform>(const_cast<Transform*>(t));
}

Ref<Transform> Transform::GetChild(int32_t index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError("Transform::GetChild: index " + std::to_string(index) +
                    " is out of range for '" + name() + "'");
    return nullptr;
  }
  return Ref<Transform>(children_[static_cast<std::size_t>(index)]);
}

// Takes one path segment per pass, without going back: if the first child named "a" has no "b", a
// second "a" isn't tried for "a/b". An empty path finds nothing, while "a/" finds "a", since the
// rest after the slash is empty.
Ref<Transform> Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : t->children_) {
      if (c->name() == part) {
        next = c;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return t == this ? nullptr : Ref<Transform>(const_cast<Transform*>(t));
}

// A transform counts as a child of itself, as the climb starts there.
bool Transform::IsChildOf(const Ref<Transform>& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == ancestor.get()) return true;
  }
  return false;
}

// A root has no parent list to search, so its place is looked up among the roots of its scene; 0
// also stands for a scene or root that wasn't found.
int32_t Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) {
    const SceneRecord* scene = Engine::current().FindScene(gameObject()->scene().handle());
    if (scene == nullptr) return 0;
    for (std::size_t i = 0; i < scene->roots.size(); ++i) {
      if (scene->roots[i]->transform().get() == this) return static_cast<int32_t>(i);
    }
    return 0;
  }
  const auto& siblings = parent_->children_;
  return static_cast<int32_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int32_t index) {
  if (parent_ == nullptr) return;  // roots keep their order
  Engine::current().NoteStructureChange();
  auto& siblings = parent_->children_;
  // Removal comes first, so the index counts the remaining siblings: in [a, b, c], moving a to 1
  // gives [b, a, c]. SetAsLastSibling passes the full count, 3, which the clamp turns into 2, the
  // end.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  const auto at = std::clamp<int32_t>(index, 0, static_cast<int32_t>(siblings.size()));
  siblings.insert(siblings.begin() + at, this);
  parent_->NotifyChildrenChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_ != nullptr) SetSiblingIndex(static_cast<int32_t>(parent_->children_.size()));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  Refresh();
  return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Refresh();
  return Divide(Quaternion::Inverse(worldRotation_) * (p - worldPosition_), worldScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
  // Only the rotation is undone; position and scale have no effect on a direction.
  return Quaternion::Inverse(rotation()) * d;
}

void Transform::Rotate(Vector3 eulers, bool relativeToWorld) {
  const Quaternion delta = Quaternion::Euler(eulers);
  // A factor on the left turns about the world's axes, one on the right about the transform's own.
  if (relativeToWorld) {
    SetRotation(delta * rotation());
  } else {
    SetLocalRotation(localRotation_ * delta);
  }
}

void Transform::Translate(Vector3 delta, bool relativeToWorld) {
  // A local delta is turned but not scaled, so its length is in world units.
  SetPosition(position() + (relativeToWorld ? delta : rotation() * delta));
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  const Vector3 forward = worldPosition - position();
  // From the same spot there is no direction to face, so the rotation is kept.
  if (forward.sqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Ref<Transform>& target, Vector3 worldUp) {
  LookAt(target->position(), worldUp);
}

}  // namespace platform::engine
