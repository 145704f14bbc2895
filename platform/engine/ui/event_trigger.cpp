#include "platform/engine/ui/event_trigger.h"

namespace platform::engine {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type,
                                            std::function<void(BaseEventData&)> listener) {
  triggers.emplace_back();
  Entry& e = triggers.back();
  e.eventID = type;
  if (listener) e.callback.AddListener(std::move(listener));
  return e;
}

void EventTrigger::Fire(EventTriggerType type, BaseEventData& e) {
  // Entries may be added or removed by a callback: walk by index over the count at the start.
  const std::size_t n = triggers.size();
  for (std::size_t i = 0; i < n && i < triggers.size(); ++i) {
    if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
  }
}

}  // namespace platform::engine
