#pragma once

// A decoration that swings about its z axis like a hanging sign: a damped spring turns it towards
// a target angle, a new random target near the old one is picked whenever it arrives, and a kick
// speeds the swing up tenfold (within maxSpeed) and plays a random sound.
//
//   auto sign = go->AddComponent<SwingingObject>();
//   sign->maxSpeed = 20; sign->targetRange = 10;
//   button->onClick.AddListener([sign] { sign->Kick(); });
//
// Speeds are degrees per frame; the angle read from the rotation lies in [0, 360) and the spring
// uses its plain difference to the target, without wrapping.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "simulation/core/lcg_random.h"

namespace frontend {

class SwingingObject final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SwingingObject);

  float stiffness = 0.25f;
  float arriveTolerance = 5.0f;
  float damping = 0.92f;
  int32_t maxSpeed = 0;
  int32_t targetRange = 0;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> kickSounds;
  float targetAngle = 0.0f;
  float angularSpeed = 0.0f;
  // Chooses the kick sound; seeded from the engine's random generator on Awake.
  std::optional<simulation::LcgRandom> random;

  void Kick();
  // A drawn target brought back into [0, 360]: below 0 becomes 360 - |a|, above 360 a - 360.
  static float WrapTarget(float angle);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace frontend
