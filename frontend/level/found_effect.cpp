/*
 * Fades a sprite out over its set time and then destroys its object, with the elapsed time
 * advancing only in unpaused frames.
 */
#include "frontend/level/found_effect.h"

#include <algorithm>

#include "frontend/core/pause_state.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"

namespace frontend {

void FoundEffect::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponent<platform::engine::SpriteRenderer>();
}

void FoundEffect::SetSprite(platform::engine::Ref<platform::engine::Sprite> sprite) {
  if (spriteRenderer) spriteRenderer->SetSprite(std::move(sprite));
}

void FoundEffect::Update() {
  // It waits out a pause where it stands.
  if (PauseState::IsPaused()) return;
  elapsed_ += platform::engine::Time::deltaTime();
  // With seconds = 3 and 1.5 elapsed, t is 0.5 and so is the alpha. A duration of zero or less
  // gives t = 1, which avoids the division and ends the effect on its first unpaused update.
  const float t = seconds > 0.0f ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
  if (spriteRenderer) {
    platform::engine::Color c = spriteRenderer->color;
    c.a = 1.0f - t;
    spriteRenderer->color = c;
  }
  if (t >= 1.0f) Object::Destroy(platform::engine::Ref<Object>(gameObject()));
}

}  // namespace frontend
