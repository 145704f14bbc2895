/*
 * Checks what the seed label reads after it is enabled, for combinations of the launch state and
 * the component's own flag. Each case builds a new label through Shown, so the launch state must
 * be filled in before that call.
 */
#include "frontend/app/seed_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "frontend/app/scene_loader.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/level_setup.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::Ref;
using platform::engine::Text;

class SeedTextTest : public EngineFixture {
 protected:
  void SetUp() override {
    UseTestLanguage({{SeedText::kLabelKey, "Level code"}});
    SceneLoader::ResetLaunchState();
  }
  // The label's text once it comes up.
  static std::string Shown(bool onlyWhenShowSeed) {
    const Ref<GameObject> go = GameObject::Create("Seed");
    // Inactive while it is being wired up, so that OnEnable does not run before TargetText and the
    // flag are set; activating it below triggers the one refresh under test.
    go->SetActive(false);
    const Ref<SeedText> seed = go->AddComponent<SeedText>();
    seed->TargetText = go->AddComponent<Text>();
    // A leftover text, so that an expected "" proves the refresh cleared the label rather than
    // never touching it.
    seed->TargetText->SetText("as it was");
    seed->OnlyWhenShowSeed = onlyWhenShowSeed;
    go->SetActive(true);
    return seed->TargetText->text();
  }
};

TEST_F(SeedTextTest, TheSeedShowsForASeededLaunchOrWhenNotAskedToWait) {
  struct Case {
    const char* name;
    bool showSeed;
    bool onlyWhenShowSeed;
    std::optional<uint64_t> seed;  // none: no level set-up
    bool hasLevelSetup;
    std::string text;
  };
  // The largest seed is 2^64 - 1, which would print as -1 if it passed through a signed type. The
  // 77 case has a set-up but a false HasLevelSetup and still shows its seed.
  const Case cases[] = {
      {"a seeded launch", true, true, 1234, true, "Level code: 1234"},
      {"not seeded, shown only for seeded launches", false, true, 1234, true, ""},
      {"not seeded, always shown", false, false, 1234, true, "Level code: 1234"},
      {"a seed past 2^63 prints unsigned", true, true, 18446744073709551615ull, true,
       "Level code: 18446744073709551615"},
      {"the set-up counts, not HasLevelSetup", true, true, 77, false, "Level code: 77"},
      {"no set-up at all", true, true, std::nullopt, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneLoader::ResetLaunchState();
    LaunchState& launch = SceneLoader::State();
    launch.ShowSeed = c.showSeed;
    launch.HasLevelSetup = c.hasLevelSetup;
    // The reset keeps the last set-up (a restart plays it again): each case sets its own.
    launch.LevelSetup.reset();
    if (c.seed) {
      simulation::LevelSetup setup;
      setup.Seed = *c.seed;
      launch.LevelSetup = setup;
    }
    EXPECT_EQ(Shown(c.onlyWhenShowSeed), c.text);
  }
}

TEST_F(SeedTextTest, WithoutItsTextItSaysSoAndShowsNothing) {
  const Ref<GameObject> go = GameObject::Create("Seed");
  // The object is already active here, so adding the component enables it at once, with TargetText
  // still unset.
  go->AddComponent<SeedText>();
  EXPECT_TRUE(logs().Contains(LogType::Error, "SeedText: no target text on Seed"));
}

}  // namespace
}  // namespace frontend
