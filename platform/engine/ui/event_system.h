#pragma once

// The UI event system: raycasts and pointer dispatch. At frame step 7 the current (first
// enabled) event system moves each pointer (the touches, or the mouse when no finger is down),
// raycasts under it and sends the events: exits deepest first and enters outermost first as the
// pointer moves; down and up; a click when the object under the pointer at release handles
// clicks and is the pressed one; a drag once the pointer moved pixelDragThreshold from where it
// was pressed (the pressed object then gets its up and no click, unless it is the dragged one);
// drop and end-drag at release; scroll. Return and Escape go to the selected object as submit
// and cancel.
//
//   std::vector<RaycastResult> hits;
//   PointerEventData data(EventSystem::current());
//   data.position = {100, 200};
//   EventSystem::current()->RaycastAll(data, hits);     // top-most first

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/pointer_event_data.h"

namespace platform::engine {

class EventSystem final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(EventSystem);
  // The first enabled event system, or nullptr.
  static EventSystem* current();

  int32_t pixelDragThreshold = 10;
  bool sendNavigationEvents = true;
  Ref<GameObject> firstSelectedGameObject;

  const Ref<GameObject>& currentSelectedGameObject() const { return selected_; }
  // Sends deselect to the old and select to the new object.
  void SetSelectedGameObject(const Ref<GameObject>& go);
  bool alreadySelecting() const { return selecting_; }

  // Every raycaster's hits, top-most first: overlay canvases first; then the camera with the
  // higher depth; the higher sorting layer; the higher sorting order; the graphic drawn later;
  // the nearer; the earlier result of the earlier raycaster.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  // Whether the pointer (-1 the mouse; a finger id) is over an object with a raycaster's hit.
  bool IsPointerOverGameObject(int32_t pointerId = -1) const;

  // Frame step 7.
  void Process();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  PointerEventData& DataFor(int32_t pointerId);
  void ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released);
  void Press(PointerEventData& data);
  void Release(PointerEventData& data);
  void Drag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, const Ref<GameObject>& target);

  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::map<int32_t, std::unique_ptr<PointerEventData>> pointers_;
};

}  // namespace platform::engine
