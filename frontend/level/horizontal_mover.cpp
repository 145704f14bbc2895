/*
 * Places the object at startX when it starts, then adds speed times the frame's time to its local
 * x each frame.
 */
#include "frontend/level/horizontal_mover.h"

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"

namespace frontend {

void HorizontalMover::Start() {
  platform::engine::Vector3 at = transform()->localPosition();
  at.x = startX;
  transform()->SetLocalPosition(at);
}

void HorizontalMover::Update() {
  platform::engine::Vector3 at = transform()->localPosition();
  at.x += speed * platform::engine::Time::deltaTime();
  transform()->SetLocalPosition(at);
  // Strictly greater: an object standing exactly on endX stays active.
  if (at.x > endX) gameObject()->SetActive(false);
}

}  // namespace frontend
