#pragma once

// A mixer as state: groups in a tree, each with a volume in decibels that an exposed parameter
// may drive. A source routed to a group plays at volume x 10^(dB/20) for each group from its own
// up to the mixer's master.
//
//   Ref<AudioMixer> mixer = AudioMixer::Create("Main");
//   Ref<AudioMixerGroup> music = mixer->AddGroup("Music");
//   mixer->ExposeParameter("MusicVolume", music);
//   mixer->SetFloat("MusicVolume", -6.02f);          // false for a name not exposed
//   source->outputAudioMixerGroup = music;

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

class AudioMixer;

class AudioMixerGroup final : public Object {
 public:
  std::string_view GetTypeName() const override { return "AudioMixerGroup"; }
  const Ref<AudioMixer>& audioMixer() const { return mixer_; }
  const Ref<AudioMixerGroup>& parent() const { return parent_; }
  // The group's own volume in dB (its exposed parameter's value when it has one).
  float volumeDb() const;
  void SetVolumeDb(float db) { volumeDb_ = db; }
  // The factor of this group and every group above it.
  float Gain() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup(std::string name, Ref<AudioMixer> mixer, Ref<AudioMixerGroup> parent)
      : Object(std::move(name)), mixer_(std::move(mixer)), parent_(std::move(parent)) {}
  Ref<AudioMixer> mixer_;
  Ref<AudioMixerGroup> parent_;
  float volumeDb_ = 0.0f;
  std::string parameter_;  // the exposed parameter driving the volume, if any
};

class AudioMixer final : public Object {
 public:
  static Ref<AudioMixer> Create(std::string name);
  std::string_view GetTypeName() const override { return "AudioMixer"; }

  // The master group every other descends from.
  const Ref<AudioMixerGroup>& master() const { return master_; }
  // A group under `parent` (the master when none).
  Ref<AudioMixerGroup> AddGroup(std::string name, Ref<AudioMixerGroup> parent = nullptr);
  // Makes the group's volume a parameter that SetFloat can set (default 0 dB).
  void ExposeParameter(std::string name, const Ref<AudioMixerGroup>& group, float defaultDb = 0.0f);
  // False (and nothing changes) for a name that is not exposed.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  // Back to the default.
  bool ClearFloat(std::string_view name);
  // Groups whose path ("Master/Music/UI") contains the text, in creation order.
  std::vector<Ref<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

 private:
  friend class AudioMixerGroup;
  explicit AudioMixer(std::string name) : Object(std::move(name)) {}
  struct Parameter {
    float value = 0.0f;
    float defaultValue = 0.0f;
  };
  Ref<AudioMixerGroup> master_;
  std::vector<Ref<AudioMixerGroup>> groups_;
  std::map<std::string, Parameter, std::less<>> parameters_;
};

}  // namespace platform::engine
