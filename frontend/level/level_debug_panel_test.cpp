/*
 * Runs LevelDebugPanel inside a launched level and checks what its buttons do to stored
 * preferences, label texts, the level's money and the recorded commands. The panel's behaviour
 * depends on the build, so the first two tests begin with a helper that covers the non-developer
 * case and tells them to stop there. The last test forces that case through a debug-build
 * override, which TearDown takes back.
 */
#include "frontend/level/level_debug_panel.h"

#include <gtest/gtest.h>

#include "frontend/level/developer_tools.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "testing/level_fixture/level_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class LevelDebugPanelTest : public LevelFixture {
 protected:
  // Wires just the level and two labels; a test that needs the info window adds it itself. The
  // frame stepped at the end lets the panel start, so its flags are already stored on return.
  // Outside a developer build the returned reference may already be dead.
  Ref<LevelDebugPanel> MakePanel(LevelScript& level) {
    Ref<GameObject> go = GameObject::Create("DebugPanel");
    Ref<LevelDebugPanel> panel = go->AddComponent<LevelDebugPanel>();
    panel->Level = Ref<LevelScript>(&level);
    panel->MoneyLabel = GameObject::Create("Money")->AddComponent<Text>();
    panel->FrameRateLabel = GameObject::Create("FrameRate")->AddComponent<Text>();
    StepFrames(1);
    return panel;
  }

  // The panel is a developer-build tool: elsewhere it removes itself at start and sets none of
  // its flags. Whether this build is one where it does (and it did).
  bool RemovedOutsideDeveloperBuilds() {
    // A developer build leaves before anything is launched, so the calling test starts its own
    // level.
    if (DeveloperToolsEnabled()) return false;
    SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("standard", 7),
                                 simulation::testing_support::LoadConfig("standard"));
    LevelScript& level = WaitForLevel();
    Ref<LevelDebugPanel> panel = MakePanel(level);
    // One more frame after the one in MakePanel, so that a removal asked for at start has taken
    // effect before the reference is tested.
    StepFrames(1);
    EXPECT_FALSE(panel);
    // The default of -1 tells a key that was never written from one stored as 0.
    EXPECT_EQ(PlayerPrefs::GetInt(LevelDebugPanel::kStartFlagKeys[0], -1), -1);
    // True means this path was taken, not that its checks held: a failed EXPECT still fails the
    // test, and the caller must return.
    return true;
  }

  // Runs after a failed test too, so a forced build kind can't carry over into the next one.
  void TearDown() override {
    Debug::ResetDebugBuildForTesting();
    LevelFixture::TearDown();
  }
};

TEST_F(LevelDebugPanelTest, FrameRateMoneyAndLabels) {
  if (RemovedOutsideDeveloperBuilds()) return;
  SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("standard", 7),
                               simulation::testing_support::LoadConfig("standard"));
  LevelScript& level = WaitForLevel();
  Ref<LevelDebugPanel> panel = MakePanel(level);
  EXPECT_EQ(PlayerPrefs::GetInt(LevelDebugPanel::kStartFlagKeys[0], -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(LevelDebugPanel::kStartFlagKeys[3], -1), 0);

  // The frame rate: 30 becomes 60, anything else 30.
  struct Case {
    int32_t stored;
    int32_t next;
  };
  for (const Case c : {Case{30, 60}, Case{60, 30}, Case{45, 30}}) {
    PlayerPrefs::SetInt(LevelScript::kFrameRatePreference, c.stored);
    panel->ToggleFrameRate();
    EXPECT_EQ(PlayerPrefs::GetInt(LevelScript::kFrameRatePreference, 0), c.next) << c.stored;
    EXPECT_EQ(Application::targetFrameRate(), c.next);
    EXPECT_EQ(panel->FrameRateLabel->text(), "Frame rate: " + std::to_string(c.next));
  }

  // Lowered below zero, the amount takes money away.
  panel->MoneyAmount = 500.0f;
  // 500 less one step of 1000 gives -500.
  panel->MoneyStep = 1000.0f;
  panel->DecreaseAmount();
  EXPECT_EQ(panel->MoneyLabel->text(), "Money: -500");
  // No frame is stepped between this reading and the comparison, so the running level can't change
  // the money in between.
  const simulation::FixedQ32 before = level.Query().Money();
  panel->AddMoney();
  EXPECT_EQ(level.Query().Money(), before - simulation::FixedQ32::FromInt(500));

  // Destroyed labels are left alone.
  Object::Destroy(panel->MoneyLabel->gameObject());
  Object::Destroy(panel->FrameRateLabel->gameObject());
  // Lets both destructions finish, so the panel meets dead references below.
  StepFrames(1);
  // -500 plus the step of 1000 is 500: the amount still moves when there is no label to show it.
  panel->IncreaseAmount();
  panel->ToggleFrameRate();
  EXPECT_FLOAT_EQ(panel->MoneyAmount, 500.0f);
  EXPECT_FALSE(logs().Contains(LogType::Exception, ""));
}

TEST_F(LevelDebugPanelTest, TheFullDepthSwitchIsARecordedCommandAndTheInfoNamesTheBuild) {
  if (RemovedOutsideDeveloperBuilds()) return;
  SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("standard", 7),
                               simulation::testing_support::LoadConfig("standard"));
  LevelScript& level = WaitForLevel();
  Ref<LevelDebugPanel> panel = MakePanel(level);
  panel->ToggleFullValue();
  const std::vector<int32_t> codes = RecordedCodes(level);
  // An ASSERT, because back() on an empty vector is undefined.
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), 905);
  panel->InfoPanel = GameObject::Create("Info");
  panel->InfoPanel->SetActive(false);
  panel->InfoText = GameObject::Create("InfoText")->AddComponent<Text>();
  panel->ToggleInfo();
  EXPECT_NE(panel->InfoText->text().find("Engine: " + Application::engineVersion()),
            std::string::npos);
  EXPECT_NE(panel->InfoText->text().find("Heap used: "), std::string::npos);
}

TEST_F(LevelDebugPanelTest, OutsideDeveloperBuildsThePanelRemovesItself) {
  // Must come before the helper, which asks for the build kind on its first line.
  Debug::SetDebugBuildForTesting(false);
  EXPECT_TRUE(RemovedOutsideDeveloperBuilds());
}

}  // namespace
}  // namespace frontend
