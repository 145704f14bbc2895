// The pause hotkey buttons in the level scene: the pause button opens the menu's page and its
// shortcut steps back out of an open page; the resume button resumes.

#include "frontend/level/pause_buttons.h"

#include <gtest/gtest.h>

#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu.h"
#include "frontend/level/pause_menu_page_button.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/image.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;

// Runs against the built level scene, with an extra PauseButton wired to the scene's own menu.
class PauseButtonsTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // The scene has to be registered under its name before the launch asks for it.
    SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
    SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("standard", 7),
                                 simulation::testing_support::LoadConfig("standard"));
    StepUntilScene(SceneLoader::kGameScene);
    StepFrames(2);
    const Ref<GameObject> level = GameObject::Find(kLevelObjectName);
    menu = level->GetComponentInChildren<PauseMenu>(true);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // menu.
    ASSERT_TRUE(menu);
    // The scene's own page button answers the same key: out of the way here.
    level->GetComponentInChildren<PauseMenuPageButton>(true)->SetEnabled(false);
    page = menu->pages.front();
    // The pause button opens whatever this object is, so a press shows the menu's first page.
    menu->recordDependentObject = page->gameObject();
    const Ref<GameObject> go = GameObject::Create("Pause");
    go->AddComponent<Image>();
    button = go->AddComponent<PauseButton>();
    button->menu = menu;
    button->clickSound = go->AddComponent<AudioSource>();
    // The menu and the sound are assigned before this frame, so the button's Start finds them when
    // it refreshes.
    StepFrames(1);
  }

  Ref<PauseMenu> menu;
  Ref<Component> page;
  Ref<PauseButton> button;
};

TEST_F(PauseButtonsTest, ThePauseButtonOpensThePageAndClosesAnOpenOne) {
  EXPECT_EQ(button->shortcut, InputBindings::Instance()->pauseMenuAction);
  EXPECT_TRUE(button->clickSound->ignoreListenerPause);
  button->Press();
  EXPECT_TRUE(page->gameObject()->activeSelf());
  EXPECT_TRUE(PauseState::IsPaused());
  // The page is active now, so the same call takes the closing branch; it was the only one on the
  // stack, so the pause ends with it.
  button->Press();
  EXPECT_FALSE(menu->AnyPageActive());
  EXPECT_FALSE(PauseState::IsPaused());
}

TEST_F(PauseButtonsTest, ThePauseShortcutClosesAnOpenPageInsteadOfOpeningAnother) {
  const Ref<Component> other = menu->pages.back();
  menu->OpenPage(page);
  // The stack is now page, other, with only the upper one visible.
  menu->OpenPage(other);
  StepFrames(1);
  // Down and up fall in separate frames, so the key counts as one press and closes one page.
  engine().input().KeyDown(KeyCode::Space);
  StepFrames(1);
  engine().input().KeyUp(KeyCode::Space);
  StepFrames(1);
  // One page left means exactly one was closed: opening another would give three, closing twice
  // none. The assertion is fatal because back() on an empty vector is undefined.
  ASSERT_EQ(menu->OpenPages().size(), 1u);
  EXPECT_EQ(menu->OpenPages().back(), page);
  EXPECT_TRUE(PauseState::IsPaused());
}

TEST_F(PauseButtonsTest, TheResumeButtonResumesAndFindsTheMenu) {
  const Ref<ResumeHotkeyButton> resume =
      GameObject::Create("Resume")->AddComponent<ResumeHotkeyButton>();
  StepFrames(1);
  // Opening a page pauses the level, so the press below has a pause to end.
  menu->OpenPage(page);
  resume->Press();
  EXPECT_FALSE(PauseState::IsPaused());
  // Nobody set the target; the click looked the menu up in the scene.
  EXPECT_EQ(resume->sceneTarget, menu);
}

}  // namespace
}  // namespace frontend
