/*
 * Connects a component to the current Engine, which starts and stops its coroutines, reacts to
 * enabled changes and guards its mouse callbacks. Native message handlers are only appended to the
 * component's own list here.
 */
#include "platform/engine/core/mono_behaviour.h"

#include "platform/engine/core/engine.h"

namespace platform::engine {

Coroutine MonoBehaviour::StartCoroutine(IEnumerator routine, std::string name) {
  return Engine::current().StartCoroutine(*this, std::move(routine), std::move(name));
}

void MonoBehaviour::StopCoroutine(const Coroutine& routine) {
  const std::shared_ptr<CoroutineState> state = routine.state().lock();
  // Ignores a handle whose coroutine is gone or belongs to another component.
  if (!state || state->owner != this) return;
  Engine::current().coroutines().Stop(state);
}

void MonoBehaviour::StopCoroutine(std::string_view name) {
  // Looping over a copy stays valid if Stop changes coroutines_, and its shared pointers keep each
  // state alive meanwhile.
  const auto states = coroutines_;
  for (const auto& state : states) {
    if (state->name == name) Engine::current().coroutines().Stop(state);
  }
}

void MonoBehaviour::StopAllCoroutines() {
  if (coroutines_.empty()) return;
  const auto states = coroutines_;
  for (const auto& state : states) Engine::current().coroutines().Stop(state);
}

void MonoBehaviour::RegisterNativeMessage(std::string method,
                                          std::function<void(const std::string&)> handler) {
  nativeHandlers_.push_back({std::move(method), std::move(handler)});
}

void MonoBehaviour::EnabledChanged() {
  if (gameObject().get() != nullptr) Engine::current().RefreshEnabled(*this);
}

namespace detail {

void SendMouseMessage(MonoBehaviour& b, MouseMessage message) {
  // One bit covers all six mouse callbacks, so a component overriding just OnMouseDown also passes
  // for Enter and runs the empty base method.
  if ((b.callbackMask_ & kCallbackOnMouse) == 0) return;
  Engine::current().Guard(&b, [&] {
    switch (message) {
      case MouseMessage::Enter:
        b.OnMouseEnter();
        break;
      case MouseMessage::Exit:
        b.OnMouseExit();
        break;
      case MouseMessage::Down:
        b.OnMouseDown();
        break;
      case MouseMessage::Drag:
        b.OnMouseDrag();
        break;
      case MouseMessage::Up:
        b.OnMouseUp();
        break;
      case MouseMessage::UpAsButton:
        b.OnMouseUpAsButton();
        break;
    }
  });
}

}  // namespace detail

}  // namespace platform::engine
