/*
 * Turns the player's stored linear volumes into decibel levels on the mixer. The data asset
 * supplies the names for both sides: CreateMixer builds the groups and exposed parameters from it,
 * and Configure then looks those groups up and remembers each channel's parameter and preference
 * key at the same index. Every later read or write goes through these three parallel arrays, so
 * Configure has to run before volumes are applied. EnsureCreated performs the whole sequence for
 * the game.
 */
#include "frontend/core/audio_volume_settings.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/resources.h"

namespace frontend {

using platform::engine::AudioMixer;
using platform::engine::AudioMixerGroup;
using platform::engine::Debug;
using platform::engine::Mathf;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;
using platform::engine::Resources;

float VolumeToDecibels(float v) {
  // Negating the comparison sends NaN to the floor too, since NaN > 0 is false. Positive input is
  // not clamped: 2 gives about +6.02 and 0.00001 gives -100.
  if (!(v > 0.0f)) return AudioVolumeSettings::kMinDecibels;
  return 20.0f * std::log10(v);
}

bool TryStoreVolume(const std::string& key, float value) {
  try {
    PlayerPrefs::SetFloat(key, value);
    return true;
  } catch (const std::exception& e) {
    Debug::LogException(e);
    return false;
  }
}

Ref<VolumeChannelNames> AudioVolumeSettings::LoadChannelNames() {
  const Ref<VolumeChannelNames> names = Resources::Load<VolumeChannelNames>(kChannelNamesPath);
  // Configure indexes the list up to kChannelCount without checking again, so a list of another
  // length has to be refused here.
  if (!names || names->channels.size() != static_cast<std::size_t>(kChannelCount)) {
    throw std::runtime_error("AudioVolumeSettings: the data asset " +
                             std::string(kChannelNamesPath) + " must name three volume channels");
  }
  return names;
}

Ref<AudioMixer> AudioVolumeSettings::CreateMixer() {
  const Ref<VolumeChannelNames> names = LoadChannelNames();
  const Ref<AudioMixer> mixer = AudioMixer::Create(std::string(kMixerName));
  for (const VolumeChannelName& channel : names->channels) {
    mixer->ExposeParameter(channel.parameter, mixer->AddGroup(channel.group));
  }
  return mixer;
}

void AudioVolumeSettings::Configure(const Ref<AudioMixer>& mixer) {
  const Ref<VolumeChannelNames> names = LoadChannelNames();
  for (int32_t i = 0; i < kChannelCount; ++i) {
    const VolumeChannelName& channel = names->channels[static_cast<std::size_t>(i)];
    // A null mixer is treated like one without matching groups: the names are still taken, but the
    // channel's group stays null.
    const std::vector<Ref<AudioMixerGroup>> groups =
        mixer ? mixer->FindMatchingGroups(channel.group) : std::vector<Ref<AudioMixerGroup>>{};
    mixerGroups[static_cast<std::size_t>(i)] = groups.empty() ? nullptr : groups.front();
    parameterNames[static_cast<std::size_t>(i)] = channel.parameter;
    preferenceKeys[static_cast<std::size_t>(i)] = channel.key;
  }
}

Ref<AudioVolumeSettings> AudioVolumeSettings::EnsureCreated() {
  if (Ref<AudioVolumeSettings> existing =
          platform::engine::Object::FindObjectOfType<AudioVolumeSettings>()) {
    return existing;
  }
  Ref<AudioMixer> mixer;
  try {
    // The mixer comes before the game object, so a bad asset leaves no half-built settings object
    // for FindObjectOfType to return later.
    mixer = CreateMixer();
  } catch (const std::runtime_error& e) {
    // Without its channels the game stays at full volume; its sliders say they found no settings.
    Debug::LogError(e.what());
    return nullptr;
  }
  const Ref<platform::engine::GameObject> go =
      platform::engine::GameObject::Create(std::string(kObjectName));
  const Ref<AudioVolumeSettings> settings = go->AddComponent<AudioVolumeSettings>();
  // Has to precede ApplyStored, which throws while the groups are still null.
  settings->Configure(mixer);
  // Now rather than at Start: a source that begins in this frame already plays at the stored
  // volume.
  settings->ApplyStored();
  platform::engine::Object::DontDestroyOnLoad(Ref<platform::engine::Object>(go));
  return settings;
}

Ref<AudioMixerGroup> AudioVolumeSettings::GroupOf(int32_t channel) const {
  if (channel < 0 || channel >= kChannelCount) return nullptr;
  return mixerGroups[static_cast<std::size_t>(channel)];
}

void AudioVolumeSettings::ApplyToMixer(const Ref<AudioMixerGroup>& group,
                                       std::string_view parameter, float v) {
  if (!group || !group->audioMixer()) {
    throw std::invalid_argument("AudioVolumeSettings: no mixer group for the parameter " +
                                std::string(parameter));
  }
  // The inner clamp caps loud input and the outer one lifts very quiet input: 2 becomes 1 and
  // gives 0 dB, 0.3 gives about -10.46 dB, and 0.00001 gives -100, raised to -80.
  const float decibels = Mathf::Clamp(VolumeToDecibels(Mathf::Clamp01(v)), kMinDecibels, 0.0f);
  group->audioMixer()->SetFloat(parameter, decibels);
}

void AudioVolumeSettings::SetAndStore(const Ref<AudioMixerGroup>& group, std::string_view parameter,
                                      const std::string& key, float v) {
  // Applying first means that a missing group throws before anything is stored. The preference
  // then gets v as given, so a volume of 2 reads back as 2 although the mixer is at 0 dB.
  ApplyToMixer(group, parameter, v);
  TryStoreVolume(key, v);
}

void AudioVolumeSettings::ApplyStored() {
  // The first channel without a group throws and ends the loop, leaving the channels after it
  // unapplied.
  for (int32_t i = 0; i < kChannelCount; ++i) {
    const auto index = static_cast<std::size_t>(i);
    ApplyToMixer(mixerGroups[index], parameterNames[index], GetVolume(i));
  }
}

float AudioVolumeSettings::GetVolume(int32_t channel) const {
  if (channel < 0 || channel >= kChannelCount) return 1.0f;
  return PlayerPrefs::GetFloat(preferenceKeys[static_cast<std::size_t>(channel)], 1.0f);
}

void AudioVolumeSettings::SetVolume(int32_t channel, float v) {
  if (channel < 0 || channel >= kChannelCount) return;
  const auto index = static_cast<std::size_t>(channel);
  SetAndStore(mixerGroups[index], parameterNames[index], preferenceKeys[index], v);
}

}  // namespace frontend
