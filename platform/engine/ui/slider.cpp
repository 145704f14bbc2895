/*
 * Maps a value between two limits to anchors of the fill and handle, and maps a pointer position
 * back to a value. A drag becomes a fraction of the track, then a value, which Set limits, stores,
 * draws and announces in that order. UpdateVisuals and UpdateDrag must treat direction alike, or
 * the handle would not follow the pointer.
 */
#include "platform/engine/ui/slider.h"

#include <algorithm>

#include "platform/engine/core/mathf.h"
#include "platform/engine/ui/canvas.h"

namespace platform::engine {

// The limits may be in either order: with min 10 and max 0, an input of 12 gives 10. Rounding
// comes after limiting.
float Slider::Clamp(float v) const {
  float c = Mathf::Clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (whole_) c = Mathf::Round(c);
  return c;
}

void Slider::Set(float v, bool notify) {
  const float c = Clamp(v);
  // Compared after limiting and rounding, so a drag within one whole step raises no event.
  if (c == value_) return;
  value_ = c;
  // Drawn before notifying, so listeners find the fill and handle already in place.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  // Set returns early when the value stays the same, yet its fraction can change: 5 in 0..10 is
  // 0.5, but in 4..10 it is about 0.17.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  whole_ = v;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range has no fraction, so it counts as 0.
  if (Mathf::Approximately(min_, max_)) return 0.0f;
  return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(min_, max_, v)); }

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis =
      direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  // One edge stays fixed and the other follows the value. At n = 0.25, the fill spans 0..0.25
  // normally and 0.75..1 when reversed.
  if (RectTransform* fill = fillRect.get()) {
    Vector2 lo = Vector2::zero(), hi = Vector2::one();
    if (axis == 0) {
      (reverse ? lo.x : hi.x) = reverse ? 1 - n : n;
    } else {
      (reverse ? lo.y : hi.y) = reverse ? 1 - n : n;
    }
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 lo = Vector2::zero(), hi = Vector2::one();
    const float at = reverse ? 1 - n : n;
    if (axis == 0) {
      // Equal anchors pin the handle to a point on this axis, while it spans the parent on the
      // other.
      lo.x = hi.x = at;
    } else {
      lo.y = hi.y = at;
    }
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = nullptr;
  // Anchors are fractions of the parent, so the pointer is measured against the handle's parent,
  // or the fill's if there is none.
  if (handleRect && handleRect->parent()) {
    area = ComponentCast<RectTransform>(handleRect->parent().get());
  } else if (fillRect && fillRect->parent()) {
    area = ComponentCast<RectTransform>(fillRect->parent().get());
  }
  if (area == nullptr) area = ComponentCast<RectTransform>(transform().get());
  if (area == nullptr) return;
  Vector3 world(e.position.x, e.position.y, 0.0f);
  const Ref<Canvas> canvas = GetComponentInParent<Canvas>();
  if (canvas) {
    if (const Camera* cam = canvas->eventCamera()) {
      const float d = Vector3::Dot(area->position() - cam->transform()->position(),
                                   cam->transform()->forward());
      world = cam->ScreenToWorldPoint({e.position.x, e.position.y, d});
    }
  }
  const Vector3 local = area->InverseTransformPoint(world);
  const Rect r = area->rect();
  const int axis =
      direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  // With xMin -50, width 200 and local.x 30, n is 80 / 200 = 0.4; RightToLeft turns it into 0.6. A
  // track without size gives 0 instead of dividing by zero.
  float n = axis == 0 ? (r.width > 0 ? (local.x - r.xMin()) / r.width : 0)
                      : (r.height > 0 ? (local.y - r.yMin()) / r.height : 0);
  n = Mathf::Clamp01(n);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  Selectable::OnPointerDown(e);
  // The value jumps to the pressed spot at once, without waiting for a drag.
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  // Checked on each event, so a slider disabled in mid-drag stops following the pointer.
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

}  // namespace platform::engine
