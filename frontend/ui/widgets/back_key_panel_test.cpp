/*
 * Builds panels from bare game objects, presses Escape and checks which of them are still active.
 * The order in which MakePanel is called matters, because enabling a panel puts it at the end of
 * the shared list. Panels close either through a button whose listener deactivates them or,
 * without a button, by being deactivated directly.
 */
#include "frontend/ui/widgets/back_key_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/ui/button.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::KeyCode;
using platform::engine::Ref;

class BackKeyPanelTest : public platform::engine::EngineFixture {
 protected:
  static Ref<BackKeyPanel> MakePanel(std::string name, const Ref<GameObject>& parent = nullptr) {
    const Ref<GameObject> go = GameObject::Create(std::move(name));
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go->AddComponent<BackKeyPanel>();
  }
  // A close button under the panel that hides it when clicked.
  static Ref<platform::engine::Button> AddCloseButton(const Ref<BackKeyPanel>& panel) {
    const Ref<GameObject> go = GameObject::Create("Close");
    go->transform()->SetParent(panel->transform(), false);
    const auto button = go->AddComponent<platform::engine::Button>();
    const Ref<GameObject> target = panel->gameObject();
    // The listener deactivates the panel itself, so a closed panel shows up as inactive whichever
    // way it was closed.
    button->onClick.AddListener([target] { target->SetActive(false); });
    panel->closeButton = button;
    return button;
  }
};

TEST_F(BackKeyPanelTest, EachEscapeClosesTheLastOpenedPanelOnly) {
  const auto first = MakePanel("First");
  const auto second = MakePanel("Second");
  AddCloseButton(second);  // one through its button, one by being switched off
  StepFrames(1);
  ASSERT_EQ(BackKeyPanel::OpenPanels().size(), 2u);
  // Closing the second panel leaves the first one last in the list during the same frame; it must
  // still wait for the next press.
  PressKey(KeyCode::Escape);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_FALSE(second->gameObject()->activeSelf());
  EXPECT_TRUE(BackKeyPanel::IsAnyOpen());
  PressKey(KeyCode::Escape);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_FALSE(BackKeyPanel::IsAnyOpen());
}

TEST_F(BackKeyPanelTest, AnOpenInnerPanelBlocksItsParent) {
  const auto inner = MakePanel("Inner");
  const auto outer = MakePanel("Outer");
  inner->transform()->SetParent(outer->transform(), false);
  // The outer one was enabled last, yet its open inner panel keeps it open.
  StepFrames(1);
  // Nothing closes: the outer panel is last but finds its inner one active, and the inner panel is
  // not last in the list.
  PressKey(KeyCode::Escape);
  EXPECT_TRUE(outer->gameObject()->activeSelf());
  EXPECT_TRUE(inner->gameObject()->activeSelf());
  inner->gameObject()->SetActive(false);
  PressKey(KeyCode::Escape);
  EXPECT_FALSE(outer->gameObject()->activeSelf());
}

TEST_F(BackKeyPanelTest, AHiddenCloseButtonIsPressedOnlyWithTheFlag) {
  for (const bool evenWhenInactive : {false, true}) {
    SCOPED_TRACE(evenWhenInactive);
    // A fresh engine for each case, so that the panel left open by the first one is not in the
    // list of the second.
    RestartEngine();
    const auto panel = MakePanel("Panel");
    const auto close = AddCloseButton(panel);
    close->gameObject()->SetActive(false);
    panel->closeEvenWhenInactive = evenWhenInactive;
    StepFrames(1);
    PressKey(KeyCode::Escape);
    // Without the flag the press is ignored and the panel stays active; with it the hidden
    // button's listener runs.
    EXPECT_EQ(panel->gameObject()->activeSelf(), !evenWhenInactive);
  }
}

}  // namespace
}  // namespace frontend
