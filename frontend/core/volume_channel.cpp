#include "frontend/core/volume_channel.h"

#include <any>
#include <stdexcept>
#include <utility>

#include "frontend/core/audio_volume_settings.h"

namespace frontend {

using platform::engine::AudioMixerGroup;
using platform::engine::Ref;

VolumeChannel::VolumeChannel(Ref<AudioMixerGroup> group, std::string parameter, std::string key,
                             float v)
    : NamedValue<float>(std::move(group), std::move(parameter), v), Key(std::move(key)) {}

Ref<AudioMixerGroup> VolumeChannel::Group() const {
  const auto* group = std::any_cast<Ref<AudioMixerGroup>>(&Target);
  return group ? *group : nullptr;
}

void VolumeChannel::SetValue(float v) {
  Value = v;
  const Ref<AudioMixerGroup> group = Group();
  if (!group || !group->audioMixer()) {
    throw std::invalid_argument("VolumeChannel: no mixer group for the parameter " + Name);
  }
  group->audioMixer()->SetFloat(Name, VolumeToDecibels(v));
  TryStoreVolume(Key, v);
}

}  // namespace frontend
