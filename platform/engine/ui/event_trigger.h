/*
 * Keeps a list of entries, each pairing an event type with a callback, and overrides the UI
 * handler interfaces so that an incoming event becomes one call to Fire with the matching type.
 * Fire walks the list in order and invokes the entries whose type is equal. The list is public, so
 * wiring can go through AddEntry or by editing triggers directly; both take effect at the next
 * event.
 */
#pragma once

// Forwards the UI events its object receives to callbacks wired per event type.
//
//   auto trigger = icon->AddComponent<EventTrigger>();
//   trigger->AddEntry(EventTriggerType::PointerEnter, [this](BaseEventData&) { ShowTip(); });
//   trigger->triggers.clear();                       // remove every entry

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/event_interfaces.h"

namespace platform::engine {

// Fire matches entries by this value alone, so two names sharing a number would run each other's
// callbacks. The numbers are written out, which lets names move within the list without changing
// the value an entry holds.
enum class EventTriggerType : int32_t {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16
};

// To forward a further event type, add its handler interface here and an override that calls Fire
// with its enum value.
class EventTrigger : public MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
 public:
  ENGINE_COMPONENT(EventTrigger);
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    // Pointer events arrive here as BaseEventData&, so a listener that needs pointer fields has to
    // cast back to PointerEventData.
    EngineEvent<BaseEventData&> callback;
  };
  // Several entries may share a type. AddEntry returns a reference into this vector, so don't keep
  // it past a later AddEntry, erase or clear.
  std::vector<Entry> triggers;
  // Adds an entry with one listener; returns the entry.
  Entry& AddEntry(EventTriggerType type, std::function<void(BaseEventData&)> listener);

  void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override {
    Fire(EventTriggerType::InitializePotentialDrag, e);
  }
  void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }
  void OnUpdateSelected(BaseEventData& e) override { Fire(EventTriggerType::UpdateSelected, e); }
  void OnSelect(BaseEventData& e) override { Fire(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Fire(EventTriggerType::Deselect, e); }
  void OnSubmit(BaseEventData& e) override { Fire(EventTriggerType::Submit, e); }
  void OnCancel(BaseEventData& e) override { Fire(EventTriggerType::Cancel, e); }

 private:
  // With entries for PointerClick, Drag and PointerClick, a click invokes index 0, then index 2.
  void Fire(EventTriggerType type, BaseEventData& e);
};

}  // namespace platform::engine
