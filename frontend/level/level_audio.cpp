/*
 * Start in both components chooses a clip, assigns it to the AudioSource on the same object and
 * plays it; without such a source neither does anything more. LevelMusic then works out the day
 * threshold and starts Playlist, a coroutine that compares the level's day with it on each poll.
 * The threshold has to be set before the coroutine runs.
 */
#include "frontend/level/level_audio.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "frontend/app/scene_loader.h"
#include "frontend/level/level_script.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

namespace {

constexpr int32_t kAudioClipFrequency = 44100;

// The engine keeps no sound data: a clip is its resource path, as a name.
platform::engine::Ref<platform::engine::AudioClip> LoadClip(const std::string& path) {
  return platform::engine::AudioClip::Create(path, 0, 1, kAudioClipFrequency);
}

void PlayLooping(platform::engine::AudioSource& source, const std::string& path) {
  source.clip = LoadClip(path);
  source.Play();
}

}  // namespace

void LevelAmbience::Start() {
  source_ = GetComponent<platform::engine::AudioSource>();
  if (!source_) return;
  source_->ignoreListenerPause = true;
  source_->loop = true;
  const LaunchState& launch = SceneLoader::State();
  const std::string name = launch.LevelSetup.has_value() ? launch.LevelSetup->BackgroundName
                                                         : std::string(kDefaultLevelName);
  const auto match =
      std::find_if(Clips.Ambient.begin(), Clips.Ambient.end(), [&name](const std::string& path) {
        return std::string_view(path).find(name) != std::string_view::npos;
      });
  if (match != Clips.Ambient.end()) PlayLooping(*source_, *match);
}

void LevelMusic::Start() {
  // Both checks come before the source is touched, so a Start that throws leaves the source's clip
  // and loop flag as they were.
  if (!Level) throw std::runtime_error(kNoLevelScript);
  if (!Clips.has_value()) throw std::runtime_error(kNoClips);
  source_ = GetComponent<platform::engine::AudioSource>();
  if (!source_) return;
  source_->ignoreListenerPause = true;
  source_->loop = true;
  // The two lists form one pool, so a longer list is picked from more often: with three clips and
  // one clip, the second list holds one of four places.
  std::vector<std::string> candidates = Clips->FirstMusic;
  candidates.insert(candidates.end(), Clips->SecondMusic.begin(), Clips->SecondMusic.end());
  if (candidates.empty()) return;
  const int32_t pick = platform::engine::Random::Range(0, static_cast<int32_t>(candidates.size()));
  PlayLooping(*source_, candidates[static_cast<std::size_t>(pick)]);

  threshold_ = -1;
  if (Level->Query().HasLevel()) {
    const simulation::LevelConfig& config = Level->Query().Config();
    // At least one period is assumed, so groups - 1 cannot wrap below zero, and the list's length
    // caps the sum. Three periods of 5, 4 and 3 days give before = 2, days = 9 and a threshold of
    // 8.
    const std::size_t groups = static_cast<std::size_t>(std::max(config.InitialPeriodCount, 1));
    const std::size_t before = std::min(groups - 1, config.PeriodDays.size());
    int32_t days = 0;
    for (std::size_t i = 0; i < before; ++i) days += config.PeriodDays[i];
    threshold_ = days - 1;
  }
  StartCoroutine(Playlist(), "Playlist");
}

platform::engine::IEnumerator LevelMusic::Playlist() {
  for (;;) {
    co_await platform::engine::WaitForSeconds{kPollSeconds};
    // A level that is missing now may appear later, so the poll goes on instead of ending.
    if (!Level || !Level->Query().HasLevel()) continue;
    if (Level->Query().DayIndex() < threshold_) continue;
    source_->clip = LoadClip(Clips->FinalMusic);
    source_->Play();
    // The final clip plays through once, and the return below ends the polling.
    source_->loop = false;
    co_yield nullptr;
    co_return;
  }
}

}  // namespace frontend
