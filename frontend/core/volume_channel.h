#pragma once

// One volume channel as a value: its mixer group (the target), its exposed parameter (the name),
// its linear volume and the preference key that keeps it. Unlike AudioVolumeSettings it applies
// the volume unclamped, so a value above 1 is a gain above 0 dB.
//
//   VolumeChannel music(group, "MusicVolume", "Volume.Music", 1.0f);   // applies nothing yet
//   music.SetValue(0.5f);                                              // -6.02 dB, stored

#include <string>

#include "frontend/util/named_value.h"
#include "platform/engine/audio/audio_mixer.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class VolumeChannel : public NamedValue<float> {
 public:
  VolumeChannel(platform::engine::Ref<platform::engine::AudioMixerGroup> group,
                std::string parameter, std::string key, float v);

  std::string Key;

  platform::engine::Ref<platform::engine::AudioMixerGroup> Group() const;
  // The value becomes v, the parameter VolumeToDecibels(v) and the preference v. Throws
  // std::invalid_argument when the channel has no mixer group (the value is kept).
  void SetValue(float v);
};

}  // namespace frontend
