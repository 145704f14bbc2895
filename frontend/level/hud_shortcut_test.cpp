// The restart shortcut: the button restarts the running level through the scene's shortcut,
// with the tutorial off and tips on; a scene without the shortcut keeps its level.
#include "frontend/level/hud_shortcut.h"

#include "frontend/app/game_session.h"
#include "platform/engine/ui/button.h"
#include "testing/level_fixture/level_fixture.h"

namespace frontend {
namespace {

using platform::engine::Button;
using platform::engine::GameObject;
using platform::engine::Ref;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

class HudShortcutTest : public LevelFixture {
 protected:
  // The level scene with a restart button, and the shortcut when asked.
  void UseSceneWithButton(bool withShortcut) {
    UseLevelScene([this, withShortcut](GameObject& level, LevelScript&) {
      if (withShortcut) level.AddComponent<HudShortcut>();
      auto object = GameObject::Create("Restart");
      button = object->AddComponent<Button>();
      object->AddComponent<RestartLevelButton>();
    });
  }
  Ref<Button> button;
};

TEST_F(HudShortcutTest, TheButtonRestartsTheLevelWithTipsInPlaceOfTheTutorial) {
  UseSceneWithButton(true);
  SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
  LevelScript& level = WaitForLevel();
  StepToTick(level, 20);
  // A running saved game holds the options.
  GameSession::StartNewGame(std::make_shared<simulation::CampaignDefinition>(
                                *GameSession::FindDefinition("Short campaign")),
                            11, "Lena");
  GameSession::Options().OptionA = true;
  GameSession::Options().OptionC = false;
  const Ref<LevelScript> old(&level);
  ASSERT_TRUE(button);
  button->onClick.Invoke();
  for (int i = 0; i < 600 && old; ++i) StepFrames(1);
  EXPECT_FALSE(old) << "the level was loaded again";
  LevelScript& again = WaitForLevel();
  EXPECT_FALSE(GameSession::OptionA());
  EXPECT_TRUE(GameSession::IsOptionCEnabled());
  EXPECT_LT(again.Tick(), 20);
  EXPECT_EQ(again.Query().State().Setup->Seed, 7u) << "the launch's own set-up again";
  LeaveLevel();
}

TEST_F(HudShortcutTest, WithoutTheShortcutTheClickKeepsTheLevel) {
  UseSceneWithButton(false);
  SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
  LevelScript& level = WaitForLevel();
  const Ref<LevelScript> current(&level);
  button->onClick.Invoke();
  StepFrames(30);
  EXPECT_TRUE(current) << "no reload without the shortcut";
  LeaveLevel();
}

}  // namespace
}  // namespace frontend
