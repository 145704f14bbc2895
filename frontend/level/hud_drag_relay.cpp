/*
 * Forwards pointer gestures from an item to the scroll list and the market panel around it. Begin
 * serves both a press and a drag's start, and each handler reaches its receivers through List and
 * Element, which search once and keep the answer. List searches below the panel, so it depends on
 * Element finding one first.
 */
#include "frontend/level/hud_drag_relay.h"

#include "platform/engine/core/vector3.h"

namespace frontend {

using platform::engine::PointerEventData;
using platform::engine::Ref;

const Ref<MarketPanel>& HudDragRelay::Element() {
  // The flag, and not element_, records the search, so a search that found nothing is not repeated
  // on each pointer move.
  if (!elementSought_) {
    elementSought_ = true;
    element_ = GetComponentInParent<MarketPanel>();
  }
  return element_;
}

const Ref<SnappingScrollList>& HudDragRelay::List() {
  // Without an element listSought_ stays false, but Element has kept its null by then, so asking
  // again costs no new search.
  if (!listSought_ && Element()) {
    listSought_ = true;
    list_ = element_->GetComponentInChildren<SnappingScrollList>();
  }
  return list_;
}

void HudDragRelay::Begin(PointerEventData& e) {
  if (const Ref<SnappingScrollList>& list = List()) list->OnBeginDrag(e);
  if (const Ref<MarketPanel>& element = Element()) {
    element->OpenAtPointer(platform::engine::Vector3(e.position.x, e.position.y, 0.0f));
  }
}

void HudDragRelay::OnDrag(PointerEventData& e) {
  if (const Ref<SnappingScrollList>& list = List()) list->OnDrag(e);
}

void HudDragRelay::OnEndDrag(PointerEventData& e) {
  if (const Ref<SnappingScrollList>& list = List()) list->OnEndDrag(e);
}

void HudDragRelay::OnPointerUp(PointerEventData& e) {
  const Ref<SnappingScrollList>& list = List();
  if (list) list->OnEndDrag(e);
  // The list is asked only after its OnEndDrag, so the answer tells whether a drag outlives this
  // release. Without a list the panel closes at once.
  if (list && list->IsDragging()) return;
  if (const Ref<MarketPanel>& element = Element()) element->Close();
}

}  // namespace frontend
