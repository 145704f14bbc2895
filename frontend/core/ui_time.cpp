#include "frontend/core/ui_time.h"

#include "frontend/core/pause_state.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Time;

float UiTime::DeltaTime() {
  return PauseState::IsPaused() ? Time::unscaledDeltaTime() : Time::deltaTime();
}

float UiTime::SmoothDeltaTime() {
  return PauseState::IsPaused() ? Time::unscaledDeltaTime() : Time::smoothDeltaTime();
}

float UiTime::FixedDeltaTime() {
  return PauseState::IsPaused() ? Time::fixedUnscaledDeltaTime() : Time::fixedDeltaTime();
}

}  // namespace frontend
