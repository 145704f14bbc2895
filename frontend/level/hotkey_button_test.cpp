/*
 * Checks the shortcut's text, the tooltip's key frame and the presses a shortcut causes.
 * MakeButton builds a click-counting button beside a hand-made tooltip, and Release plays a key
 * through the fixture's input, so a press travels through InputBindings, the button's Update and
 * onClick to the counter. The tooltip tests fill the fixture's own action, while the press test
 * borrows one that InputBindings holds.
 */
#include "frontend/level/hotkey_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/core/pointer_util.h"
#include "frontend/level/end_contract_button.h"
#include "frontend/level/input_action.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/palette_colored_graphics.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/tmp_text.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// A button that counts its clicks.
class CountingButton final : public HotkeyButton {
 public:
  ENGINE_COMPONENT(CountingButton);
  int clicks = 0;

 protected:
  void OnClick() override {
    // The base call clears the pointer-consumed flag, which the press test checks along with the
    // count.
    HotkeyButton::OnClick();
    ++clicks;
  }
};

class HotkeyButtonTest : public EngineFixture {
 protected:
  // A button whose tooltip holds a description text and, under a frame object, a key text.
  Ref<CountingButton> MakeButton() {
    Ref<GameObject> go = GameObject::Create("Button");
    // Added before the button, so that the button's OnEnable finds it on the same object and no
    // test has to assign it.
    tooltip = go->AddComponent<PaletteColoredGraphics>();
    keyFrame = GameObject::Create("KeyFrame");
    keyFrame->transform()->SetParent(go->transform());
    keyText = GameObject::Create("Key")->AddComponent<TextMeshProUGUI>();
    keyText->transform()->SetParent(keyFrame->transform());
    // A starting text that differs from the expected ones, so a check of the text passes only if
    // RefreshTooltip wrote it.
    keyText->SetText("prefab");
    tooltip->graphicC = keyText;
    return go->AddComponent<CountingButton>();
  }
  void SetUp() override { bindings = InputBindings::Instance(); }
  void Release(KeyCode key) {
    // The button reacts to the release, so the key needs one frame held down and another let go.
    engine().input().KeyDown(key);
    StepFrames(1);
    engine().input().KeyUp(key);
    StepFrames(1);
  }

  std::shared_ptr<InputAction> action = std::make_shared<InputAction>();
  // Made first, so it polls before the buttons read.
  Ref<InputBindings> bindings;
  Ref<PaletteColoredGraphics> tooltip;
  Ref<GameObject> keyFrame;
  Ref<TMP_Text> keyText;
};

TEST_F(HotkeyButtonTest, TheShortcutTextIsTheFirstKeyCutToThreeCharacters) {
  struct Case {
    const char* name;
    std::vector<InputBinding> bindings;
    std::string text;
  };
  const Case cases[] = {
      {"a digit", {InputBinding::Key(KeyCode::Alpha1)}, "Alp"},
      {"a short name", {InputBinding::Key(KeyCode::A)}, "A"},
      {"mouse first", {InputBinding::Mouse(1), InputBinding::Key(KeyCode::Escape)}, "Esc"},
      {"only the first key",
       {InputBinding::Key(KeyCode::X), InputBinding::Key(KeyCode::Space)},
       "X"},
      {"mouse only", {InputBinding::Mouse(0)}, ""},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputAction a;
    for (const InputBinding& b : c.bindings) a.Add(b);
    EXPECT_EQ(HotkeyButton::ShortcutKeyText(a), c.text);
  }
}

TEST_F(HotkeyButtonTest, AMouseOnlyShortcutShowsNoTextAndHidesItsFrame) {
  const Ref<CountingButton> button = MakeButton();
  action->AddMouseButton(0);
  button->shortcut = action;
  button->RefreshTooltip();
  EXPECT_EQ(keyText->text(), "");
  EXPECT_FALSE(keyFrame->activeSelf());
}

TEST_F(HotkeyButtonTest, AKeyShortcutShowsItsKey) {
  const Ref<CountingButton> button = MakeButton();
  action->AddKey(KeyCode::Alpha1);
  button->shortcut = action;
  button->RefreshTooltip();
  EXPECT_EQ(keyText->text(), "Alp");
  EXPECT_TRUE(keyFrame->activeSelf());

  button->shortcut = nullptr;  // no shortcut: the frame goes
  button->RefreshTooltip();
  EXPECT_FALSE(keyFrame->activeSelf());
}

TEST_F(HotkeyButtonTest, TheShortcutPressesAnInteractableButtonOncePerRelease) {
  const Ref<CountingButton> button = MakeButton();
  button->shortcut = bindings->tool50Action;  // D
  StepFrames(1);
  // Set beforehand, so the check below shows that the click itself cleared it.
  PointerUtil::SetPointerConsumed(true);
  Release(KeyCode::D);
  // Further idle frames would expose a press that repeats after its release.
  StepFrames(3);
  EXPECT_EQ(button->clicks, 1);
  EXPECT_FALSE(PointerUtil::PointerConsumed());

  // Update still runs for this button and interactable() alone blocks the press; in the disabled
  // case below Update does not run.
  button->SetInteractable(false);
  Release(KeyCode::D);
  EXPECT_EQ(button->clicks, 1);

  button->SetInteractable(true);
  button->SetEnabled(false);  // disabled: neither clicks nor its shortcut
  Release(KeyCode::D);
  // OnDisable has removed the listener, so even invoking the event directly leaves the count at 1.
  button->onClick.Invoke();
  EXPECT_EQ(button->clicks, 1);
  button->SetEnabled(true);
  // Enabling adds the listener back once, which takes the count from 1 to 2. A listener left over
  // from the first enable would count this release twice.
  Release(KeyCode::D);
  EXPECT_EQ(button->clicks, 2);
}

TEST_F(HotkeyButtonTest, TheEndContractButtonHasNoShortcut) {
  Ref<GameObject> go = GameObject::Create("EndContract");
  const Ref<EndContractButton> button = go->AddComponent<EndContractButton>();
  // Assigned first, so that the check for null proves the button dropped it within a frame.
  button->shortcut = action;
  StepFrames(1);
  EXPECT_EQ(button->shortcut, nullptr);
  button->onClick.Invoke();  // outside a level: nothing to end, nothing fails
  EXPECT_FALSE(logs().Contains(LogType::Exception, ""));
}

}  // namespace
}  // namespace frontend
