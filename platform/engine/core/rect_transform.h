#pragma once

// The transform of UI elements: a rectangle placed by anchors in its parent's rectangle.
// With P the parent's rect (a zero rect when the parent is no RectTransform):
//   size           = P.size ⊙ (anchorMax − anchorMin) + sizeDelta
//   local position = P.min + P.size ⊙ lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   rect           = (−pivot ⊙ size, size), in local units around the local position
// The offsets are the corners' distances from their anchors: offsetMin = anchoredPosition −
// sizeDelta ⊙ pivot, offsetMax = anchoredPosition + sizeDelta ⊙ (1 − pivot).
//
//   auto rt = go->AddComponent<RectTransform>();    // replaces the plain transform
//   rt->SetAnchorMin({0, 0}); rt->SetAnchorMax({1, 1});
//   rt->SetOffsetMin({10, 10}); rt->SetOffsetMax({-10, -10});   // stretched, 10 inside each edge
//   Rect r = rt->rect();
//
// A change of the rectangle reaches the components of the object
// (OnRectTransformDimensionsChange) and re-places the children. Reparenting without keeping the
// world position keeps anchors, anchoredPosition and sizeDelta; keeping it adjusts
// anchoredPosition.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/core/rect.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"

namespace platform::engine {

class RectTransform final : public Transform {
 public:
  enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
  enum class Edge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  std::string_view GetTypeName() const override { return "RectTransform"; }

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
  }
  void SetAnchoredPosition3D(Vector3 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  // In local units, around the pivot.
  Rect rect() const { return Rect(-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y); }
  // Bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(std::array<Vector3, 4>& corners) const;
  void GetWorldCorners(std::array<Vector3, 4>& corners) const;

  // Sets the size along one axis, keeping the anchors (sizeDelta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors both ends of the axis to one parent edge, `inset` from it, with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  void SetLocalPosition(Vector3 p) override;

  // Places this rectangle anew from its parent (done on every change; exposed for the UI's
  // canvases, which follow the screen).
  void Reapply();

 protected:
  void OnParentChanged(bool worldPositionStays) override;

 private:
  friend class GameObject;
  RectTransform() = default;

  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parent) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 size_{100.0f, 100.0f};  // the rect's size as last placed
};

}  // namespace platform::engine
