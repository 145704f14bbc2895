/*
 * Turns drags, wheel turns and size changes into moves of the content's local y. A drag collects
 * canvas positions in samples_ and their differences in deltas_; the release turns those into
 * velocity_, which LateUpdate then spends frame by frame. LateUpdate also notices new viewport or
 * content sizes and clamps with a move of 0. Converting pointer positions needs the camera and
 * root rectangle that Awake looks up, so both must exist by then.
 */
#include "frontend/ui/widgets/touch_scroller.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"

namespace frontend {

using platform::engine::Camera;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Mask;
using platform::engine::PointerEventData;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::Vector3;

void TouchScroller::Awake() {
  const Ref<GameObject> cameraObject = GameObject::Find(kCameraName);
  if (cameraObject) scrollCamera = cameraObject->GetComponent<Camera>();
  canvasRect = transform()->root().As<RectTransform>();
  samples_.reserve(kMaxDeltas + 2);
  deltas_.reserve(kMaxDeltas + 1);
}

float TouchScroller::GetMaxScroll() const {
  return std::max(0.0f, content->rect().height - viewport->rect().height);
}

float TouchScroller::GetNormalizedPosition() const {
  const float max = GetMaxScroll();
  // Avoids a division by zero when the content fits. Otherwise y 100 of 400 gives 1 - 100 / 400 =
  // 0.75.
  if (max == 0.0f) return 0.0f;
  return 1.0f - content->localPosition().y / max;
}

void TouchScroller::SetNormalizedPosition(float x) {
  // Read before the move for the comparison at the end. When nothing can scroll both readings are
  // 0 and no event is raised.
  const float before = GetNormalizedPosition();
  x = std::clamp(x, 0.0f, 1.0f);
  Vector3 p = content->localPosition();
  p.y = std::max(0.0f, (1.0f - x) * GetMaxScroll());
  content->SetLocalPosition(p);
  if (GetNormalizedPosition() != before) onScroll.Invoke();
}

void TouchScroller::ScrollBy(float dy) {
  Vector3 p = content->localPosition();
  const float y = std::max(0.0f, std::min(GetMaxScroll(), p.y + dy));
  if (y != p.y) {
    p.y = y;
    content->SetLocalPosition(p);
  }
  onScroll.Invoke();
}

Vector3 TouchScroller::ToCanvas(Vector2 screen) const {
  const float width = static_cast<float>(scrollCamera->pixelWidth());
  const float height = static_cast<float>(scrollCamera->pixelHeight());
  const platform::engine::Rect canvas = canvasRect->rect();
  return {screen.x / width * canvas.width, screen.y / height * canvas.height, 0.0f};
}

void TouchScroller::Record(float dy) {
  deltas_.push_back(dy);
  if (deltas_.size() > kMaxDeltas) deltas_.erase(deltas_.begin());
}

void TouchScroller::DragTo(Vector2 screen) {
  const Vector3 p = ToCanvas(screen);
  samples_.push_back({p.x, p.y});
  const std::size_t n = samples_.size();
  // OnBeginDrag stores the first sample, so the first movement already has a predecessor; a lone
  // sample counts as 0.
  Record(n >= 2 ? samples_[n - 1].y - samples_[n - 2].y : 0.0f);
  ScrollBy(deltas_.back());
}

void TouchScroller::OnBeginDrag(PointerEventData& e) {
  velocity_ = 0.0f;
  samples_.clear();
  // Wheel turns also record into deltas_; left there, they would add to the speed at release.
  deltas_.clear();
  const Vector3 p = ToCanvas(e.position);
  samples_.push_back({p.x, p.y});
}

void TouchScroller::OnDrag(PointerEventData& e) { DragTo(e.position); }

void TouchScroller::OnEndDrag(PointerEventData& e) {
  DragTo(e.position);
  // Always a quarter of the sum, however few movements were recorded.
  velocity_ =
      std::accumulate(deltas_.begin(), deltas_.end(), 0.0f) / static_cast<float>(kMaxDeltas);
  samples_.clear();
  deltas_.clear();
}

void TouchScroller::OnScroll(PointerEventData& e) {
  Vector3 d = ToCanvas(e.scrollDelta);
  d.z = pointerDepth;
  Record(d.y);
  ScrollBy(deltas_.back());
}

void TouchScroller::LateUpdate() {
  if (viewport->rect() != viewportRect_) {
    dirty_ = true;
    viewportRect_ = viewport->rect();
  }
  if (content->rect() != contentRect_) {
    dirty_ = true;
    contentRect_ = content->rect();
  }
  if (velocity_ != 0.0f) {
    dirty_ = true;
    // Rounding the magnitude down makes the glide end: 10 becomes 8.65, then 8, and 1 becomes 0.
    // Flooring the signed value would keep -1 at -1 for ever.
    velocity_ = std::copysign(std::floor(std::fabs(velocity_) * (1.0f - decay)), velocity_);
    if (velocity_ == 0.0f) velocity_ = 0.0f;  // no negative zero
    pendingDelta_ = velocity_;
  }
  if (dirty_) {
    // After a mere size change the pending move is 0, and the call still clamps y into the new
    // range.
    ScrollBy(pendingDelta_);
    dirty_ = false;
    pendingDelta_ = 0.0f;
  }
}

Ref<GameObject> BuildTouchScrollerPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("TouchScroller");
  // Pivot at the top, so the content's local y is 0 when it shows its top.
  root->transform().As<RectTransform>()->SetPivot({0.5f, 1});
  root->AddComponent<Image>();  // what drags and wheel turns land on
  root->AddComponent<Mask>()->showMaskGraphic = false;
  Ref<TouchScroller> scroller = root->AddComponent<TouchScroller>();
  scroller->viewport = root->transform().As<RectTransform>();
  Ref<GameObject> content = prefab_parts::UiObject("Content", root);
  Ref<RectTransform> rt = content->transform().As<RectTransform>();
  // Stretched along the viewport's top edge, so a width delta of 0 means the viewport's width and
  // the height delta is the height itself.
  rt->SetAnchorMin({0, 1});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta({0, kTouchScrollerContentHeight});
  scroller->content = rt;
  return root;
}

}  // namespace frontend
