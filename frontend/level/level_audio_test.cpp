/*
 * Checks when LevelMusic changes to its final clip and how it fails without a level script.
 * StartMusic registers a scene hook that adds the component, launches a level and returns the
 * component once the level is up. The failure test needs no level and calls Start by hand on a
 * bare object.
 */
#include "frontend/level/level_audio.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "frontend/app/scene_loader.h"
#include "frontend/level/level_script.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

class LevelAudioTest : public LevelFixture {
 public:
  platform::engine::Ref<LevelMusic> StartMusic(const simulation::LevelConfig& config,
                                               LevelAudioClips clips) {
    // The hook keeps its own copy of the clips, so it does not depend on how long the parameter
    // lives. Level and Clips are set right after the component is added, because Start throws
    // without them.
    UseLevelScene([clips](platform::engine::GameObject& object, LevelScript& script) {
      auto music = object.AddComponent<LevelMusic>();
      music->Level = platform::engine::Ref<LevelScript>(&script);
      music->Clips = clips;
    });
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), config);
    WaitForLevel();
    return platform::engine::Object::FindObjectOfType<LevelMusic>();
  }
};

// The final clip starts on the first day of the last period: the days of the periods before
// it, minus one; with a single period at once.
TEST_F(LevelAudioTest, TheFinalClipWaitsForTheLastPeriod) {
  const LevelAudioClips clips{{"Audio/a"}, {"Audio/b"}, "Audio/final", {}};
  simulation::LevelConfig config = LoadConfig("standard");
  const auto music = StartMusic(config, clips);
  ASSERT_TRUE(music);
  int32_t days = 0;
  for (int32_t i = 0; i + 1 < config.InitialPeriodCount; ++i) days += config.PeriodDays[i];
  EXPECT_EQ(music->FinalThreshold(), days - 1);
  const auto source = music->GetComponent<platform::engine::AudioSource>();
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->ignoreListenerPause);
  // The first level is left before the second launch, so that the search by type in StartMusic
  // finds the new component.
  LeaveLevel();

  config.InitialPeriodCount = 1;
  config.PeriodDays = {config.PeriodDays[0]};
  config.DepthRampPeriods = simulation::FixedQ16::FromInt(1);
  const auto single = StartMusic(config, clips);
  EXPECT_EQ(single->FinalThreshold(), -1);
  const auto singleSource = single->GetComponent<platform::engine::AudioSource>();
  // A threshold of -1 does not skip the random clip: Playlist waits one poll before it first
  // compares days.
  const std::string picked = singleSource->clip->name();
  EXPECT_TRUE(picked == "Audio/a" || picked == "Audio/b") << picked;
  // 1.2 seconds passes the first poll at one second but not a second one.
  StepSeconds(1.2);
  EXPECT_EQ(singleSource->clip->name(), "Audio/final");
  EXPECT_FALSE(singleSource->loop);
}

TEST_F(LevelAudioTest, WithoutItsReferencesTheMusicThrowsAndStaysSilent) {
  auto object = platform::engine::GameObject::Create("music");
  // The source is there on purpose: the silence must come from the missing level script, not from
  // a missing source.
  object->AddComponent<platform::engine::AudioSource>();
  auto music = object->AddComponent<LevelMusic>();
  try {
    music->Start();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), LevelMusic::kNoLevelScript);
  }
  // A loop flag that is still false shows that Start threw before it set up the source.
  EXPECT_FALSE(object->GetComponent<platform::engine::AudioSource>()->loop);
}

}  // namespace
}  // namespace frontend
