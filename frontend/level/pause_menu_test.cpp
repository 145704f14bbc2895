// The pause menu in a running level: its page stack, the pauses it answers, its buttons, the
// pause button with its money, the end-level button, and the level standing still under it (its
// fading effects and the tutorial's frames too).

#include "frontend/level/pause_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/buried_item_marker.h"
#include "frontend/level/end_level_button.h"
#include "frontend/level/found_effect.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/pause_menu_page_button.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/range_ring.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/renderer_interface.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/command_type.h"
#include "simulation/model/reveal_timer.h"
#include "testing/engine_fixture/frame_recorder.h"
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

TEST_F(PauseMenuTest, TheEndLevelButtonEndsTheLevelWithinSecondsEvenUnderAFrozenClock) {
  LevelScript& level = StartLevel();
  int endings = 0;
  int shortened = 0;
  const base::Subscription s1 = level.Relay().EndingStarted.Subscribe(
      [&](simulation::EventSender, const simulation::EndingStartedEventArgs&) { ++endings; });
  const base::Subscription s2 = level.Relay().ContractShortened.Subscribe(
      [&](simulation::EventSender, const simulation::PeriodClosedEventArgs&) { ++shortened; });
  const Ref<EndLevelButton> button = pageA->GetComponentInChildren<EndLevelButton>(true);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->shortcut, nullptr);
  // A tutorial step holds the clock, as campaign round 1 does.
  TutorialController::ClockFrozen = true;
  menu->OpenPage(pageA);
  button->onClick.Invoke();
  EXPECT_FALSE(PauseState::IsPaused());
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(TutorialController::ClockFrozen);
  StepFrames(10);
  EXPECT_EQ(endings, 1);
  EXPECT_EQ(shortened, 1);  // the contract ends at this period
  // The ending the player asked for plays fast: the level is over within seconds of real time
  // (and the game leaves it for its results).
  EXPECT_TRUE(level.IsFastForward());
  bool finished = false;
  const base::Subscription s3 = level.Relay().LevelFinished.Subscribe(
      [&](simulation::EventSender, const simulation::PeriodClosedEventArgs&) { finished = true; });
  for (int i = 0; i < 8 * 64 && !finished; ++i) StepFrames(1);
  EXPECT_TRUE(finished);
}

TEST_F(PauseMenuTest, EndingTheLevelMakesItsRestartSkipTheIntroOnce) {
  StartLevel();
  ASSERT_TRUE(SceneLoader::HasLevelArguments());
  menu->EndLevelNow();
  EXPECT_TRUE(SceneLoader::State().SkipIntro);
  SceneLoader::ReloadCurrentLevel();
  StepFrames(3);
  LevelScript& again = WaitForLevel();
  EXPECT_TRUE(again.SkipsIntro());
  EXPECT_FALSE(SceneLoader::State().SkipIntro);  // taken by that start
  // A launch of its own starts with its intro.
  SceneLoader::SetSkipIntro(true);
  SceneLoader::ResetLaunchState();
  EXPECT_FALSE(SceneLoader::State().SkipIntro);
}

TEST_F(PauseMenuTest, OpeningAPageTellsTheLevelUnlessItsStartPopupIsOpen) {
  LevelScript& level = StartLevel();
  int opened = 0;
  const base::Subscription s = level.MenuOpened.Subscribe([&] { ++opened; });
  menu->recordDependentObject = GameObject::Create("RecordDependent");
  menu->OpenPage(pageA);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(menu->recordDependentObject->activeSelf());  // a live level that records
  menu->Close();
  level.StartPopupShown = true;
  menu->OpenPage(pageA);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(menu->recordDependentObject->activeSelf());
}

TEST_F(PauseMenuTest, TheLevelsHintBubbleWaitsBehindAnOpenPage) {
  StartLevel();
  const Ref<HintQueue> hints = Object::FindObjectOfType<HintQueue>();
  ASSERT_TRUE(hints);
  ASSERT_TRUE(hints->Canvas);
  EXPECT_TRUE(hints->Canvas->enabled());
  menu->OpenPage(pageA);
  menu->OpenPage(pageB);
  EXPECT_FALSE(hints->Canvas->enabled());
  menu->CloseTopPage();
  EXPECT_FALSE(hints->Canvas->enabled());  // a page is still open
  menu->CloseTopPage();
  EXPECT_TRUE(hints->Canvas->enabled());
  menu->OpenPage(pageA);
  menu->Close();
  EXPECT_TRUE(hints->Canvas->enabled());
}

