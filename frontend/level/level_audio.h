#pragma once

// The level's sound: LevelAmbience plays one looping ambient clip that matches the level, and
// LevelMusic one looping music clip picked at random, switching once to the final clip when the
// level reaches its last period. Both load their clips by resource path from the names of one
// LevelAudioClips record, and both play on while the level is paused (the pause pauses the
// audio listener; these sources ignore it).
//
//   auto music = level->AddComponent<LevelMusic>();
//   music->Level = script;
//   music->Clips = clips;      // without either, Start throws and the level stays silent

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scriptable_object.h"

namespace frontend {

class LevelScript;

// The clip names of the level's sound, as resource paths.
struct LevelAudioClips {
  std::vector<std::string> FirstMusic;
  std::vector<std::string> SecondMusic;
  std::string FinalMusic;
  std::vector<std::string> Ambient;
  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::make_tuple(JsonField("FirstMusic", &LevelAudioClips::FirstMusic),
                           JsonField("SecondMusic", &LevelAudioClips::SecondMusic),
                           JsonField("FinalMusic", &LevelAudioClips::FinalMusic),
                           JsonField("Ambient", &LevelAudioClips::Ambient));
  }
};

// The game's clip names, the data asset kPath (data/Audio/README.md).
class LevelAudioClipsAsset final : public platform::engine::ScriptableObject {
 public:
  static constexpr const char* kPath = "Audio/LevelAudioClips";
  std::string_view GetTypeName() const override { return "LevelAudioClipsAsset"; }
  LevelAudioClips clips;
  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("clips", &LevelAudioClipsAsset::clips));
  }
};

class LevelAmbience final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelAmbience);
  // The name a level without a set-up (or a set-up without a name) plays the ambience of.
  static constexpr const char* kDefaultLevelName = "standard";

  LevelAudioClips Clips;

  // The first ambient path that contains the launch state's set-up name (case-sensitive), on
  // the own source, looping.
  void Start() override;

 private:
  platform::engine::Ref<platform::engine::AudioSource> source_;
};

class LevelMusic final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelMusic);
  static constexpr const char* kNoLevelScript = "LevelMusic: no level script is set";
  static constexpr const char* kNoClips = "LevelMusic: no audio clips are set";
  // How often the music looks whether the last period has begun.
  static constexpr float kPollSeconds = 1.0f;

  platform::engine::Ref<LevelScript> Level;
  std::optional<LevelAudioClips> Clips;

  void Start() override;
  // The day index from which the final clip plays: the days of every period but the last,
  // minus one (-1 with one period).
  int32_t FinalThreshold() const { return threshold_; }

 private:
  platform::engine::IEnumerator Playlist();

  platform::engine::Ref<platform::engine::AudioSource> source_;
  int32_t threshold_ = 0;
};

}  // namespace frontend
