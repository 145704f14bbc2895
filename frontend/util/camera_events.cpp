/*
 * Keeps one function-local record of the pre-render subscription and its tally, which registration
 * fills and the two queries read.
 */
#include "frontend/util/camera_events.h"

#include "base/event.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/camera_render_event.h"

namespace frontend {
namespace {

struct Registration {
  base::Subscription subscription;
  int64_t renders = 0;
  bool registered = false;
};

Registration& State() {
  static Registration state;
  return state;
}

}  // namespace

void CameraEvents::Register() {
  Registration& state = State();
  if (state.registered) return;
  state.registered = true;
  // The static record makes the subscription outlive this call; the handler captures nothing and
  // reaches the count through State().
  state.subscription = platform::engine::CameraRenderEvent::preRender().Subscribe(
      [](const platform::engine::Ref<platform::engine::Camera>&) { ++State().renders; });
}

bool CameraEvents::IsRegistered() { return State().registered; }

int64_t CameraEvents::RenderCount() { return State().renders; }

}  // namespace frontend
