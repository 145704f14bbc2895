// The pause menu in a running level: its page stack, the pauses it answers, its buttons, the
// pause button with its money counter and the end-level button.

#include "frontend/level/pause_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/end_level_button.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu_page_button.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/ui/widgets/digit_counter.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/command_type.h"
#include "testing/level_fixture/level_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

class PauseMenuTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
  }

  LevelScript& StartLevel() {
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    LevelScript& level = WaitForLevel();
    EXPECT_FALSE(level.HasFailed) << level.FailureReason();
    menu = GameObject::Find("Level/Hud/PauseMenu")->GetComponent<PauseMenu>();
    pageA = menu->pages.at(0);
    pageB = menu->pages.at(1);
    return level;
  }

  std::vector<Ref<Component>> Stack() const { return menu->OpenPages(); }
  static bool Shown(const Ref<Component>& page) { return page->gameObject()->activeSelf(); }

  template <class T>
  static Ref<T> At(const char* path) {
    const Ref<GameObject> go = GameObject::Find(path);
    return go ? go->GetComponent<T>() : Ref<T>();
  }

  static std::string CounterText(const DigitCounter& counter) {
    std::string text;
    for (const Ref<Text>& slot : counter.slots) text += slot->text();
    return text;
  }

  Ref<PauseMenu> menu;
  Ref<Component> pageA;
  Ref<Component> pageB;
};

TEST_F(PauseMenuTest, PagesStackAndTheLevelStaysPausedUntilTheLastCloses) {
  LevelScript& level = StartLevel();
  EXPECT_EQ(menu->levelScript.get(), &level);
  EXPECT_FALSE(Shown(pageA));
  EXPECT_FALSE(Shown(pageB));
  EXPECT_FALSE(PauseState::IsPaused());

  menu->OpenPage(pageA);
  menu->OpenPage(pageB);
  EXPECT_TRUE(PauseState::IsPaused());
  EXPECT_FALSE(Shown(pageA));
  EXPECT_TRUE(Shown(pageB));
  EXPECT_EQ(Stack(), (std::vector<Ref<Component>>{pageA, pageB}));

  menu->CloseTopPage();
  EXPECT_TRUE(Shown(pageA));
  EXPECT_FALSE(Shown(pageB));
  EXPECT_TRUE(PauseState::IsPaused());
  const int32_t tick = level.Tick();
  StepFrames(20);
  EXPECT_EQ(level.Tick(), tick);  // paused: no tick runs

  menu->CloseTopPage();
  EXPECT_FALSE(Shown(pageA));
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(PauseState::IsPaused());
  StepFrames(20);
  EXPECT_GT(level.Tick(), tick);
}

TEST_F(PauseMenuTest, OpeningTheTopPageAgainOnlyPausesAnUnpausedLevel) {
  StartLevel();
  menu->OpenPage(pageA);
  // Something un-pauses the level without the menu flag: the page stays.
  PauseState::SetPaused(false, false, true);
  ASSERT_TRUE(Shown(pageA));
  ASSERT_FALSE(PauseState::IsPaused());

  menu->OpenPage(pageA);
  EXPECT_TRUE(PauseState::IsPaused());
  EXPECT_EQ(Stack(), std::vector<Ref<Component>>{pageA});
  EXPECT_TRUE(Shown(pageA));
}

TEST_F(PauseMenuTest, ResumeGameClosesOnlyTheTopPage) {
  StartLevel();
  menu->OpenPage(pageA);
  menu->OpenPage(pageB);
  PauseMenu::ResumeGame();
  EXPECT_EQ(Stack(), std::vector<Ref<Component>>{pageA});
  EXPECT_TRUE(Shown(pageA));
  EXPECT_FALSE(Shown(pageB));
  EXPECT_FALSE(PauseState::IsPaused());
}

TEST_F(PauseMenuTest, APauseWithTheMenuFlagOpensTheIndirectPageAndAFocusLossWaitsForNoPage) {
  StartLevel();
  PauseState::SetPaused(true, true, true);  // the player's own pause
  EXPECT_EQ(Stack(), std::vector<Ref<Component>>{menu->indirectPausePage});
  PauseState::Resume();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(menu->AnyPageActive());

  // A program pause (menu flag clear) opens nothing.
  PauseState::Pause(false);
  EXPECT_TRUE(Stack().empty());
  PauseState::SetPaused(false, false, true);

  menu->OpenPage(pageA);
  menu->OnApplicationFocus(false);
  EXPECT_EQ(Stack(), std::vector<Ref<Component>>{pageA});  // a page is open: nothing
  menu->Close();
  EXPECT_FALSE(PauseState::IsPaused());
  menu->OnApplicationFocus(true);
  EXPECT_TRUE(Stack().empty());
  menu->OnApplicationFocus(false);
  EXPECT_EQ(Stack(), std::vector<Ref<Component>>{menu->indirectPausePage});
  EXPECT_TRUE(PauseState::IsPaused());
}

