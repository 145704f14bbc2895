/*
 * Turns drag, wheel and inertia into changes of the content's anchored position. The view and the
 * content are both measured in the view's local space, and CalculateOffset yields the correction
 * that the drag, wheel and frame code share. Drag handlers place the content directly, while
 * LateUpdate estimates velocity during the drag and uses it, or the spring, once the drag has
 * ended. LateUpdate also reports changes of normalizedPosition, so listeners hear of a move from
 * there and not from the handler that caused it.
 */
#include "platform/engine/ui/scroll_rect.h"

#include <array>
#include <cmath>

#include "platform/engine/core/mathf.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/canvas.h"

namespace platform::engine {
namespace {

// Damps an overshoot so that it nears viewSize but never reaches it, keeping the sign. With a view
// of 100, an overshoot of 30 gives (1 - 1/1.165) * 100, about 14.2.
float RubberDelta(float overStretching, float viewSize) {
  return (1.0f - 1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
         Mathf::Sign(overStretching);
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (viewport) return viewport.get();
  return ComponentCast<RectTransform>(transform().get());
}

// The rect is already in the view's own local space, so it needs no transform.
Bounds ScrollRect::ViewBounds() const {
  const RectTransform* v = View();
  if (v == nullptr) return {};
  const Rect r = v->rect();
  return Bounds({r.center().x, r.center().y, 0}, {r.width, r.height, 0});
}

Bounds ScrollRect::ContentBounds() const {
  const RectTransform* v = View();
  if (!content || v == nullptr) return {};
  std::array<Vector3, 4> corners;
  content->GetWorldCorners(corners);
  // Seeded with a real corner, because a default box would also take in the origin. Rotated
  // content yields the axis-aligned box around its corners.
  Bounds b(v->InverseTransformPoint(corners[0]), {});
  for (const Vector3& c : corners) b.Encapsulate(v->InverseTransformPoint(c));
  return b;
}

// Tests the content as if already moved by delta, so callers can check a position before applying
// it. The delta is in anchored units but is added to view-space bounds, which relies on both
// having the same scale. Callers check content first, as missing content would be measured as an
// empty box.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  Vector2 cMin(c.min().x + delta.x, c.min().y + delta.y);
  Vector2 cMax(c.max().x + delta.x, c.max().y + delta.y);
  const Vector3 vMin = view.min(), vMax = view.max();
  if (horizontal) {
    // Content narrower than the view keeps to the left edge (its pivot's side in general).
    if (cMax.x - cMin.x < vMax.x - vMin.x) {
      offset.x = vMin.x - cMin.x;
    } else if (cMin.x > vMin.x) {
      // With a view of 0..100, content at -20..280 and a delta of 50, cMin.x is 30 and the offset
      // is -30, which brings the left edges together.
      offset.x = vMin.x - cMin.x;
    } else if (cMax.x < vMax.x) {
      offset.x = vMax.x - cMax.x;
    }
  }
  if (vertical) {
    if (cMax.y - cMin.y < vMax.y - vMin.y) {
      offset.y = vMax.y - cMax.y;  // short content sits at the top
    } else if (cMax.y < vMax.y) {
      offset.y = vMax.y - cMax.y;
    } else if (cMin.y > vMin.y) {
      offset.y = vMin.y - cMin.y;
    }
  }
  return offset;
}

// An axis that is switched off keeps its present coordinate, so callers may compute both axes
// freely.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  if (!content) return;
  const Vector2 now = content->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) content->SetAnchoredPosition(p);
}