TEST_F(PauseMenuTest, EscapeLeavesTheOpenPageAsItsBackButtonDoes) {
  StartLevel();
  menu->OpenPage(pageA);
  menu->OpenPage(pageB);
  PressKey(KeyCode::Escape);
  EXPECT_EQ(Stack(), std::vector<Ref<Component>>{pageA});
  PressKey(KeyCode::Escape);
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(PauseState::IsPaused());
  // With nothing open Escape opens nothing (it cancels tools).
  PressKey(KeyCode::Escape);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(PauseMenuTest, ThePausePageRowsStackInsideItsFrameWithoutOverlapping) {
  StartLevel();
  menu->OpenPage(pageA);
  StepFrames(2);
  auto rectOf = [](const char* path) {
    const Ref<GameObject> go = GameObject::Find(path);
    std::array<Vector3, 4> corners{};
    if (go) go->transform().As<RectTransform>()->GetWorldCorners(corners);
    return Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x,
                corners[2].y - corners[0].y);
  };
  const Rect frame = rectOf("Level/Hud/PauseMenu/PausePage");
  const std::vector<const char*> rows = {
      pause_menu_scene::kResumePath, pause_menu_scene::kEndLevelPath, pause_menu_scene::kQuitPath,
      "Level/Hud/PauseMenu/PausePage/Borrow"};
  float above = frame.yMax();
  for (const char* path : rows) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(GameObject::Find(path));
    const Rect row = rectOf(path);
    EXPECT_GT(row.height, 0.0f);
    EXPECT_LE(row.yMax(), above);  // below the one above it
    EXPECT_GE(row.y, frame.y);     // inside the frame
    EXPECT_GE(row.x, frame.x);
    EXPECT_LE(row.xMax(), frame.xMax());
    above = row.y;
  }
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
  // Read as the offers beside it are: the sign before the grouped amount, no gap.
  ASSERT_TRUE(button->moneyText);
  EXPECT_EQ(button->moneyText->text(),
            PlatformHelpers::FormatMoney(false, level.Query().Money().ToFloat()));
  EXPECT_EQ(button->moneyText->text().find("  "), std::string::npos);
  EXPECT_EQ(PauseMenuPageButton::MoneyText(1234.0f), PlatformHelpers::PickByRegion() + "1,234");
  EXPECT_EQ(PauseMenuPageButton::MoneyText(-300.0f), "-" + PlatformHelpers::PickByRegion() + "300");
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

// Under the pause menu the level stands still: once the page is in, every frame draws what the
// one before drew, so that a window shows it without drawing again. The standard recording has
// clouds, buried items' markers and the lens parked off the view; the network recording nodes
// that draw and storage that fills. Resumed, the level moves again.
TEST_F(PauseMenuTest, APausedLevelDrawsTheSameFramesUntilItResumes) {
  for (const char* name : {"standard", "network"}) {
    SCOPED_TRACE(name);
    simulation::RecordedLevel recording = simulation::RecordedLevel::Read(
        simulation::testing_support::ReadText(std::string("data/replays/") + name + ".level.json"));
    // Cut at 60 %: the level goes on live from a network in progress.
    const auto end = static_cast<int32_t>(recording.EndTick * 0.6);
    std::erase_if(recording.Commands,
                  [end](const simulation::RecordedCommand& c) { return c.Tick > end; });
    recording.EndTick = end;
    LaunchResume(recording);
    LevelScript& level = WaitForLevel();
    StepFrames(60);
    ASSERT_FALSE(level.HasFailed) << level.FailureReason();
    menu = GameObject::Find("Level/Hud/PauseMenu")->GetComponent<PauseMenu>();
    const auto recorder = std::make_shared<FrameRecorder>();
    Rendering::SetRenderer(recorder);
    menu->OpenPage(menu->pages.at(0));
    StepFrames(60);  // the page in place
    for (int frame = 0; frame < 10; ++frame) {
      const FrameView before = recorder->last;
      StepFrames(1);
      const std::vector<std::string> moved = FrameDifferences(before, recorder->last);
      EXPECT_TRUE(moved.empty()) << "paused frame " << frame << ": "
                                 << ::testing::PrintToString(moved);
    }

    menu->CloseTopPage();
    ASSERT_FALSE(PauseState::IsPaused());
    const FrameView paused = recorder->last;
    StepFrames(30);
    EXPECT_FALSE(FrameDifferences(paused, recorder->last).empty());
    Rendering::SetRenderer(nullptr);
    LeaveLevel();
  }
}

