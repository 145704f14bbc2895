/*
 * Turns the frame's touches or mouse state into calls on the UI handler interfaces. Process picks
 * the pointers, and ProcessPointer raycasts under each and passes its PointerEventData on to
 * Press, Drag, Release and HandleEnterExit. That data lives in pointers_ between frames and
 * carries the gesture: Press records the pressed and the draggable object, which Drag and Release
 * later address. Handlers run in the middle of these steps and may change the selection or the
 * gesture, so the order of the calls and the repeated null tests matter.
 */
#include "platform/engine/ui/event_system.h"

#include <algorithm>

#include "platform/engine/core/input.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/raycasters.h"
#include "platform/engine/ui/ui_system.h"

namespace platform::engine {
namespace {

// Compared strictly with the unscaled time between two presses: 0.25 s apart raises the click
// count, exactly 0.3 s starts again at 1.
constexpr float kDoubleClickSeconds = 0.3f;

// What the order needs of a raycaster, taken once per raycast rather than per comparison.
struct ModuleKey {
  bool overlay = false;
  const Camera* camera = nullptr;
  float cameraDepth = 0.0f;
  int32_t instanceId = 0;
};

// True only when `a` lies strictly above `b`; a full tie gives false both ways, as
// std::stable_sort requires. The keys must belong to the raycasters that produced the two results.
bool TopMostFirst(const RaycastResult& a, const ModuleKey& ka, const RaycastResult& b,
                  const ModuleKey& kb) {
  if (ka.overlay != kb.overlay) return ka.overlay;
  // Two cameras of equal depth decide nothing here and leave the choice to the sorting layer.
  if (!ka.overlay && ka.camera != kb.camera && ka.cameraDepth != kb.cameraDepth) {
    return ka.cameraDepth > kb.cameraDepth;
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  // Reached only when all the rest ties. `index` is compared only within one raycaster; between
  // two, the lower instance id wins.
  if (a.module != b.module) return ka.instanceId < kb.instanceId;
  return a.index < b.index;
}

// TopMostFirst for two results of one raycaster.
bool SameModuleTopMostFirst(const RaycastResult& a, const RaycastResult& b) {
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

// The objects from `go` up to the root, `go` first.
std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> chain;
  for (; go != nullptr; go = go->parentObject()) chain.push_back(go);
  return chain;
}

}  // namespace

EventSystem* EventSystem::current() { return UiSystem::Get().currentEventSystem(); }

void EventSystem::OnEnable() { UiSystem::Get().AddEventSystem(this); }

void EventSystem::OnDisable() {
  UiSystem::Get().RemoveEventSystem(this);
  // Forgets the gestures in progress; once enabled again, DataFor starts each pointer afresh.
  pointers_.clear();
}

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& go) {
  // A handler that selects something from within OnDeselect or OnSelect ends up here, which keeps
  // the deselect and select pair from nesting.
  if (selecting_) {
    Debug::LogError("EventSystem::SetSelectedGameObject: called while selecting; refused");
    return;
  }
  if (go == selected_) return;
  selecting_ = true;
  BaseEventData data(this);
  ExecuteEvents::Execute<IDeselectHandler>(selected_, data, &IDeselectHandler::OnDeselect);
  // Changed between the two calls: during OnDeselect the current selection is still the old
  // object, during OnSelect it is the new one. A null `go` just deselects, as Execute does nothing
  // for a null target.
  selected_ = go;
  ExecuteEvents::Execute<ISelectHandler>(selected_, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& data,
                             std::vector<RaycastResult>& results) const {
  results.clear();
  std::vector<ModuleKey> modules;
  std::vector<std::size_t> ends;  // per raycaster with hits, the end of its results
  // Walks a copy of the list, so a raycaster added or removed during a Raycast call does not
  // disturb the loop.
  for (BaseRaycaster* r : std::vector<BaseRaycaster*>(UiSystem::Get().raycasters())) {
    if (!r->isActiveAndEnabled()) continue;
    const std::size_t before = results.size();
    r->Raycast(data, results);
    // A raycaster without hits gets no key, so `modules` and `ends` stay parallel and each range
    // holds at least one result. The check below moves on one module per boundary and depends on
    // that.
    if (results.size() == before) continue;
    ModuleKey key;
    key.overlay = r->isOverlay();
    key.camera = r->eventCamera();
    key.cameraDepth = key.camera != nullptr ? key.camera->depth() : 0.0f;
    key.instanceId = r->GetInstanceID();
    modules.push_back(key);
    ends.push_back(results.size());
  }
  // Each raycaster hands its hits top-most first, so one raycaster's (the usual case) are
  // already in order: a stable sort would leave them as they are.
  bool sorted = true;
  // Compares neighbours only. With ends {2, 3}, i = 1 lies within the first raycaster, while i = 2
  // is the boundary, so result 2 is judged with key 1 against result 1 with key 0. `m + 1` stays
  // in range because `i` never reaches the last end.
  for (std::size_t i = 1, m = 0; i < results.size() && sorted; ++i) {
    if (i == ends[m]) {
      sorted = !TopMostFirst(results[i], modules[m + 1], results[i - 1], modules[m]);
      ++m;
    } else {
      sorted = !SameModuleTopMostFirst(results[i], results[i - 1]);
    }
  }
  if (sorted) return;
  std::vector<std::size_t> moduleOf;  // per result, its raycaster's place in `modules`
  // resize keeps what is there and fills only the new places: ends {2, 3} give {0, 0, 1}.
  for (std::size_t m = 0; m < ends.size(); ++m) moduleOf.resize(ends[m], m);
  const auto higher = [&](std::size_t a, std::size_t b) {
    return TopMostFirst(results[a], modules[moduleOf[a]], results[b], modules[moduleOf[b]]);
  };
  // Places are sorted instead of the results, so that each one still finds its key through
  // `moduleOf`; the results are then moved once.
  std::vector<std::size_t> order(results.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), higher);
  std::vector<RaycastResult> reordered;
  reordered.reserve(results.size());
  for (std::size_t i : order) reordered.push_back(std::move(results[i]));
  results = std::move(reordered);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
  // Looks up without DataFor, so asking about an unknown pointer adds no entry and answers false.
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() && static_cast<bool>(it->second->pointerEnter);
}

PointerEventData& EventSystem::DataFor(int32_t pointerId) {
  auto& slot = pointers_[pointerId];
  if (!slot) {
    // Held by unique_ptr, so the reference handed out stays good while other pointers are added.
    slot = std::make_unique<PointerEventData>(this);
    slot->pointerId = pointerId;
  }
  return *slot;
}

void EventSystem::Process() {
  if (!isActiveAndEnabled()) return;
  const auto& touches = Input::touches();
  if (!touches.empty()) {
    std::vector<int32_t> ended;
    for (const Touch& t : touches) {
      PointerEventData& data = DataFor(t.fingerId);
      const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      ProcessPointer(data, t.position, t.phase == TouchPhase::Began, released);
      if (released) {
        // Release has just settled the hover on what lies under the finger, so these exits come
        // after its up, click and drag events.
        HandleEnterExit(data, nullptr);  // a lifted finger hovers over nothing
        ended.push_back(t.fingerId);
      }
    }
    for (int32_t id : ended) pointers_.erase(id);
  } else if (Engine::current().input().mouseActive()) {
    PointerEventData& data = DataFor(-1);
    ProcessPointer(data, Input::mousePosition(), Input::GetMouseButtonDown(0),
                   Input::GetMouseButtonUp(0));
    const Vector2 scroll = Input::mouseScrollDelta();
    if (scroll.sqrMagnitude() > 0.0f) {
      // Set for this one call and cleared after it, so that later events of the mouse carry no
      // stale scroll.
      data.scrollDelta = scroll;
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject, data,
                                                      &IScrollHandler::OnScroll);
      data.scrollDelta = {};
    }
  }
  if (selected_) {
    BaseEventData data(this);
    // An object that handles OnUpdateSelected is left to deal with the keys itself and gets no
    // submit or cancel. This is settled before the call, because the handler may change the
    // selection.
    const bool ownKeys =
        static_cast<bool>(ExecuteEvents::GetEventHandler<IUpdateSelectedHandler>(selected_));
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected_, data,
                                                   &IUpdateSelectedHandler::OnUpdateSelected);
    // `selected_` is tested again since OnUpdateSelected may have cleared it.
    if (sendNavigationEvents && !ownKeys && selected_) {
      if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        ExecuteEvents::Execute<ISubmitHandler>(selected_, data, &ISubmitHandler::OnSubmit);
      }
      if (Input::GetKeyDown(KeyCode::Escape)) {
        ExecuteEvents::Execute<ICancelHandler>(selected_, data, &ICancelHandler::OnCancel);
      }
    }
  }
}

