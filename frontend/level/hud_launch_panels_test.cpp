// What the level's HUD tells about the launch, as the real level scene builds it: the launch
// information under the period and the level code of a seeded launch; and the cost every
// placement floats where it was placed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "frontend/app/level_launch_info.h"
#include "frontend/app/scene_loader.h"
#include "frontend/app/seed_text.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/cost_popup_listener.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/launch_info_panel.h"
#include "frontend/level/level_command_entry.h"
#include "frontend/level/level_hud_scene.h"
#include "frontend/level/level_query.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_vector2.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

// Each test launches a level through SceneLoader and reads the HUD objects of the scene that
// results, so the texts are checked as the scene wires them and not on panels built by hand.
class HudLaunchPanelsTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    CopyData("levels/tutorial.json");
    // Each text is short and distinct, so an expected string shows both which key was used and
    // what went into its placeholder: "Year {year}" becomes "Year 1903".
    UseTestLanguage({{SeedText::kLabelKey, "Level code"},
                     {LevelLaunchInfo::kYearKey, "Year {year}"},
                     {LevelLaunchInfo::kOneDateKey, "On {start}"},
                     {LevelLaunchInfo::kTwoDatesKey, "{start} to {end}"},
                     {LevelLaunchInfo::kTitleOnlyKey, "Free level"},
                     {LevelLaunchInfo::kTitleKey, "By {name}"},
                     {LevelLaunchInfo::kDebtKey, "Debt {amount}"}});
    SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
  }
  void TearDown() override {
    // An assertion that fails while a test has the game paused returns before that test's own
    // Resume, so the pause is lifted here too, ahead of the base teardown.
    PauseState::Resume();
    LaunchFixture::TearDown();
  }

  // Needs a launch to have been requested. It steps until the game scene is there and two frames
  // more, then returns the running level. Having no level throws, because a reference cannot stand
  // for none; a level that failed is only reported.
  LevelScript& WaitForLevel() {
    StepUntilScene(SceneLoader::kGameScene);
    StepFrames(2);
    LevelScript* level = LevelScript::Current();
    if (level == nullptr) throw std::logic_error("no level runs");
    EXPECT_FALSE(level->HasFailed) << level->FailureReason();
    return *level;
  }

  // The object at a HUD path, active or not.
  static Ref<GameObject> At(const char* path) {
    const Ref<GameObject> level = GameObject::Find(kLevelObjectName);
    if (!level) return nullptr;
    // Find works relative to the level object, so the level's name and the separator after it are
    // cut off. The path must therefore begin with that name.
    const std::string relative = std::string(path).substr(std::string(kLevelObjectName).size() + 1);
    const Ref<Transform> t = level->transform()->Find(relative);
    return t ? Ref<GameObject>(t->gameObject()) : nullptr;
  }
  static std::string TextAt(const char* path, const char* child = nullptr) {
    Ref<GameObject> go = At(path);
    if (go && child != nullptr) {
      const Ref<Transform> t = go->transform()->Find(child);
      go = t ? Ref<GameObject>(t->gameObject()) : nullptr;
    }
    const Ref<Text> text = go ? go->GetComponent<Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
};

