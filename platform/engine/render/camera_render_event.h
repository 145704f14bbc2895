#pragma once

// The engine's camera event: raised on the main thread just before a camera renders, for each
// camera of a frame (in depth order) and for Camera::Render. Handlers receive the camera; they
// unsubscribe through their Subscription. The event lives for the process, across engines.
//
//   base::Subscription s = CameraRenderEvent::preRender().Subscribe(
//       [](const Ref<Camera>& camera) { ... });

#include "base/event.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

class Camera;

struct CameraRenderEvent {
  static base::Event<Ref<Camera>>& preRender();
};

}  // namespace platform::engine
