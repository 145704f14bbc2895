/*
 * Drives the navigation with simulated key presses on a canvas and checks which object ends up
 * selected and which buttons fired. The fixture makes the navigation from its registered prefab,
 * helpers place fields and buttons at given coordinates, and `pressed` collects the names of
 * pressed buttons in order. Each test steps one frame after building its form and before the first
 * key press.
 */
#include "frontend/ui/widgets/form_keyboard_navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::Button;
using platform::engine::CanvasTest;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::InputField;
using platform::engine::KeyCode;
using platform::engine::Ref;
using platform::engine::Text;

class FormKeyboardNavigationTest : public CanvasTest {
 protected:
  FormKeyboardNavigationTest() {
    RegisterWidgetPrefabs();
    Make<FormKeyboardNavigation>(widget_prefabs::kFormKeyboardNavigation);
  }
  Ref<GameObject> Element(const std::string& name, float x, float y) {
    Ref<GameObject> go = prefab_parts::UiObject(name, canvas->gameObject());
    prefab_parts::Place(*go->transform().As<platform::engine::RectTransform>(), {x, y}, {200, 50});
    go->AddComponent<Image>();
    return go;
  }
  Ref<InputField> Field(const std::string& name, float x, float y) {
    Ref<GameObject> go = Element(name, x, y);
    Ref<InputField> field = go->AddComponent<InputField>();
    field->targetGraphic = go->GetComponent<Image>();
    field->textComponent = prefab_parts::Add<Text>(go, "Text");
    return field;
  }
  Ref<Button> MakeButton(const std::string& name, float x, float y) {
    Ref<GameObject> go = Element(name, x, y);
    Ref<Button> button = go->AddComponent<Button>();
    button->targetGraphic = go->GetComponent<Image>();
    // Every press appends the name and a space, so "Next Next " stands for two presses and an
    // empty string for none.
    button->onClick.AddListener([this, name] { pressed += name + " "; });
    return button;
  }
  // A form read as: Name, Code (as high, further right), Next, Extra.
  void MakeForm() {
    // Created out of reading order, so that creation order alone cannot give the expected
    // sequence.
    MakeButton("Next", 100, 300);
    Field("Code", 400, 500);
    Field("Extra", 100, 200);
    Field("Name", 100, 500);
    StepFrames(1);
  }
  std::string Selected() {
    const Ref<GameObject>& go = events->currentSelectedGameObject();
    return go ? go->name() : "none";
  }
  bool Focused(const std::string& name) {
    return GameObject::Find(name)->GetComponent<InputField>()->isFocused();
  }
  std::string pressed;
};

TEST_F(FormKeyboardNavigationTest, TabStepsInReadingOrderAndWrapsBothWays) {
  MakeForm();
  ASSERT_EQ(Selected(), "none");
  std::string seen;
  // Five steps over four elements: the first Tab finds no selection and takes Name, and the fifth
  // wraps from Extra back to Name.
  for (int i = 0; i < 5; ++i) {
    PressKey(KeyCode::Tab);
    seen += Selected() + " ";
  }
  EXPECT_EQ(seen, "Name Code Next Extra Name ");
  // Name is at index 0, so going backwards wraps to Extra at the end; the right Shift then steps
  // back to Next.
  PressKeyWith(KeyCode::LeftShift, KeyCode::Tab);
  EXPECT_EQ(Selected(), "Extra");
  PressKeyWith(KeyCode::RightShift, KeyCode::Tab);
  EXPECT_EQ(Selected(), "Next");
  EXPECT_EQ(pressed, "") << "Tab presses nothing";
}

TEST_F(FormKeyboardNavigationTest, ReturnInATextFieldMovesOnAndPressesAButton) {
  MakeForm();
  PressKey(KeyCode::Return);  // nothing selected: the first element is activated
  EXPECT_EQ(Selected(), "Name");
  EXPECT_TRUE(Focused("Name"));
  PressKey(KeyCode::Return);
  EXPECT_EQ(Selected(), "Code");
  EXPECT_TRUE(Focused("Code"));
  // The element after Code is a button, so this one key both selects and presses it.
  PressKey(KeyCode::KeypadEnter);
  EXPECT_EQ(Selected(), "Next");
  EXPECT_EQ(pressed, "Next ");

  // On a button Return is the button's own: it is pressed once, and the selection stays.
  PressKey(KeyCode::Return);
  EXPECT_EQ(Selected(), "Next");
  EXPECT_EQ(pressed, "Next Next ");

  // The last text field does not wrap.
  PressKey(KeyCode::Tab);
  ASSERT_EQ(Selected(), "Extra");
  // Extra is last and Enter does not wrap, so FindNext gives null and Activate returns without
  // doing anything.
  PressKey(KeyCode::Return);
  EXPECT_EQ(Selected(), "Extra");
  EXPECT_EQ(pressed, "Next Next ");
}

TEST_F(FormKeyboardNavigationTest, ReturnWithNothingSelectedPressesAFirstButton) {
  // At height 500 the button sorts before the field at 100, so SelectFirst hands it to Activate,
  // which selects and submits it.
  MakeButton("Ok", 100, 500);
  Field("Below", 100, 100);
  StepFrames(1);
  PressKey(KeyCode::Return);
  EXPECT_EQ(Selected(), "Ok");
  EXPECT_EQ(pressed, "Ok ");
}

TEST_F(FormKeyboardNavigationTest, ASingleElementNeverMoves) {
  Field("Only", 100, 100);
  StepFrames(1);
  // This Tab works through SelectFirst, as nothing is selected yet. The later keys reach FindNext,
  // which gives null for fewer than two elements whatever the direction.
  PressKey(KeyCode::Tab);
  ASSERT_EQ(Selected(), "Only");
  PressKey(KeyCode::Tab);
  PressKeyWith(KeyCode::LeftShift, KeyCode::Tab);
  PressKey(KeyCode::Return);
  EXPECT_EQ(Selected(), "Only");
}

TEST_F(FormKeyboardNavigationTest, ElementsThatAppearOrGoAwayBetweenPressesCount) {
  MakeForm();
  PressKey(KeyCode::Tab);
  ASSERT_EQ(Selected(), "Name");
  // At x 250 it sorts between Name at 100 and Code at 400 in the same row. With Next inactive,
  // three Tabs from Name give Middle, Code and Extra.
  Field("Middle", 250, 500);  // between Name and Code
  GameObject::Find("Next")->SetActive(false);
  StepFrames(1);
  std::string seen;
  for (int i = 0; i < 3; ++i) {
    PressKey(KeyCode::Tab);
    seen += Selected() + " ";
  }
  EXPECT_EQ(seen, "Middle Code Extra ");
}

}  // namespace
}  // namespace frontend
