/*
 * Keeps a UI rectangle's position and size in step with its anchors, pivot, offsets and parent.
 * The property setters store their inputs and end in Reapply, which derives the local position and
 * size and passes a changed rect down to child RectTransforms. SetLocalPosition runs the other way
 * and solves the anchored position from a given place. Components hear of a change after the
 * children have been placed.
 */
#include "platform/engine/core/rect_transform.h"

#include "platform/engine/core/game_object.h"

namespace platform::engine {
namespace {

// Each axis has its own weight, and a weight outside 0 to 1 goes past the ends: from 0 to 1 with t
// = 1.5 gives 1.5, so a pivot may lie outside the rectangle.
Vector2 LerpUnclamped(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

Rect RectTransform::ParentRect() const {
  if (const auto* p = ComponentCast<const RectTransform>(parentTransform())) return p->rect();
  return {};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  return parent.min() +
         Vector2::Scale(parent.size(), LerpUnclamped(anchorMin_, anchorMax_, pivot_));
}

void RectTransform::Reapply() {
  const Rect parent = ParentRect();
  const Vector2 at = AnchorReference(parent) + anchoredPosition_;
  const Vector3 local = localPosition();
  // Calls the base setter because the override would write anchoredPosition_ back from the
  // position. The depth z is kept.
  if (local.x != at.x || local.y != at.y) Transform::SetLocalPosition({at.x, at.y, local.z});
  const Vector2 size = Vector2::Scale(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
  const Rect before = rect();
  size_ = size;
  const Rect after = rect();
  // Children depend on this rect alone, in local units, so a pure move ends here without visiting
  // them.
  if (before == after) return;
  for (Transform* child : children()) {
    if (auto* rt = ComponentCast<RectTransform>(child)) rt->Reapply();
  }
  NotifyDimensionsChanged();
}

void RectTransform::SetLocalPosition(Vector3 p) {
  Transform::SetLocalPosition(p);
  anchoredPosition_ = Vector2(p.x, p.y) - AnchorReference(ParentRect());
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
  // The local position is read as already expressed in the new parent, so only the anchored
  // position is solved from it. Reapply then leaves the place alone but still updates a stretched
  // size.
  if (worldPositionStays) {
    const Vector3 local = localPosition();
    anchoredPosition_ = Vector2(local.x, local.y) - AnchorReference(ParentRect());
  }
  Reapply();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Reapply();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Reapply();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  Reapply();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  anchoredPosition_ = {v.x, v.y};
  const Vector3 local = localPosition();
  if (local.z != v.z) Transform::SetLocalPosition({local.x, local.y, v.z});
  Reapply();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Reapply();
}

void RectTransform::SetPivot(Vector2 v) {
  // A new pivot keeps the size but moves the rect round the position: the children (placed
  // from this rect) are placed anew, which Reapply does only for a new size.
  const Rect before = rect();
  pivot_ = v;
  Reapply();
  if (rect() == before) return;
  for (Transform* child : children()) {
    if (auto* rt = ComponentCast<RectTransform>(child)) rt->Reapply();
  }
  NotifyDimensionsChanged();
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // The opposite corner must stay put. With sizeDelta 100, pivot 0.5 and position 0, the offsets
  // are -50 and 50; setting the minimum to -30 gives d = 20, sizeDelta 80 and position 10, so the
  // maximum is still 50.
  const Vector2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += Vector2::Scale(d, Vector2::one() - pivot_);
  Reapply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += Vector2::Scale(d, pivot_);
  Reapply();
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
  const Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0.0f};
  corners[1] = {r.xMin(), r.yMax(), 0.0f};
  corners[2] = {r.xMax(), r.yMax(), 0.0f};
  corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
  GetLocalCorners(corners);
  for (Vector3& c : corners) c = TransformPoint(c);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const Vector2 parentSize = ParentRect().size();
  const float anchored = i == 0 ? parentSize.x * (anchorMax_.x - anchorMin_.x)
                                : parentSize.y * (anchorMax_.y - anchorMin_.y);
  if (i == 0) {
    sizeDelta_.x = size - anchored;
  } else {
    sizeDelta_.y = size - anchored;
  }
  Reapply();
}

// Equal anchors take the parent's size out of the sum, so sizeDelta is the size itself. For the
// top edge with inset 10, size 30 and pivot 0.5, the position is -(10 + 15) = -25 from that edge.
// The other axis keeps its values.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool horizontal = edge == Edge::Left || edge == Edge::Right;
  const bool far = edge == Edge::Right || edge == Edge::Top;
  const float anchor = far ? 1.0f : 0.0f;
  const float sign = far ? -1.0f : 1.0f;
  if (horizontal) {
    anchorMin_.x = anchorMax_.x = anchor;
    sizeDelta_.x = size;
    anchoredPosition_.x = sign * (inset + size * (far ? 1.0f - pivot_.x : pivot_.x));
  } else {
    anchorMin_.y = anchorMax_.y = anchor;
    sizeDelta_.y = size;
    anchoredPosition_.y = sign * (inset + size * (far ? 1.0f - pivot_.y : pivot_.y));
  }
  Reapply();
}

}  // namespace platform::engine
