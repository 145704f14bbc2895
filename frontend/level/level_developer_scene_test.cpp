// The game's level scene with its developer tools: a click on the corner button opens the debug
// panel, and the panel's buttons reach the override editor and the replay frame editor; builds
// without the developer switch have none of it.

#include "frontend/level/level_developer_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/app/scene_loader.h"
#include "frontend/level/config_override_editor.h"
#include "frontend/level/level_debug_panel.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/replay_frame_editor.h"
#include "frontend/level/statistics_overlay.h"
#include "frontend/ui/widgets/config_value_row.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
namespace names = level_developer_scene;

class LevelDeveloperSceneTest : public LevelFixture {
 protected:
  void TearDown() override {
    Debug::ResetDebugBuildForTesting();
    LevelFixture::TearDown();
  }
  void Launch(bool developerBuild) {
    Debug::SetDebugBuildForTesting(developerBuild);
    SetScreen(1920, 1080, 264.0f);
    SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
    SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("standard", 7),
                                 simulation::testing_support::LoadConfig("standard"));
    level = &WaitForLevel();
    ASSERT_FALSE(level->HasFailed) << level->FailureReason();
    CanvasFixture::MakeEventSystem();
    StepFrames(2);
  }
  static bool Active(const char* path) {
    const Ref<GameObject> go = GameObject::Find(path);
    return go && go->activeInHierarchy();
  }

  LevelScript* level = nullptr;
};

TEST_F(LevelDeveloperSceneTest, TheCornerButtonOpensThePanelWhoseButtonsReachTheEditors) {
  Launch(true);
  const Ref<LevelDebugPanel> panel = Object::FindObjectOfType<LevelDebugPanel>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Level.get(), level);
  EXPECT_FALSE(Active(names::kPanelPath));
  ClickPath(names::kOpenPath);
  ASSERT_TRUE(Active(names::kPanelPath));
  EXPECT_NE(panel->FrameRateLabel->text().find("Frame rate"), std::string::npos);
  // The overlay it switches is the HUD's statistics overlay.
  ASSERT_TRUE(panel->OverlayObject);
  EXPECT_TRUE(panel->OverlayObject->GetComponent<StatisticsOverlay>());

  // Money through the panel's buttons reaches the running level.
  const auto money = level->Query().Money();
  ClickPath("DeveloperTools/Panel/AddMoney");
  StepFrames(3);
  EXPECT_GT(level->Query().Money(), money);

  // The override editor: its window opens on the level's records with the two default rows.
  ClickPath(names::kOverridesPath);
  ASSERT_TRUE(Active(names::kOverrideWindowPath));
  const Ref<ConfigOverrideEditor> editor = Object::FindObjectOfType<ConfigOverrideEditor>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->overrideTabsParent->childCount(), 3);
  EXPECT_EQ(editor->overrideListParent->GetComponentsInChildren<ConfigValueRow>(true).size(), 2u);
  ClickPath("DeveloperTools/OverrideWindow/Browse");
  EXPECT_TRUE(Active("DeveloperTools/BrowserWindow"));
  EXPECT_GT(editor->fieldListParent->childCount(), 0);
  ClickPath("DeveloperTools/BrowserWindow/Close");
  ClickPath("DeveloperTools/OverrideWindow/Close");

  // The frame editor: its object wakes with its lines and its form shows; pressed again, both go.
  const Ref<ReplayFrameEditor> frame = Object::FindObjectOfType<ReplayFrameEditor>(true);
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->gameObject()->activeSelf());
  ClickPath(names::kFrameEditorButtonPath);
  EXPECT_TRUE(frame->gameObject()->activeSelf());
  ASSERT_TRUE(Active(names::kFrameFormPath));
  ASSERT_TRUE(frame->frameLine);
  EXPECT_TRUE(frame->frameLine->enabled());
  EXPECT_EQ(frame->toggleLabel->text(),
            ReplayFrameEditor::Caption(ReplayFrameEditor::kHideCaption));
  ClickPath("DeveloperTools/FrameForm/New");
  // The preview runs from the start to the level's tick when it was pressed.
  EXPECT_EQ(frame->rangeStartInput->text(), "0");
  const int32_t end = std::stoi(frame->rangeEndInput->text());
  EXPECT_GT(end, 0);
  EXPECT_LE(end, level->Query().Tick());
  ClickPath(names::kFrameEditorButtonPath);
  EXPECT_FALSE(frame->gameObject()->activeSelf());
  EXPECT_FALSE(Active(names::kFrameFormPath));
}

TEST_F(LevelDeveloperSceneTest, TheFrameHandleFollowsTheCentreInTheWorld) {
  Launch(true);
  const Ref<ReplayFrameEditor> frame = Object::FindObjectOfType<ReplayFrameEditor>(true);
  ASSERT_TRUE(frame);
  ClickPath(names::kOpenPath);
  ClickPath(names::kFrameEditorButtonPath);
  frame->centre = {12.0f, -5.0f};
  StepFrames(1);
  ASSERT_TRUE(frame->dragCollider);
  EXPECT_FLOAT_EQ(frame->dragCollider->offset.x, 12.0f);
  EXPECT_FLOAT_EQ(frame->dragCollider->offset.y, -5.0f);
  EXPECT_TRUE(frame->dragCollider->OverlapPoint({12.5f, -4.5f}));
}

TEST_F(LevelDeveloperSceneTest, ABuildWithoutTheDeveloperSwitchHasNoTools) {
  Launch(false);
  EXPECT_FALSE(GameObject::Find(names::kCanvasName));
  EXPECT_FALSE(Object::FindObjectOfType<LevelDebugPanel>(true));
  EXPECT_FALSE(Object::FindObjectOfType<ReplayFrameEditor>(true));
  EXPECT_FALSE(Object::FindObjectOfType<ConfigOverrideEditor>(true));
}

}  // namespace
}  // namespace frontend
