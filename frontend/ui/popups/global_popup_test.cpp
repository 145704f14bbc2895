/*
 * Drives real popups through simulated taps and typing, and checks the layout, the order of
 * callbacks, stacking, scene changes and the failure without a prefab. SetUp registers the prefabs
 * that Show loads and makes the event system that the taps need. Callbacks write into calls, so
 * one comparison covers which ran, in what order and with what text. A Ref to a popup turns false
 * once the popup is destroyed, which is how the tests see that it closed.
 */
#include "frontend/ui/popups/global_popup.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasFixture;
using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::SceneManager;

class GlobalPopupTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    CanvasFixture::MakeEventSystem();
    // Only the acknowledgement key is given a text, so an "OK" on a button shows that ShowMessage
    // looked the key up.
    UseTestLanguage({{std::string(GlobalPopup::kAcknowledgeKey), "OK"}});
  }

  // Every callback set, each writing "<name>:<input text>" into calls.
  GlobalPopupArgs AllCallbacks() {
    GlobalPopupArgs args;
    args.Title = "Rename";
    args.Message = "Your new name?";
    args.ShowFirstButton = args.ShowSecondButton = args.ShowThirdButton = args.ShowInput = true;
    args.OnFirst = [this](const std::string& t) { calls.push_back("first:" + t); };
    args.OnSecond = [this](const std::string& t) { calls.push_back("second:" + t); };
    args.OnAnyButton = [this](const std::string& t) { calls.push_back("any:" + t); };
    return args;
  }

  // Taps the input field, types the text and taps the button.
  void TypeAndPress(const Ref<GlobalPopup>& popup, const std::string& text,
                    const Ref<platform::engine::Button>& button) {
    // The field needs the focus before it takes typed text, and the text must be in it before the
    // button is tapped, because the callbacks read the field at that moment.
    Tap(CanvasFixture::ScreenCenter(popup->InputField));
    engine().input().TypeText(text);
    StepFrames(1);
    Tap(CanvasFixture::ScreenCenter(button));
  }

  std::vector<std::string> calls;
};

TEST_F(GlobalPopupTest, AnEmptyTitleSelectsTheLayoutWithoutTitleABlankOneDoesNot) {
  struct Case {
    std::string title;
    bool plain;
  };
  // The single space separates an empty title from one that merely looks empty.
  for (const Case& c : {Case{"", true}, Case{" ", false}, Case{"Saved", false}}) {
    GlobalPopupArgs args;
    args.Title = c.title;
    args.Message = "All is well";
    Ref<GlobalPopup> popup = GlobalPopup::Show(args).popUp;
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->PlainBodyText->gameObject()->activeSelf(), c.plain) << "'" << c.title << "'";
    EXPECT_EQ(popup->BodyText->gameObject()->activeSelf(), !c.plain);
    const auto& shown = c.plain ? popup->PlainBodyText : popup->BodyText;
    EXPECT_EQ(shown->text(), "All is well");
    if (!c.plain) {
      EXPECT_EQ(popup->TitleText->text(), c.title);
    }
    // The flags hide what is not asked for.
    EXPECT_FALSE(popup->FirstButton->gameObject()->activeSelf());
    EXPECT_FALSE(popup->ThirdButtonGroup->activeSelf());
    EXPECT_FALSE(popup->InputField->gameObject()->activeSelf());
    // Each round removes its popup, so that the next case does not stack on top of it.
    popup->Close();
  }
}

