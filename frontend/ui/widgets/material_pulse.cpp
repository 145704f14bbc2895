/*
 * Feeds a material's time, intensity and wave through property ids looked up once in Awake. Play
 * raises the intensity and restarts the phase, Update advances it and ends the pulse, and
 * LateUpdate writes the wave.
 */
#include "frontend/ui/widgets/material_pulse.h"

#include <cmath>

#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Shader;
using platform::engine::Time;

void MaterialPulse::Awake() {
  if (!audioSource) audioSource = GetComponent<platform::engine::AudioSource>();
  timeId_ = Shader::PropertyToID(kTimeProperty);
  intensityId_ = Shader::PropertyToID(kIntensityProperty);
  waveId_ = Shader::PropertyToID(kWaveProperty);
  material->SetFloat(intensityId_, 0.0f);
  material->SetFloat(waveId_, 0.0f);
}

void MaterialPulse::Play() {
  pulsing_ = true;
  phase_ = 0.0f;
  material->SetFloat(intensityId_, kPulseIntensity);
  // No clip to draw from: the pulse still runs, silently.
  if (clips.empty()) return;
  const int32_t index = platform::engine::Random::Range(0, static_cast<int32_t>(clips.size()));
  audioSource->clip = clips[static_cast<size_t>(index)];
  audioSource->Play();
}

void MaterialPulse::Update() {
  if (pulsing_) phase_ += Time::deltaTime() * pulseSpeed;
  // The phase stays past the end until the next Play, so these zeros are written again each frame.
  if (phase_ >= kPulseEnd) {
    pulsing_ = false;
    material->SetFloat(waveId_, 0.0f);
    material->SetFloat(intensityId_, 0.0f);
  }
}

void MaterialPulse::LateUpdate() {
  material->SetFloat(timeId_, Time::time());
  // Update has cleared pulsing_ by the time the end is reached, so this cannot overwrite its 0.
  if (pulsing_) material->SetFloat(waveId_, std::sin(phase_));
}

}  // namespace frontend
