#pragma once

// The game's three volume channels (0, 1, 2), each an exposed parameter of a mixer group. The
// player's linear volumes (0 to 1) persist as float preferences, a missing one reading as 1; the
// mixer gets them in decibels, clamped to [-80, 0].
//
//   Ref<AudioMixer> mixer = AudioVolumeSettings::CreateMixer();   // groups named in data/Audio
//   auto settings = go->AddComponent<AudioVolumeSettings>();
//   settings->Configure(mixer);                                    // before its Start
//   settings->SetVolume(0, 0.3f);                                  // -10.46 dB, stored
//
// The game's own settings come from EnsureCreated: one object kept across scenes, over the mixer
// of CreateMixer, made by the first scene of a run (before any sound plays) and found by every
// VolumeSlider and every source that plays through a channel (GroupOf).
//
// The channels' group names, parameter names and preference keys are named once, in the data
// asset kChannelNamesPath (data/Audio/README.md). Setting a channel without a mixer group throws
// std::invalid_argument; a preference the store refuses is logged and the mixer keeps the value.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/engine/audio/audio_mixer.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scriptable_object.h"

namespace frontend {

// One channel's names in the data asset.
struct VolumeChannelName {
  std::string group;
  std::string parameter;
  std::string key;
  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::make_tuple(JsonField("group", &VolumeChannelName::group),
                           JsonField("parameter", &VolumeChannelName::parameter),
                           JsonField("key", &VolumeChannelName::key));
  }
};

class VolumeChannelNames final : public platform::engine::ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "VolumeChannelNames"; }
  std::vector<VolumeChannelName> channels;
  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("channels", &VolumeChannelNames::channels));
  }
};

// -80 for v <= 0 (and NaN), else 20 log10(v).
float VolumeToDecibels(float v);

class AudioVolumeSettings final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AudioVolumeSettings);

  static constexpr int32_t kChannelCount = 3;
  static constexpr std::string_view kChannelNamesPath = "Audio/VolumeChannels";
  static constexpr std::string_view kMixerName = "Game";
  static constexpr float kMinDecibels = -80.0f;

  std::array<platform::engine::Ref<platform::engine::AudioMixerGroup>, kChannelCount> mixerGroups;
  std::array<std::string, kChannelCount> parameterNames;
  std::array<std::string, kChannelCount> preferenceKeys;

  static constexpr std::string_view kObjectName = "AudioVolumes";
  // The channels the game's sources play through.
  static constexpr int32_t kMusicChannel = 0;
  static constexpr int32_t kEffectsChannel = 1;
  static constexpr int32_t kAmbienceChannel = 2;

  // The game's settings: the one there is, else a new one kept across scenes, configured over a
  // new CreateMixer mixer, with the stored volumes applied at once; none (the error logged) when
  // the channels' data asset is missing or wrong.
  static platform::engine::Ref<AudioVolumeSettings> EnsureCreated();
  // The group of channel 0, 1 or 2; null for any other number or a group the mixer lacks.
  platform::engine::Ref<platform::engine::AudioMixerGroup> GroupOf(int32_t channel) const;

  // The names of kChannelNamesPath; std::runtime_error when the asset is missing or does not
  // name three channels.
  static platform::engine::Ref<VolumeChannelNames> LoadChannelNames();
  // A mixer with one group per channel under its master, each volume exposed as its parameter.
  static platform::engine::Ref<platform::engine::AudioMixer> CreateMixer();
  // Takes the channels' parameter names and keys from the data asset and their groups from the
  // mixer (the first group whose path holds the name); a group the mixer lacks stays empty.
  void Configure(const platform::engine::Ref<platform::engine::AudioMixer>& mixer);

  // Sets the parameter on the group's mixer to clamp(VolumeToDecibels(clamp01(v)), -80, 0).
  static void ApplyToMixer(const platform::engine::Ref<platform::engine::AudioMixerGroup>& group,
                           std::string_view parameter, float v);
  // ApplyToMixer, then v stored under the key.
  static void SetAndStore(const platform::engine::Ref<platform::engine::AudioMixerGroup>& group,
                          std::string_view parameter, const std::string& key, float v);
  // Each channel's stored volume to the mixer, channels 0, 1, 2 (runs at Start).
  void ApplyStored();
  // The stored volume of channel 0, 1 or 2 (1 when none is stored); 1 for any other number.
  float GetVolume(int32_t channel) const;
  // For channel 0, 1 or 2: ApplyToMixer with v, then v stored unchanged; otherwise nothing.
  void SetVolume(int32_t channel, float v);

 protected:
  void Start() override { ApplyStored(); }
};

// Stores the float; false (with the error logged as an exception) when the store refuses.
bool TryStoreVolume(const std::string& key, float value);

}  // namespace frontend