void EventSystem::ProcessPointer(PointerEventData& data, Vector2 position, bool pressed,
                                 bool released) {
  // A press has no movement: a finger landing far from the stored position would otherwise report
  // a jump.
  data.delta = pressed ? Vector2() : position - data.position;
  data.position = position;
  std::vector<RaycastResult> hits;
  RaycastAll(data, hits);
  // With no hits the result is a default one, whose empty object makes the pointer leave all it
  // had entered.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
  const Ref<GameObject> target = data.pointerCurrentRaycast.gameObject;
  if (pressed) Press(data);
  // On release the hover is left to Release, which updates it after the up and click, so an exit
  // never precedes them in that frame. After a press this call finds nothing to change, unless a
  // handler altered the hover.
  if (!released) HandleEnterExit(data, target);
  if (!pressed && !released) Drag(data);
  if (released) {
    // Movement in the release frame can still reach the threshold and cancel the click. A press
    // and release in the same frame come here with no distance covered, so at the default
    // threshold they make a click.
    Drag(data);  // the last movement first
    Release(data);
  }
}

void EventSystem::Press(PointerEventData& data) {
  const Ref<GameObject> target = data.pointerCurrentRaycast.gameObject;
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  // Reset before the handlers below run; one that clears it lets Drag begin without the distance.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  // A new finger has entered nothing yet, so this makes its enter come before its down.
  HandleEnterExit(data, target);
  // Pressing elsewhere takes the selection away from what had it.
  if (selected_ && !(ExecuteEvents::GetEventHandler<ISelectHandler>(target) == selected_)) {
    SetSelectedGameObject(nullptr);
  }
  Ref<GameObject> pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      target, data, &IPointerDownHandler::OnPointerDown);
  // An object that handles clicks but not downs still counts as pressed, or Release would never
  // click it.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
  const float now = Time::unscaledTime();
  // Measured from press to press: presses of the same object at 1.0, 1.2 and 1.4 s count 1, 2, 3.
  if (pressed && pressed == data.lastPress && now - data.clickTime < kDoubleClickSeconds) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = pressed;
  data.lastPress = pressed;
  data.rawPointerPress = target;
  // This may be a parent of the pressed object, such as a list around a button; Drag then takes
  // the press away once dragging starts.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
  if (data.pointerDrag) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
}