bool ScrollRect::LocalPoint(const PointerEventData& e, Vector2& out) const {
  const RectTransform* v = View();
  if (v == nullptr) return false;
  Vector3 world(e.position.x, e.position.y, 0.0f);
  if (const Ref<Canvas> canvas = GetComponentInParent<Canvas>()) {
    if (const Camera* cam = canvas->eventCamera()) {
      // The screen point needs a depth to become a world point: the view's distance along the
      // camera's forward axis. Without an event camera, the screen position serves as the world
      // position.
      const float d =
          Vector3::Dot(v->position() - cam->transform()->position(), cam->transform()->forward());
      world = cam->ScreenToWorldPoint({e.position.x, e.position.y, d});
    }
  }
  const Vector3 local = v->InverseTransformPoint(world);
  out = {local.x, local.y};
  return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  // A press stops coasting content even if no drag follows.
  if (e.button == PointerEventData::InputButton::Left) velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  // Both starting points are kept for the whole drag. OnDrag measures from them rather than from
  // the last event, so damping does not build up from event to event.
  if (!LocalPoint(e, pointerStart_)) return;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !content) return;
  Vector2 local;
  if (!LocalPoint(e, local)) return;
  Vector2 position = contentStart_ + (local - pointerStart_);
  // CalculateOffset measures from where the content is now, so it gets the difference from the
  // current position, not the position itself.
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  // The whole correction puts the content at the edge; elastic movement then gives back the damped
  // part. With a view of 100 and an offset of -30, the content ends about 14.2 past the edge
  // instead of 30.
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Bounds view = ViewBounds();
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.size().x);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  // Velocity is left as LateUpdate last set it, which is what carries the content on after
  // release.
  if (e.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  Vector2 delta = e.scrollDelta;
  delta.y = -delta.y;  // wheel up shows what lies above
  if (vertical && !horizontal) {
    // A view that scrolls only vertically also follows a mostly sideways scroll.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Only clamped movement is corrected here. Elastic content may pass the edge and is pulled back
  // by LateUpdate.
  if (movementType == MovementType::Clamped) {
    position += CalculateOffset(position - content->anchoredPosition());
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0.0f && (offset != Vector2() || velocity != Vector2())) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = axis == 0 ? velocity.x : velocity.y;
      float& p = axis == 0 ? position.x : position.y;
      const float o = axis == 0 ? offset.x : offset.y;
      if (movementType == MovementType::Elastic && o != 0.0f) {
        // Springs back over about `elasticity` seconds.
        const float k = std::min(1.0f, dt / std::max(elasticity, 1e-3f));
        // Closes a share of the gap each frame: with elasticity 0.1 and dt 0.02, a fifth of what
        // remains. The cap of 1 on k prevents overshooting, and the floor under elasticity avoids
        // dividing by zero.
        p += o * k;
        v = 0.0f;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, 13.5% of
        // the speed is left after one second. Speeds under 1 are cut to zero, as the decay alone
        // would never end.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
        p += v * dt;
      } else {
        v = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped)
      position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    const Vector2 now = content->anchoredPosition();
    // Blending smooths out uneven pointer movement: at dt 0.02 the newest frame weighs 0.2. The dt
    // check above also guards this division.
    const Vector2 newVelocity = (now - prevPosition_) / dt;
    velocity = Vector2::Lerp(velocity, newVelocity, dt * 10.0f);
  }
  // Recorded on frames without a drag too, so the first frame of a drag has a recent position to
  // compare with.
  prevPosition_ = content->anchoredPosition();
  const Vector2 n = normalizedPosition();
  if (n != lastReported_) {
    lastReported_ = n;
    onValueChanged.Invoke(n);
  }
}

Vector2 ScrollRect::normalizedPosition() const {
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  Vector2 n;
  for (int axis = 0; axis < 2; ++axis) {
    const float vMin = axis == 0 ? view.min().x : view.min().y;
    const float cMin = axis == 0 ? c.min().x : c.min().y;
    const float vSize = axis == 0 ? view.size().x : view.size().y;
    const float cSize = axis == 0 ? c.size().x : c.size().y;
    float& out = axis == 0 ? n.x : n.y;
    // Content that fits leaves no hidden length to divide by, so the result is 1 or 0 depending on
    // which side of the view's minimum it starts.
    if (cSize <= vSize) {
      out = vMin > cMin ? 1.0f : 0.0f;
    } else {
      out = (vMin - cMin) / (cSize - vSize);
    }
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedPositionAxis(v.x, 0);
  SetNormalizedPositionAxis(v.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float v, int32_t axis) {
  if (!content) return;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  const float vMin = axis == 0 ? view.min().x : view.min().y;
  const float cMin = axis == 0 ? c.min().x : c.min().y;
  const float vSize = axis == 0 ? view.size().x : view.size().y;
  const float cSize = axis == 0 ? c.size().x : c.size().y;
  const float hidden = cSize - vSize;
  // Solves the normalizedPosition formula for the content's minimum. With a view of 0..100,
  // content 300 long and v = 1, hidden is 200 and the minimum goes to -200, so the far edges meet
  // at 100. Values outside 0..1 are not clamped here.
  const float desiredMin = vMin - v * hidden;
  const float delta = desiredMin - cMin;
  if (std::fabs(delta) < 0.01f) return;
  Vector2 p = content->anchoredPosition();
  (axis == 0 ? p.x : p.y) += delta;
  // The axis is set even when scrolling along it is off, as the engine does.
  if (p != content->anchoredPosition()) content->SetAnchoredPosition(p);
  // Otherwise leftover inertia would carry the content away from the position just set.
  velocity = {};
}

}  // namespace platform::engine
