#pragma once

// A scrolling view over a larger content rect. Dragging moves the content (along the enabled
// axes); on release it keeps moving with inertia, or springs back inside (elastic), or stays
// clamped. normalizedPosition is, per axis, (viewMin − contentMin) / (contentSize − viewSize)
// with both rects in the viewport's space (0 when the content is not larger than the view).
//
//   scroll->content = contentRect;
//   scroll->horizontal = false;
//   scroll->SetVerticalNormalizedPosition(1);        // the top

#include <cstdint>

#include "platform/engine/core/bounds.h"
#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/event_interfaces.h"

namespace platform::engine {

class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  ENGINE_COMPONENT(ScrollRect);
  static void AddRequiredComponents(GameObject& go) { go.EnsureRectTransform(); }
  enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // the own rect when not set
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Vector2 velocity;
  EngineEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }
  void StopMovement() { velocity = {}; }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void LateUpdate() override;

 private:
  RectTransform* View() const;
  // Content and view, in the viewport's space.
  Bounds ContentBounds() const;
  Bounds ViewBounds() const;
  // How far the content must move to lie inside the view (zero when it does).
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalizedPositionAxis(float v, int32_t axis);
  bool LocalPoint(const PointerEventData& e, Vector2& out) const;

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 prevPosition_;
  Vector2 lastReported_{-1, -1};
};

}  // namespace platform::engine
