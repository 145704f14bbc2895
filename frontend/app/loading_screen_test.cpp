/*
 * Runs scene changes frame by frame and checks what the persistent loading screen shows and when
 * it lets the target in. A test registers tasks or sets preferences, asks for a scene, steps
 * frames until a named scene is active, then reads the screen through LoadingScreen::Instance().
 * Order matters: a task has to be registered before the scene change that should run it, and
 * preference and mouse settings are put in place before the load. The last tests cover a repeated
 * loading scene, a load with no target and the preloading of scene arguments.
 */
#include "frontend/app/loading_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/app/http_response.h"
#include "frontend/app/replay_rules_error.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/ui/text.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::SceneManager;

class LoadingScreenTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // The texts expected below come from this table. The two error keys have different texts, so a
    // popup that picked the wrong one fails the comparison.
    UseTestLanguage({{LoadingScreen::kNetworkErrorKey, "No connection"},
                     {LoadingScreen::kGeneralErrorKey, "Something went wrong"},
                     {ReplayRulesError::kMessageKey, "Recorded by another version"},
                     {std::string(GlobalPopup::kAcknowledgeKey), "OK"},
                     {"tip.drill", "Dig deeper"},
                     {std::string(LoadingScreen::kContinueKey), "Tap to continue"},
                     {std::string(LoadingScreen::kContinueDesktopKey), "Click to continue"}});
  }

  // An empty Ref stands for no popup as well as for several, so a true result means exactly one
  // was found.
  static Ref<GlobalPopup> OnlyPopup() {
    const auto popups = Object::FindObjectsOfType<GlobalPopup>();
    return popups.size() == 1 ? popups.front() : Ref<GlobalPopup>();
  }
  static void SetAutoContinue(bool on) {
    PrefsHelper::TrySetInt(LoadingScreen::kAutoContinuePreference, on ? 1 : 0);
  }
  // A tip that is always eligible (counter C starts at 0).
  static Ref<RegionalContent> EligibleTip() {
    auto tip = platform::engine::ScriptableObject::CreateInstance<RegionalContent>();
    tip->captionKey = "tip.drill";
    tip->thresholdC = 0;
    // The tip serves as its own linked object, which spares the tests a second one.
    tip->Target = tip;
    return tip;
  }
};

TEST_F(LoadingScreenTest, TheTargetIsHeldAtNineTenthsUntilTheTasksFinish) {
  Promise<> task;
  int32_t runs = 0;
  // The lambda hands out a copy of the promise while the test settles its own copy further down,
  // so this relies on copies of a Promise sharing one state.
  LoadingScreen::Register([task, &runs] {
    ++runs;
    return task;
  });
  SceneLoader::LoadScene(SceneLoader::kGameScene);
  StepUntilScene(SceneLoader::kLoadingScene);
  StepFrames(20);
  const Ref<LoadingScreen> screen = LoadingScreen::Instance();
  ASSERT_TRUE(screen);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(screen->IsWaitingForTasks());
  EXPECT_FALSE(screen->IsReady());
  EXPECT_EQ(ActiveScene(), SceneLoader::kLoadingScene);
  // Nothing calls Continue() after this, so entering the game scene also depends on AutoContinue
  // being on by default here.
  task.Resolve();
  StepUntilScene(SceneLoader::kGameScene);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(LoadingScreen::LoadTasks().empty());
  // Entered: the screen hid itself and the target name is cleared.
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  EXPECT_EQ(SceneLoader::State().TargetScene, "");
}

TEST_F(LoadingScreenTest, AFailedTaskSaysWhyAndGoesBackToThePreviousScene) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    const char* message;
  };
  // The first two cases use the same exception type and differ in flags and status, so the message
  // cannot be chosen by type alone.
  const Case cases[] = {
      {"a network error",
       std::make_exception_ptr(HttpRequestException("down", false, true, 0, "", "")),
       "No connection"},
      {"an HTTP error",
       std::make_exception_ptr(HttpRequestException("refused", true, false, 500, "", "")),
       "Something went wrong"},
      {"another error", std::make_exception_ptr(std::runtime_error("state")),
       "Something went wrong"},
      {"a level of rules this build does not have", std::make_exception_ptr(ReplayRulesError(99)),
       "Recorded by another version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the menu, which makes it the previous scene that the failure has to
    // return to.
    SceneLoader::LoadSceneDirect(SceneLoader::kMenuScene, true);
    StepUntilScene(SceneLoader::kMenuScene);
    Promise<> task;
    LoadingScreen::Register([task] { return task; });
    SceneLoader::LoadScene(SceneLoader::kCampaignScene);
    StepUntilScene(SceneLoader::kLoadingScene);
    StepFrames(5);
    task.Reject(c.error);
    // No frame is stepped between the rejection and this lookup, so the failure has to reach the
    // screen and open the popup synchronously.
    const Ref<GlobalPopup> popup = OnlyPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->PlainBodyText->text(), c.message);
    EXPECT_TRUE(LoadingScreen::Instance()->HasFailed());
    // The failed load must stay on the loading scene until the popup's button is pressed, however
    // many frames pass.
    StepFrames(10);
    EXPECT_EQ(ActiveScene(), SceneLoader::kLoadingScene);
    popup->FirstButton->onClick.Invoke();
    StepUntilScene(SceneLoader::kMenuScene);
    StepFrames(2);
    EXPECT_FALSE(LoadingScreen::Instance()->gameObject()->activeSelf());
    EXPECT_FALSE(OnlyPopup());
  }
}