// The seed entry's launches show the level's code (a seed past 2^63 as the unsigned value it
// is); any other launch leaves the label empty.
TEST_F(HudLaunchPanelsTest, ASeededLaunchShowsTheLevelsCodeAndNoOtherDoes) {
  struct Case {
    const char* name;
    bool seeded;
    uint64_t seed;
    std::string text;
  };
  // The second seed is 2^63 + 5. Read as a signed number it would show as -9223372036854775803, so
  // the case proves that the unsigned value reaches the label.
  const Case cases[] = {
      {"seeded", true, 4711, "Level code: 4711"},
      {"seeded past 2^63", true, 9223372036854775813ull, "Level code: 9223372036854775813"},
      {"an ordinary launch", false, 4711, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    simulation::LevelSetup setup = LoadSetup("standard", 7);
    // The ordinary launch gets the seed 4711 as well, so its empty label shows that the way of
    // launching decides and not the seed's value.
    setup.Seed = c.seed;
    if (c.seeded) {
      SceneLoader::LaunchWithOverridesAndEvent(setup, LoadConfig("standard"), {});
    } else {
      SceneLoader::LaunchWithSetup(setup, LoadConfig("standard"));
    }
    WaitForLevel();
    const Ref<GameObject> seed = At(level_hud_scene::kSeedPath);
    ASSERT_TRUE(seed);
    ASSERT_TRUE(seed->GetComponent<SeedText>());
    EXPECT_TRUE(seed->activeInHierarchy());
    EXPECT_EQ(TextAt(level_hud_scene::kSeedPath), c.text);
    // Going back to the menu ends this level, so the next case's wait for the game scene cannot be
    // met by the level of this one.
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(HudLaunchPanelsTest, TheLaunchInformationShowsWhatIsPlayedAndTheRunningDebt) {
  const base::DateTime start = base::DateTime::FromCivil(2024, 3, 1, 8, 0, 0);
  struct Case {
    const char* name;
    LevelLaunchInfo info;
    std::string title;
    std::string line;
  };
  // The 3 given to the campaign level comes out as the year 1903. The weekly challenge ends 7 * 24
  // * 3600 = 604800 seconds after its start, so its line shows the same hour seven days later.
  const Case cases[] = {
      {"a campaign level", LevelLaunchInfo::CreateCampaign("Ada", 3), "By Ada", "Year 1903"},
      {"a weekly challenge",
       LevelLaunchInfo::CreateFree("Weekly", start, start.AddSeconds(7 * 24 * 3600)), "By Weekly",
       "2024-03-01 08:00 to 2024-03-08 08:00"},
      {"a level known by its title", LevelLaunchInfo::CreateMode2("Bo"), "By Bo", "Free level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    // The information is set after the launch call and before WaitForLevel steps the scene in, so
    // it is in place while the level's panel comes up.
    SceneLoader::State().LaunchInfo = c.info;
    LevelScript& level = WaitForLevel();
    const Ref<GameObject> panel = At(level_hud_scene::kLaunchInfoPath);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->GetComponent<LaunchInfoPanel>());
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(TextAt(level_hud_scene::kLaunchInfoPath, "Title"), c.title);
    EXPECT_EQ(TextAt(level_hud_scene::kLaunchInfoPath, "FirstLine"), c.line);
    // The standard level starts without debt, so the line first shows a formatted zero.
    EXPECT_EQ(TextAt(level_hud_scene::kLaunchInfoPath, "Debt"),
              "Debt " + PlatformHelpers::FormatMoney(false, 0.0f));
    // The debt line follows the level every frame.
    PauseState::SetPaused(true, false, false);
    // The debt is written straight into the level's state, with no loan command behind it, so the
    // panel has to read the state itself to show 2500 one frame later.
    level.Simulation()->LevelState().Debt = simulation::FixedQ32::FromInt(2500);
    StepFrames(1);
    EXPECT_EQ(TextAt(level_hud_scene::kLaunchInfoPath, "Debt"),
              "Debt " + PlatformHelpers::FormatMoney(false, 2500.0f));
    PauseState::Resume();
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
  // A launch without launch information has no panel to show.
  SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
  // The launches before this one all carried information, so this also shows that none of it is
  // left over for a later launch.
  WaitForLevel();
  const Ref<GameObject> panel = At(level_hud_scene::kLaunchInfoPath);
  ASSERT_TRUE(panel);
  // The panel's own switch is checked, which is possible because At finds inactive objects too.
  EXPECT_FALSE(panel->activeSelf());
}

// A placement that costs money floats its price once, at the point where it was placed: the
// level's cost listener hears the spending, and the reveal timer's own text gives way to it.
TEST_F(HudLaunchPanelsTest, APlacementFloatsItsPriceOnceWhereItWasPlaced) {
  // The test places a walker through the level's command entry and compares the floating texts
  // before and after, so texts that were already there do not count.
  SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
  LevelScript& level = WaitForLevel();
  const Ref<CostPopupListener> listener = level.GetComponent<CostPopupListener>();
  ASSERT_TRUE(listener);
  ASSERT_TRUE(listener->textSpawner);
  StepFrames(2);
  ASSERT_TRUE(listener->IsSimulationReady());
  // The floating texts: the containers under the spawner, each with its text.
  const auto texts = [&listener] {
    // Copies each text with its container's position, so the result stays readable after the
    // objects themselves have moved or gone.
    std::vector<std::pair<std::string, Vector3>> shown;
    const Ref<Transform> spawner = listener->textSpawner->transform();
    for (int32_t i = 0; i < spawner->childCount(); ++i) {
      const Ref<Transform> box = spawner->GetChild(i);
      // Other objects can sit under the spawner, and only a child with the container's name is
      // taken for a floating text.
      if (box->gameObject()->name() != FloatingTextSpawner::kContainerName) continue;
      if (const Ref<TMP_Text> t = box->GetComponentInChildren<TMP_Text>()) {
        shown.emplace_back(t->text(), box->position());
      }
    }
    return shown;
  };
  const LevelQuery& q = level.Query();
  std::optional<simulation::FixedQ16> spot;
  // Tries 39 points between the level's middle and its right edge, leaving out both ends, and
  // stops at the first that accepts a walker.
  for (int32_t k = 1; k < 40 && !spot; ++k) {
    // The product is formed in 64 bits. With 16 fraction bits a half width of 1000 has the raw
    // value 65536000, and 39 times that is 2555904000, past the int32 limit of 2147483647. The
    // division by 40 brings it back into range before the cast.
    const simulation::FixedQ16 x = simulation::FixedQ16::FromRaw(
        static_cast<int32_t>(int64_t{q.Config().HalfWidth.raw} * k / 40));
    if (q.CanPlaceWalkerAt(x)) spot = x;
  }
  ASSERT_TRUE(spot.has_value());
  // Taken before the command is issued, since the check below is for exactly one text more than
  // this.
  const std::size_t before = texts().size();
  const float price = q.Config().WalkerPrice.ToFloat();
  // A placement acts on nothing that exists yet, so it names no target, and the position travels
  // as the raw fixed-point value.
  ASSERT_TRUE(level.Commands().Issue(simulation::CommandType::PlaceWalker,
                                     LevelCommandEntry::kNoTarget, {spot->raw}));
  StepFrames(1);
  const auto shown = texts();
  ASSERT_EQ(shown.size(), before + 1) << "one text for one placement";
  // Spending shows as a negative amount, so the price is negated before it is formatted.
  const std::string cost = PlatformHelpers::FormatMoney(false, -price);
  // Children are read in their order under the spawner, so the newest text is expected last.
  EXPECT_EQ(shown.back().first, cost);
  // The expected point has the height zero on the grid. It goes through the same conversion from
  // grid to world, and only x and y are compared.
  const Vector3 at =
      GridMath::GridToWorld(simulation::FixedVector2(*spot, simulation::FixedQ16::Zero).ToPacked());
  EXPECT_NEAR(shown.back().second.x, at.x, 0.01f);
  EXPECT_NEAR(shown.back().second.y, at.y, 0.01f);
}

}  // namespace
}  // namespace frontend
