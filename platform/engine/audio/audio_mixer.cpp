/*
 * Turns decibels into playback factors for a tree of groups. A group keeps no copy of its exposed
 * parameter's value, just the name, and looks it up in the mixer's map at each read, so SetFloat
 * takes effect at the next Gain call with nothing to propagate. Mixers and groups are handed to
 * the current engine as assets and refer to one another through Ref.
 */
#include "platform/engine/audio/audio_mixer.h"

#include <cmath>
#include <memory>

#include "platform/engine/core/engine.h"

namespace platform::engine {

// While the lookup succeeds the parameter hides what SetVolumeDb stored; a failed lookup falls
// back to that stored value.
float AudioMixerGroup::volumeDb() const {
  if (!parameter_.empty() && mixer_) {
    float v = 0.0f;
    if (mixer_->GetFloat(parameter_, v)) return v;
  }
  return volumeDb_;
}

float AudioMixerGroup::Gain() const {
  // Decibels add where factors multiply: a group at -20 dB gives 0.1, and under a parent also at
  // -20 dB it gives 0.01.
  float gain = std::pow(10.0f, volumeDb() / 20.0f);
  if (const AudioMixerGroup* p = parent_.get()) gain *= p->Gain();
  return gain;
}

Ref<AudioMixer> AudioMixer::Create(std::string name) {
  std::unique_ptr<AudioMixer> m(new AudioMixer(std::move(name)));
  // Adoption comes first because the master group's constructor needs a Ref to the mixer.
  Ref<AudioMixer> ref(static_cast<AudioMixer*>(Engine::current().AdoptAsset(std::move(m))));
  std::unique_ptr<AudioMixerGroup> master(new AudioMixerGroup("Master", ref, nullptr));
  ref->master_ = Ref<AudioMixerGroup>(
      static_cast<AudioMixerGroup*>(Engine::current().AdoptAsset(std::move(master))));
  ref->groups_.push_back(ref->master_);
  return ref;
}

Ref<AudioMixerGroup> AudioMixer::AddGroup(std::string name, Ref<AudioMixerGroup> parent) {
  if (!parent) parent = master_;
  std::unique_ptr<AudioMixerGroup> g(
      new AudioMixerGroup(std::move(name), Ref<AudioMixer>(this), std::move(parent)));
  Ref<AudioMixerGroup> ref(
      static_cast<AudioMixerGroup*>(Engine::current().AdoptAsset(std::move(g))));
  groups_.push_back(ref);
  return ref;
}

void AudioMixer::ExposeParameter(std::string name, const Ref<AudioMixerGroup>& group,
                                 float defaultDb) {
  // Exposing a name again resets its value. With a null group the parameter can still be set and
  // read, but this call ties it to no volume.
  parameters_[name] = Parameter{defaultDb, defaultDb};
  if (AudioMixerGroup* g = group.get()) g->parameter_ = std::move(name);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  const auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.value = value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  value = it->second.value;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  const auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.value = it->second.defaultValue;
  return true;
}

std::vector<Ref<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<Ref<AudioMixerGroup>> found;
  for (const Ref<AudioMixerGroup>& g : groups_) {
    if (!g) continue;
    std::string path = g->name();
    // The path grows from leaf to root: "Menu", "Music/Menu", "Master/Music/Menu". Text naming a
    // group therefore matches its descendants too.
    for (const AudioMixerGroup* p = g->parent().get(); p != nullptr; p = p->parent().get()) {
      path = p->name() + "/" + path;
    }
    if (path.find(subPath) != std::string::npos) found.push_back(g);
  }
  return found;
}

}  // namespace platform::engine