void EventSystem::Drag(PointerEventData& data) {
  if (!data.pointerDrag) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to spare the root: at the default threshold of 10, a move of 9 gives 81 <
    // 100 and waits, a move of 10 begins the drag.
    if (!data.useDragThreshold ||
        (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag, data,
                                                &IBeginDragHandler::OnBeginDrag);
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // Runs once per drag, as it clears pointerPress. An object that is both pressed and dragged
  // keeps its press and can still be clicked at release.
  if (data.pointerPress && !(data.pointerPress == data.pointerDrag)) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress, data,
                                              &IPointerUpHandler::OnPointerUp);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // The frame that begins a drag goes on to its first OnDrag; a pointer at rest sends none.
  if (data.IsPointerMoving() && data.pointerDrag) {
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag, data, &IDragHandler::OnDrag);
  }
}

void EventSystem::Release(PointerEventData& data) {
  const Ref<GameObject> target = data.pointerCurrentRaycast.gameObject;
  if (data.pointerPress) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress, data,
                                              &IPointerUpHandler::OnPointerUp);
  }
  // Looked up again at the release point, so a pointer that has left the pressed object finds
  // another handler or none, and no click follows.
  const Ref<GameObject> clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
  if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress, data,
                                                 &IPointerClickHandler::OnPointerClick);
  } else if (data.pointerDrag && data.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(target, data, &IDropHandler::OnDrop);
  }
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // The end of the drag comes after the drop, so the drop target hears of it first. `dragging` and
  // `pointerDrag` are cleared only afterwards because this call still needs them.
  if (data.pointerDrag && data.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag, data, &IEndDragHandler::OnEndDrag);
  }
  data.dragging = false;
  data.pointerDrag = nullptr;
  HandleEnterExit(data, target);
}

void EventSystem::HandleEnterExit(PointerEventData& data, const Ref<GameObject>& target) {
  if (target == data.pointerEnter &&
      static_cast<bool>(target) == static_cast<bool>(data.pointerEnter)) {
    return;
  }
  const std::vector<GameObject*> oldChain = Chain(data.pointerEnter.get());
  const std::vector<GameObject*> newChain = Chain(target.get());
  // The deepest object both chains share stays entered.
  GameObject* common = nullptr;
  // Moving from A to B inside one panel gives the chains {A, Panel} and {B, Panel}: Panel is
  // common and hears nothing, A exits and B enters. With nothing shared `common` stays null and
  // both chains run to their roots.
  for (GameObject* o : oldChain) {
    if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) {
      common = o;
      break;
    }
  }
  for (GameObject* o : oldChain) {  // deepest first
    if (o == common) break;
    const Ref<GameObject> ref(o);
    ExecuteEvents::Execute<IPointerExitHandler>(ref, data, &IPointerExitHandler::OnPointerExit);
    // Also drops entries whose object no longer exists.
    std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h == ref || !h; });
  }
  // Changed between the exits and the enters, so exit handlers still see the old object and enter
  // handlers the new one.
  data.pointerEnter = target;
  std::vector<GameObject*> entering;
  for (GameObject* o : newChain) {
    if (o == common) break;
    entering.push_back(o);
  }
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) {  // outermost first
    const Ref<GameObject> ref(*it);
    ExecuteEvents::Execute<IPointerEnterHandler>(ref, data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.push_back(ref);
  }
}

}  // namespace platform::engine