TEST_F(GlobalPopupTest, EachButtonRunsItsCallbacksWithTheInputTextAfterItsCloseListener) {
  struct Case {
    const char* name;
    bool keepOpenOnFirst;
    int button;  // 1 to 3
    std::vector<std::string> calls;
    bool closes;
  };
  // KeepOpenOnFirst is set for the second and third buttons as well, to show that it changes
  // nothing for them. Where the first button stays open, "any" is missing too, since OnAnyButton
  // goes with closing.
  const std::vector<Case> cases = {
      {"first closes", false, 1, {"first:Ada", "any:Ada"}, true},
      {"first kept open", true, 1, {"first:Ada"}, false},
      {"second", true, 2, {"second:Ada", "any:Ada"}, true},
      {"third", true, 3, {"any:Ada"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    GlobalPopupArgs args = AllCallbacks();
    args.KeepOpenOnFirst = c.keepOpenOnFirst;
    Ref<GlobalPopup> popup = GlobalPopup::Show(args).popUp;
    const Ref<platform::engine::Button> buttons[] = {popup->FirstButton, popup->SecondButton,
                                                     popup->ThirdButton};
    // The cases count buttons from 1, the array from 0.
    TypeAndPress(popup, "Ada", buttons[c.button - 1]);
    EXPECT_EQ(calls, c.calls);
    // Kept open: the prefab's own close listener on the first button went with the clearing.
    EXPECT_EQ(static_cast<bool>(popup), !c.closes);
    if (popup) popup->Close();
    // Close takes effect at the end of a frame, so one is stepped before the next case shows its
    // popup.
    StepFrames(1);
  }
}

TEST_F(GlobalPopupTest, HiddenPartsKeepTheirWiringAndTheHiddenInputStillGivesItsText) {
  GlobalPopupArgs args = AllCallbacks();
  args.ShowSecondButton = false;
  args.ShowInput = false;
  Ref<GlobalPopup> popup = GlobalPopup::Show(args).popUp;
  // The hidden field cannot be tapped or typed into, so the text is set directly.
  popup->InputField->SetText("kept");
  // A hidden button cannot be tapped; what a press would do is still wired to it.
  EXPECT_EQ(popup->SecondButton->onClick.listenerCount(), 3);  // close, OnSecond, OnAnyButton
  Tap(CanvasFixture::ScreenCenter(popup->FirstButton));
  // The field's object is inactive, yet its text still reaches both callbacks.
  EXPECT_EQ(calls, (std::vector<std::string>{"first:kept", "any:kept"}));
  EXPECT_FALSE(popup);
}

// The shown buttons share their row evenly about the window's middle, a lone one in it: a
// message's OK stood at the left with the row's other two places empty.
TEST_F(GlobalPopupTest, TheShownButtonsStandEvenlyAboutTheWindowsMiddle) {
  struct Case {
    const char* what;
    bool first, second, third;
    std::vector<float> offsets;  // of the shown buttons from the window's middle, left to right
  };
  // The offsets follow from a step of 310 about the middle: two buttons stand half a step to
  // either side, three stand at a full step and at 0.
  const Case cases[] = {{"first alone", true, false, false, {0.0f}},
                        {"second alone", false, true, false, {0.0f}},
                        {"first and second", true, true, false, {-155.0f, 155.0f}},
                        {"second and third", false, true, true, {-155.0f, 155.0f}},
                        {"all three", true, true, true, {-310.0f, 0.0f, 310.0f}}};
  for (const Case& c : cases) {
    GlobalPopupArgs args;
    args.Message = "m";
    args.ShowFirstButton = c.first;
    args.ShowSecondButton = c.second;
    args.ShowThirdButton = c.third;
    const Ref<GlobalPopup> popup = GlobalPopup::Show(args).popUp;
    ASSERT_TRUE(popup);
    StepFrames(1);
    const Ref<platform::engine::Transform> window = popup->transform()->Find("Window");
    ASSERT_TRUE(window);
    // Measured from the window's own middle, so the result does not depend on where the window
    // lies on the screen.
    const float middle = CanvasFixture::ScreenCenter(window).x;
    std::vector<float> offsets;
    for (const auto& [shown, button] :
         {std::pair{c.first, popup->FirstButton}, std::pair{c.second, popup->SecondButton},
          std::pair{c.third, popup->ThirdButton}}) {
      // Walks the buttons in row order, so the offsets come out from left to right like the
      // expected ones. Hidden buttons are left out, because Fill does not place them.
      if (shown) offsets.push_back(CanvasFixture::ScreenCenter(button).x - middle);
    }
    ASSERT_EQ(offsets.size(), c.offsets.size());
    // The canvas scales the reference layout to the test's screen: compare the spacing's shape.
    const float scale = offsets.size() > 1 ? (offsets.back() - offsets.front()) /
                                                 (c.offsets.back() - c.offsets.front())
                                           : 1.0f;
    // The scale is taken from the outer two buttons, so the loop does not check the size of the
    // step. It checks that the row is centred and that the middle button of three stands at 0. A
    // lone button is compared with 0, where the scale has no effect.
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      EXPECT_NEAR(offsets[i], c.offsets[i] * scale, 1.0f) << "button " << i << " of " << c.what;
    }
    popup->Close();
    StepFrames(1);
  }
}

TEST_F(GlobalPopupTest, ShowMessageStacksAndThePressClosesOnlyTheUpperPopup) {
  Ref<GlobalPopup> lower = GlobalPopup::ShowMessage("first").popUp;
  Ref<GlobalPopup> upper = GlobalPopup::ShowMessage("second").popUp;
  EXPECT_EQ(upper->PlainBodyText->text(), "second");
  // The plain layout switches BodyText off, which is enough to make the condition false.
  EXPECT_FALSE(upper->TitleText->gameObject()->activeInHierarchy() &&
               upper->BodyText->gameObject()->activeSelf());
  EXPECT_EQ(upper->FirstButtonLabel->text(), "OK");
  EXPECT_FALSE(upper->SecondButton->gameObject()->activeSelf());

  // Both popups have a lone button in the same place, so only the order of their canvases decides
  // which one gets the tap.
  Tap(CanvasFixture::ScreenCenter(upper->FirstButton));
  EXPECT_FALSE(upper);
  ASSERT_TRUE(lower);
  // The same spot now reaches the lower popup, which the first tap must have left open.
  Tap(CanvasFixture::ScreenCenter(lower->FirstButton));
  EXPECT_FALSE(lower);
}

TEST_F(GlobalPopupTest, APopupSurvivesASceneLoadAndItsCloseControlDestroysIt) {
  SceneManager::RegisterScene("Menu", [](platform::engine::Scene&) {
    CanvasFixture::MakeEventSystem();  // the first scene's goes with it
  });
  Ref<GlobalPopup> popup = GlobalPopup::ShowMessage("Loading the menu").popUp;
  // The popup was made in the scene being replaced and remains only because Show marked it to
  // survive loads.
  SceneManager::LoadScene("Menu");
  StepFrames(2);
  ASSERT_TRUE(popup);
  // The popup has no field for its close control, so it is found by its path in the prefab.
  Ref<GameObject> close = popup->transform()->Find("Window/Close")->gameObject();
  Tap(CanvasFixture::ScreenCenter(close->transform()));
  EXPECT_FALSE(popup);
}

TEST_F(GlobalPopupTest, AMissingPrefabIsAProgrammingError) {
  RestartEngine();  // a registry without the popup's prefab
  // Default arguments are enough here: the prefab is loaded before any of them is read, and Show
  // throws before it creates an object.
  EXPECT_THROW(GlobalPopup::Show(GlobalPopupArgs{}), std::logic_error);
}

}  // namespace
}  // namespace frontend