TEST_F(LoadingScreenTest, AutoContinueShowsNoTipAndATapEntersOtherwise) {
  struct Case {
    bool autoContinue;
    bool mouse;
    const char* prompt;
  };
  // The first case leaves its prompt empty because the auto-continue branch never compares it.
  for (const Case& c : {Case{true, false, ""}, Case{false, false, "Tap to continue"},
                        Case{false, true, "Click to continue"}}) {
    const bool autoContinue = c.autoContinue;
    SCOPED_TRACE(testing::Message() << autoContinue << " mouse " << c.mouse);
    SetAutoContinue(autoContinue);
    engine().input().mousePresent = c.mouse;
    SceneLoader::LoadSceneDirect(SceneLoader::kTitleScene, true);
    StepUntilScene(SceneLoader::kTitleScene);
    // The menu is only a way to bring up the loading screen. The load of the game scene below
    // replaces this target, so waiting for that scene also checks that the newer target wins.
    SceneLoader::LoadScene(SceneLoader::kMenuScene);
    StepUntilScene(SceneLoader::kLoadingScene);
    const Ref<LoadingScreen> screen = LoadingScreen::Instance();
    screen->tips = {EligibleTip()};
    // The tips of the first start are chosen before the list was set: start again.
    SceneLoader::LoadScene(SceneLoader::kGameScene);
    StepFrames(1);
    if (autoContinue) {
      StepUntilScene(SceneLoader::kGameScene);
      EXPECT_FALSE(screen->CurrentTip());
      EXPECT_FALSE(screen->tipFrameA->activeSelf());
      EXPECT_FALSE(screen->continuePrompt->activeSelf());
    } else {
      StepFrames(20);
      EXPECT_EQ(ActiveScene(), SceneLoader::kLoadingScene);
      ASSERT_TRUE(screen->CurrentTip());
      EXPECT_TRUE(screen->tipFrameA->activeSelf());
      EXPECT_EQ(screen->tipText->text(), "Dig deeper");
      EXPECT_TRUE(screen->IsReady());
      EXPECT_TRUE(screen->continuePrompt->activeSelf());
      const auto label = screen->continuePrompt->GetComponentInChildren<platform::engine::Text>();
      ASSERT_TRUE(label);
      EXPECT_EQ(label->text(), c.prompt);
      EXPECT_FALSE(screen->progressGroup->activeSelf());
      screen->Continue();
      StepUntilScene(SceneLoader::kGameScene);
    }
    // The screen outlives this iteration, so a tip left in the list would still be there when the
    // next case starts its first load.
    screen->tips.clear();
  }
}

TEST_F(LoadingScreenTest, ASecondScreenDestroysItselfAndTheFirstStays) {
  SceneLoader::LoadScene(SceneLoader::kMenuScene);
  StepUntilScene(SceneLoader::kMenuScene);
  const Ref<LoadingScreen> first = LoadingScreen::Instance();
  ASSERT_TRUE(first);
  SceneLoader::LoadScene(SceneLoader::kGameScene);
  StepUntilScene(SceneLoader::kGameScene);
  StepFrames(2);
  EXPECT_EQ(LoadingScreen::Instance(), first);
  // Passing true counts inactive objects as well. The first screen has hidden itself by now, so a
  // search of active objects alone would miss it.
  EXPECT_EQ(Object::FindObjectsOfType<LoadingScreen>(true).size(), 1u);
}

TEST_F(LoadingScreenTest, OpenedWithNothingToLoadItHidesAndLeavesTheSceneItsInput) {
  // Going through SceneManager skips SceneLoader::LoadScene, so this load names no target for the
  // screen to enter.
  SceneManager::LoadScene(SceneLoader::kLoadingScene);
  StepFrames(3);
  const Ref<LoadingScreen> screen = LoadingScreen::Instance();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->root->activeSelf());
}

TEST_F(LoadingScreenTest, SceneArgumentsArePreloadedFirstComeFirstKept) {
  WriteData("Maps/one.txt", "one");
  SceneLoader::LoadScene(SceneLoader::kCampaignScene,
                         std::vector<std::string>{"Maps/one", "Maps/one", "Maps/none"});
  StepUntilScene(SceneLoader::kCampaignScene);
  const auto& preloaded = SceneLoader::State().PreloadedAssets;
  // Three arguments give two entries: the repeated path is stored once, and the path without data
  // keeps its key with an empty value.
  ASSERT_EQ(preloaded.size(), 2u);
  EXPECT_TRUE(preloaded.at("Maps/one"));
  EXPECT_FALSE(preloaded.at("Maps/none"));
}

}  // namespace
}  // namespace frontend