// The views that move on game time (which goes on at time scale 1 under the menu) hold there too
// and go on from where they stood once the level resumes: a placed timer's fading range ring, the
// fading sign of a found item and the tutorial's turning, pulsing frames. Each is on screen when
// the page opens; the page stays open longer than the ring's fade.
TEST_F(PauseMenuTest, FadingRingsFoundSignsAndTutorialFramesHoldUnderThePageAndGoOnAfter) {
  struct Shown {
    // What moves: the ring's and the sign's alpha (-1 once gone), the frames' angle.
    std::function<float()> measure;
    float perSecond;       // its change a second of play
    Ref<GameObject> goes;  // gone once its fade is over (none: it stays)
    float seconds;         // the fade
  };
  const auto viewCentre = [] {
    const Vector3 c = Camera::main()->transform()->position();
    return Vector3(c.x, c.y, 0.0f);
  };
  const std::vector<std::pair<const char*, std::function<Shown(LevelScript&)>>> cases = {
      {"range ring",
       [&](LevelScript& level) {
         const Vector3 at = viewCentre();
         auto timer = std::make_shared<simulation::RevealTimer>(
             simulation::FixedVector2::FromPacked(GridMath::WorldToGrid(at.x, at.y)),
             simulation::FixedQ16::FromInt(8));
         level.Relay().RevealTimerBought.Raise(
             nullptr, simulation::RevealTimerEventArgs(timer.get(), simulation::FixedQ32::Zero));
         const Ref<RangeRing> ring = level.GetComponentInChildren<RangeRing>();
         const Ref<Renderer> renderer = ring->GetComponent<Renderer>();
         return Shown{[renderer] {
                        if (!renderer) return -1.0f;  // gone
                        MaterialPropertyBlock block;
                        renderer->GetPropertyBlock(block);
                        return block.GetColor(Shader::PropertyToID(RangeRing::kColorProperty)).a;
                      },
                      -1.0f / ring->fadeSeconds, ring->gameObject(), ring->fadeSeconds};
       }},
      {"found sign",
       [&](LevelScript& level) {
         const Ref<FoundEffect> sign = Object::Instantiate(
             Resources::Load<Prefab>(level_view_prefabs::kFoundEffect)->As<FoundEffect>(),
             level.transform());
         sign->seconds = BuriedItemMarker::kEffectSeconds;
         sign->transform()->SetLocalPosition(viewCentre());
         const Ref<SpriteRenderer> renderer = sign->spriteRenderer;
         return Shown{[renderer] { return renderer ? renderer->color.a : -1.0f; },
                      -1.0f / sign->seconds, sign->gameObject(), sign->seconds};
       }},
      {"tutorial frames",
       [&](LevelScript&) {
         const Ref<TutorialController> tutorial = Object::FindObjectOfType<TutorialController>();
         tutorial->mobile = false;
         tutorial->ShowHighlightAt(300.0f, 200.0f, 50.0f);
         return Shown{[tutorial] { return tutorial->spinAngle; }, tutorial->spinSpeed, {}, 0.0f};
       }},
  };
  for (const auto& [name, show] : cases) {
    SCOPED_TRACE(name);
    LevelScript& level = StartLevel();
    StepFrames(30);
    const auto recorder = std::make_shared<FrameRecorder>();
    Rendering::SetRenderer(recorder);
    const Shown shown = show(level);
    StepFrames(1);
    menu->OpenPage(pageA);
    const float held = shown.measure();
    StepFrames(60);  // the page in place
    for (int frame = 0; frame < 64; ++frame) {
      const FrameView before = recorder->last;
      StepFrames(1);
      const std::vector<std::string> moved = FrameDifferences(before, recorder->last);
      EXPECT_TRUE(moved.empty()) << "paused frame " << frame << ": "
                                 << ::testing::PrintToString(moved);
      if (!moved.empty()) break;
    }
    EXPECT_EQ(shown.measure(), held);
    if (!shown.goes.IsEmptyReference()) {
      EXPECT_TRUE(shown.goes) << "its fade waits for the level";
    }

    menu->CloseTopPage();
    ASSERT_FALSE(PauseState::IsPaused());
    StepFrames(1);
    EXPECT_NEAR(shown.measure() - held, shown.perSecond / 64.0f, 1e-4f) << "on from where it held";
    if (!shown.goes.IsEmptyReference()) {
      StepSeconds(shown.seconds);
      EXPECT_FALSE(shown.goes);
    }
    Rendering::SetRenderer(nullptr);
    LeaveLevel();
  }
}

}  // namespace
}  // namespace frontend
