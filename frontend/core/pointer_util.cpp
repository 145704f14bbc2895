/*
 * Answers whether the mouse or a touch is over the user interface or a given object. Each query
 * raycasts afresh through HitsAt and either returns the hit list or reduces it to yes or no with
 * AnyOnUiLayer or Contains. The consumed flag is separate from the queries: it is one value per
 * engine, and it stays as last set until SetPointerConsumed changes it.
 */
#include "frontend/core/pointer_util.h"

#include <algorithm>

#include "platform/engine/core/engine_local.h"
#include "platform/engine/ui/event_system.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector2;

struct PointerState {
  bool consumed = false;
};

std::vector<Ref<GameObject>> HitsAt(Vector2 position) {
  using namespace platform::engine;
  std::vector<Ref<GameObject>> objects;
  EventSystem* events = EventSystem::current();
  // The empty list makes the yes/no queries answer false when there is no event system.
  if (events == nullptr) return objects;
  PointerEventData data(events);
  data.position = position;
  std::vector<RaycastResult> results;
  events->RaycastAll(data, results);
  for (const RaycastResult& r : results) objects.push_back(r.gameObject);
  return objects;
}

Vector2 MousePosition() {
  const platform::engine::Vector3 m = platform::engine::Input::mousePosition();
  return {m.x, m.y};
}

bool AnyOnUiLayer(const std::vector<Ref<GameObject>>& hits) {
  // One hit on the UI layer is enough, wherever it stands in the list: layers 0 and 5 give true.
  // The test of `go` keeps layer() from being called through an empty reference.
  return std::any_of(hits.begin(), hits.end(), [](const Ref<GameObject>& go) {
    return go && go->layer() == PointerUtil::kUiLayer;
  });
}

bool Contains(const std::vector<Ref<GameObject>>& hits, const Ref<GameObject>& target) {
  // Testing `target` first means a null target never matches, not even a hit whose own reference
  // is empty.
  return std::any_of(hits.begin(), hits.end(),
                     [&](const Ref<GameObject>& go) { return target && go == target; });
}

}  // namespace

bool PointerUtil::IsPointerOverUi() { return AnyOnUiLayer(HitsAt(MousePosition())); }

bool PointerUtil::IsPositionOverUi(const platform::engine::Touch& touch) {
  return AnyOnUiLayer(HitsAt(touch.position));
}

bool PointerUtil::IsPointerOverObject(const Ref<GameObject>& target) {
  return Contains(HitsAt(MousePosition()), target);
}

bool PointerUtil::IsTouchOverObject(const platform::engine::Touch& touch,
                                    const Ref<GameObject>& target) {
  return Contains(HitsAt(touch.position), target);
}

std::vector<Ref<GameObject>> PointerUtil::ObjectsUnderPointer() { return HitsAt(MousePosition()); }

std::vector<Ref<GameObject>> PointerUtil::ObjectsUnderTouch(const platform::engine::Touch& touch) {
  return HitsAt(touch.position);
}

bool PointerUtil::PointerConsumed() {
  return platform::engine::EngineLocal<PointerState>::Get().consumed;
}

void PointerUtil::SetPointerConsumed(bool consumed) {
  platform::engine::EngineLocal<PointerState>::Get().consumed = consumed;
}

}  // namespace frontend
