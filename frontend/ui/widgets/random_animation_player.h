#pragma once

// RandomAnimationPlayer: now and then plays one of three idle animations of an animator (a
// character that shifts, looks round, yawns): after a random wait in [shortestDelay,
// longestDelay] seconds of scaled time, one of the three states, each as likely (the engine's
// random generator). Each start, and each Play, plays one animation; call Play again (from the
// end of an animation) for the next.
//
//   auto idle = walker->AddComponent<RandomAnimationPlayer>();
//   idle->animator = walker->GetComponent<Animator>();
//
// Main thread only.

#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/animator.h"

namespace frontend {

class RandomAnimationPlayer final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RandomAnimationPlayer);

  // The animator's three idle states.
  static constexpr const char* kStates[3] = {"Idle1", "Idle2", "Idle3"};

  platform::engine::Ref<platform::engine::Animator> animator;
  // Seconds.
  float shortestDelay = 2.0f;
  float longestDelay = 6.0f;

  // Starts another wait and animation.
  void Play();

 protected:
  void Start() override;

 private:
  platform::engine::IEnumerator PlayLater();
};

}  // namespace frontend
