#pragma once

// HudDragRelay: sits on an item of a HUD element's snapping list (the market panel's wagon
// picker) and passes the pointer's gestures on. The item catches the press, so without it a
// drag that starts on an item would move nothing: a press or a drag's start begins the list's
// drag and presses the element (the market panel opens at the pointer), a move drags the list,
// a drag's end ends the list's, and a release ends the list's drag and, unless the list is still
// being dragged, releases the element (the panel closes; its next touch collapses it).
//
//   item->AddComponent<HudDragRelay>();   // under a MarketPanel with a SnappingScrollList
//
// The element is the nearest MarketPanel up the parent chain and the list the first
// SnappingScrollList under it, both found on first use and kept. Main thread only.

#include "frontend/level/market_panel.h"
#include "frontend/ui/widgets/snapping_scroll_list.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/pointer_event_data.h"

namespace frontend {

class HudDragRelay final : public platform::engine::MonoBehaviour,
                           public platform::engine::IPointerDownHandler,
                           public platform::engine::IBeginDragHandler,
                           public platform::engine::IDragHandler,
                           public platform::engine::IEndDragHandler,
                           public platform::engine::IPointerUpHandler {
 public:
  ENGINE_COMPONENT(HudDragRelay);

  void OnPointerDown(platform::engine::PointerEventData& e) override { Begin(e); }
  void OnBeginDrag(platform::engine::PointerEventData& e) override { Begin(e); }
  void OnDrag(platform::engine::PointerEventData& e) override;
  void OnEndDrag(platform::engine::PointerEventData& e) override;
  void OnPointerUp(platform::engine::PointerEventData& e) override;

  // The element and the list relayed to (found on first use; null when there is none).
  const platform::engine::Ref<MarketPanel>& Element();
  const platform::engine::Ref<SnappingScrollList>& List();

 private:
  void Begin(platform::engine::PointerEventData& e);

  platform::engine::Ref<MarketPanel> element_;
  platform::engine::Ref<SnappingScrollList> list_;
  bool elementSought_ = false;
  bool listSought_ = false;
};

}  // namespace frontend
