/*
 * Plays one randomly chosen state after a random delay, in a coroutine that ends after that single
 * play.
 */
#include "frontend/ui/widgets/random_animation_player.h"

#include "platform/engine/core/random.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::Random;

void RandomAnimationPlayer::Start() { Play(); }

void RandomAnimationPlayer::Play() { StartCoroutine(PlayLater()); }

platform::engine::IEnumerator RandomAnimationPlayer::PlayLater() {
  co_await platform::engine::WaitForSeconds{Random::Range(shortestDelay, longestDelay)};
  // The integer range leaves out its upper bound, so the index is 0, 1 or 2.
  if (animator) animator->Play(kStates[Random::Range(0, 3)]);
}

}  // namespace frontend
