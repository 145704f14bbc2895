/*
 * Answers two questions for event dispatch: which object is selected, and whether a component may
 * receive events.
 */
#include "platform/engine/ui/pointer_event_data.h"

#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/event_system.h"

namespace platform::engine {

Ref<GameObject> BaseEventData::selectedObject() const {
  return eventSystem_ != nullptr ? eventSystem_->currentSelectedGameObject() : Ref<GameObject>();
}

bool ExecuteEvents::IsActiveHandler(const Component& c) {
  // A disabled Behaviour gets no events; other components depend on their object alone.
  if (const auto* b = ComponentCast<const Behaviour>(&c)) return b->isActiveAndEnabled();
  const Ref<GameObject> go = c.gameObject();
  return go && go->activeInHierarchy();
}

}  // namespace platform::engine