TEST_F(PauseMenuTest, APageOutsideTheListIsOpenedWithAWarning) {
  StartLevel();
  const Ref<Component> stray = GameObject::Create("Stray")->transform();
  menu->OpenPage(stray);
  EXPECT_TRUE(logs().Contains(LogType::Warning, "not one of the menu's pages: Stray"));
  EXPECT_EQ(Stack(), std::vector<Ref<Component>>{stray});
  EXPECT_TRUE(PauseState::IsPaused());
  EXPECT_FALSE(menu->AnyPageActive());  // the pages of the list only
}

TEST_F(PauseMenuTest, EndLevelNowEndsTheLevelResumedWithTheMenuClosed) {
  LevelScript& level = StartLevel();
  int endings = 0;
  int shortened = 0;
  const base::Subscription s1 = level.Relay().EndingStarted.Subscribe(
      [&](simulation::EventSender, const simulation::EndingStartedEventArgs&) { ++endings; });
  const base::Subscription s2 = level.Relay().ContractShortened.Subscribe(
      [&](simulation::EventSender, const simulation::PeriodClosedEventArgs&) { ++shortened; });
  TutorialController::NodeInputLocked = true;
  menu->OpenPage(pageA);
  menu->EndLevelNow();
  EXPECT_FALSE(PauseState::IsPaused());
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(menu->AnyPageActive());
  EXPECT_FALSE(TutorialController::NodeInputLocked);
  StepFrames(10);
  EXPECT_EQ(shortened, 1);
  EXPECT_EQ(endings, 1);
}

TEST_F(PauseMenuTest, TheEndLevelButtonBeginsTheEndingAndClosesTheMenu) {
  LevelScript& level = StartLevel();
  int endings = 0;
  const base::Subscription s = level.Relay().EndingStarted.Subscribe(
      [&](simulation::EventSender, const simulation::EndingStartedEventArgs&) { ++endings; });
  const Ref<EndLevelButton> button = pageA->GetComponentInChildren<EndLevelButton>(true);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->shortcut, nullptr);
  menu->OpenPage(pageA);
  button->onClick.Invoke();
  EXPECT_FALSE(PauseState::IsPaused());
  EXPECT_TRUE(Stack().empty());
  StepFrames(10);
  EXPECT_EQ(endings, 1);
}

TEST_F(PauseMenuTest, ThePauseButtonOpensItsPageOnceAndItsMoneyFollowsWhilePaused) {
  LevelScript& level = StartLevel();
  const Ref<PauseMenuPageButton> button =
      At<PauseMenuPageButton>(pause_menu_scene::kPauseButtonPath);
  ASSERT_TRUE(button);
  // Within reach on the 4:3 screen as well as on a wide one.
  const auto centre = PathCenter(pause_menu_scene::kPauseButtonPath);
  ASSERT_TRUE(centre);
  EXPECT_GT(centre->x, 0.0f);
  EXPECT_LT(centre->x, static_cast<float>(platform::engine::Screen::width()));
  EXPECT_GT(centre->y, 0.0f);
  EXPECT_LT(centre->y, static_cast<float>(platform::engine::Screen::height()));
  EXPECT_EQ(button->page, pageA);
  EXPECT_EQ(button->shortcut, InputBindings::Instance()->pauseMenuAction);
  EXPECT_TRUE(button->clickSound->ignoreListenerPause);
  button->clickSound->clip = AudioClip::Create("click", 4410, 1, 44100);
  int clicks = 0;
  const base::Subscription s = PauseMenuPageButton::Clicked().Subscribe(
      [&](const PauseMenuPageButton::Sender&, const ValueEventArgs&) { ++clicks; });

  button->onClick.Invoke();
  EXPECT_EQ(Stack(), std::vector<Ref<Component>>{pageA});
  EXPECT_TRUE(PauseState::IsPaused());
  EXPECT_TRUE(button->clickSound->isPlaying());
  button->clickSound->Stop();
  menu->OpenPage(pageB);
  button->onClick.Invoke();  // a page is open: nothing more, no sound
  EXPECT_EQ(Stack(), (std::vector<Ref<Component>>{pageA, pageB}));
  EXPECT_FALSE(button->clickSound->isPlaying());
  EXPECT_EQ(clicks, 2);

  ASSERT_TRUE(level.Commands().Issue(simulation::CommandType::AddMoney, -1, {1000 << 16}));
  StepFrames(1);
  EXPECT_EQ(CounterText(*button->moneyCounter),
            DigitCounter::LeadText() + DigitCounter::FormatWhole(level.Query().Money().ToFloat()));
}

TEST_F(PauseMenuTest, WhileTheLevelReplaysALogThePauseButtonOpensNothing) {
  LaunchRecording(StandardRecording());
  LevelScript& level = WaitForLevel();
  ASSERT_TRUE(level.Query().IsStrict());
  menu = GameObject::Find("Level/Hud/PauseMenu")->GetComponent<PauseMenu>();
  const Ref<PauseMenuPageButton> button =
      At<PauseMenuPageButton>(pause_menu_scene::kPauseButtonPath);
  int clicks = 0;
  const base::Subscription s = PauseMenuPageButton::Clicked().Subscribe(
      [&](const PauseMenuPageButton::Sender&, const ValueEventArgs&) { ++clicks; });
  button->onClick.Invoke();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(PauseState::IsPaused());
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(menu->liveOnlyObject->activeSelf());  // replay: the end button is hidden
}

}  // namespace
}  // namespace frontend
