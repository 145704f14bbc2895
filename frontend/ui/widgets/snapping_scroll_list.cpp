/*
 * Turns a sideways drag into a shift of the content and lets it settle with one item centred. The
 * start of a drag stores the pointer and the content position, each step places the content from
 * those two, and the end snaps to the nearest item before raising the events. selected_ is the
 * item at rest and changes only in SnapTo, while moving_ follows the drag so that a change can be
 * noticed.
 */
#include "frontend/ui/widgets/snapping_scroll_list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/pointer_event_data.h"

namespace frontend {

using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Vector2;

int32_t SnappingScrollList::ItemCount() const { return content ? content->childCount() : 0; }

void SnappingScrollList::MoveContentTo(float x) {
  if (!content) return;
  const Vector2 at = content->anchoredPosition();
  content->SetAnchoredPosition({x, at.y});
}

int32_t SnappingScrollList::NearestIndex() const {
  const int32_t count = ItemCount();
  if (count == 0 || itemWidth <= 0.0f) return 0;
  // The content's x is minus the middle of the centred item: -(i + 0.5) x itemWidth.
  const float x = content->anchoredPosition().x;
  // The inverse of the placing rule: with items 50 wide, x = -115 gives 2.3 - 0.5 = 1.8, which
  // rounds to item 2.
  const float index = std::round(-x / itemWidth - 0.5f);
  // Written as a negation so that NaN also ends here; the upper bound is compared as float, so
  // only a value in range is cast to an integer.
  if (!(index >= 0.0f)) return 0;
  return index >= static_cast<float>(count - 1) ? count - 1 : static_cast<int32_t>(index);
}

void SnappingScrollList::SnapTo(int32_t index) {
  const int32_t count = ItemCount();
  // An empty list is handled apart because std::clamp with an upper bound of -1 below 0 is
  // undefined.
  selected_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
  moving_ = selected_;
  Relayout();
}

void SnappingScrollList::Append(const Ref<platform::engine::GameObject>& item) {
  if (!content || !item) return;
  item->transform()->SetParent(content, false);
  Relayout();
}

void SnappingScrollList::Relayout() {
  if (!content) return;
  // The content's pivot stands at the list's middle; the selected item's middle goes there.
  content->SetAnchorMin({0.5f, 0.5f});
  content->SetAnchorMax({0.5f, 0.5f});
  content->SetPivot({0.0f, 0.5f});
  for (int32_t i = 0; i < content->childCount(); ++i) {
    const Ref<RectTransform> child = content->GetChild(i).As<RectTransform>();
    // A child without a rect is skipped but still uses up its index, leaving a gap in the row.
    if (!child) continue;
    child->SetAnchorMin({0.0f, 0.5f});
    child->SetAnchorMax({0.0f, 0.5f});
    child->SetPivot({0.5f, 0.5f});
    child->SetAnchoredPosition({(static_cast<float>(i) + 0.5f) * itemWidth, 0.0f});
  }
  // During a drag selected_ is still the item from before it, so moving the content here would
  // pull it from under the finger.
  if (!dragging_) MoveContentTo(-(static_cast<float>(selected_) + 0.5f) * itemWidth);
}

bool SnappingScrollList::LocalPoint(const platform::engine::PointerEventData& e,
                                    Vector2& out) const {
  const Ref<RectTransform> own = transform().As<RectTransform>();
  if (!own) return false;
  platform::engine::Vector3 world(e.position.x, e.position.y, 0.0f);
  if (const Ref<platform::engine::Canvas> canvas =
          GetComponentInParent<platform::engine::Canvas>()) {
    if (const platform::engine::Camera* cam = canvas->eventCamera()) {
      // The list's depth along the camera's view, so that the screen point is projected onto the
      // list's plane. Without a camera the screen position itself serves as the world position.
      const float d = platform::engine::Vector3::Dot(own->position() - cam->transform()->position(),
                                                     cam->transform()->forward());
      world = cam->ScreenToWorldPoint({e.position.x, e.position.y, d});
    }
  }
  const platform::engine::Vector3 local = own->InverseTransformPoint(world);
  out = {local.x, local.y};
  return true;
}

void SnappingScrollList::OnBeginDrag(platform::engine::PointerEventData& e) {
  if (!content || !isActiveAndEnabled() || !LocalPoint(e, pointerStart_)) return;
  contentStart_ = content->anchoredPosition().x;
  moving_ = NearestIndex();
  dragging_ = true;
}

void SnappingScrollList::OnDrag(platform::engine::PointerEventData& e) {
  if (!dragging_ || !content) return;
  Vector2 local;
  if (!LocalPoint(e, local)) return;
  // Kept between the first and the last item's middle.
  const float first = -0.5f * itemWidth;
  // Moving left makes x smaller, so the last item is the lower bound: five items 50 wide give -225
  // to -25. Counting at least one item keeps the bounds in order for an empty list.
  const float last = -(static_cast<float>(std::max(ItemCount(), 1)) - 0.5f) * itemWidth;
  MoveContentTo(std::clamp(contentStart_ + (local.x - pointerStart_.x), last, first));
  const int32_t nearest = NearestIndex();
  if (nearest != moving_) {
    moving_ = nearest;
    onSelectionMoved.Invoke(nearest);
  }
}

void SnappingScrollList::OnEndDrag(platform::engine::PointerEventData&) {
  if (!dragging_) return;
  // Cleared before SnapTo, since Relayout leaves the content where it is while this is set.
  dragging_ = false;
  SnapTo(NearestIndex());
  onItemSelected.Invoke(selected_);
  onReleased.Invoke();
}

}  // namespace frontend
