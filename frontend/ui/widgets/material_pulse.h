#pragma once

// Drives a material's shader parameters: its time parameter follows the engine's scaled time each
// frame, and Play runs a short sine pulse on its wave parameter with a random sound.
//
//   pulse->material = glowMaterial;
//   pulse->clips = {chime1, chime2};
//   pulse->Play();     // intensity 0.04, wave = sin(phase) until phase reaches 3, then 0
//
// With the default speed a pulse lasts 3 / 8 s of scaled time (nothing advances at time scale
// 0). A new Play during a pulse restarts it. With no clips the pulse runs without a sound.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/material.h"

namespace frontend {

class MaterialPulse final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MaterialPulse);

  static constexpr std::string_view kTimeProperty = "_PulseTime";
  static constexpr std::string_view kIntensityProperty = "_PulseIntensity";
  static constexpr std::string_view kWaveProperty = "_PulseWave";
  static constexpr float kPulseIntensity = 0.04f;
  static constexpr float kPulseEnd = 3.0f;

  platform::engine::Ref<platform::engine::Material> material;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> clips;
  float pulseSpeed = 8.0f;

  void Play();
  bool pulsing() const { return pulsing_; }
  float phase() const { return phase_; }

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  int32_t timeId_ = 0;
  int32_t intensityId_ = 0;
  int32_t waveId_ = 0;
  float phase_ = 0.0f;
  bool pulsing_ = false;
};

}  // namespace frontend
