/*
 * Drives each behaviour on a test canvas and checks what it leaves on the engine's objects.
 * Behaviours that prepare themselves in Start are given a frame first, while the relay and the
 * text switch are called directly. The tint and text tests run through tables of cases that share
 * one object, so their order and the reset between them matter.
 */
#include "frontend/ui/widgets/small_behaviours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/image.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class SmallBehavioursTest : public CanvasTest {};

TEST_F(SmallBehavioursTest, TheDecorationBobsAboutItsStartOverItsPeriod) {
  Ref<GameObject> go = GameObject::Create("Cloud");
  go->transform()->SetLocalPosition(Vector3(4.0f, 10.0f, 1.0f));
  Ref<BobbingDecoration> bob = go->AddComponent<BobbingDecoration>();
  bob->Amplitude = 2.0f;
  bob->Period = 4.0f;
  // This frame runs Start, which must record the position set above before any bobbing is
  // measured.
  StepFrames(1);
  EXPECT_EQ(bob->StartPosition, Vector3(4.0f, 10.0f, 1.0f));
  for (int i = 0; i < 8; ++i) {
    StepFrames(1);
    // Recomputes the sine from the same clock Update reads, so the check holds whatever time the
    // test began at.
    const float expected = 10.0f + 2.0f * std::sin(Time::time() * 2.0f * 3.14159265f / 4.0f);
    EXPECT_NEAR(go->transform()->localPosition().y, expected, 1e-4f);
    EXPECT_EQ(go->transform()->localPosition().x, 4.0f);
  }
  // A period of 0 leaves it where it stands.
  bob->Period = 0.0f;
  // The object may be anywhere in its swing here; a zero period must freeze it there, not send it
  // back to the start.
  const Vector3 at = go->transform()->localPosition();
  StepFrames(3);
  EXPECT_EQ(go->transform()->localPosition(), at);
}

TEST_F(SmallBehavioursTest, TheTintFollowsThePointerStatesOfTheSelectable) {
  Ref<Image> box = CanvasFixture::AddBox(canvas, "Key", Rect(100, 100, 200, 80));
  Ref<Button> button = box->gameObject()->AddComponent<Button>();
  button->colors.normalColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
  button->colors.highlightedColor = Color(0.4f, 0.5f, 0.6f, 1.0f);
  button->colors.pressedColor = Color(0.7f, 0.8f, 0.9f, 1.0f);
  Ref<PointerStateTint> tint = box->gameObject()->AddComponent<PointerStateTint>();
  StepFrames(1);
  // Nobody assigned TintTarget, so a match shows that Start found the box's own image.
  ASSERT_EQ(tint->TintTarget, Ref<Graphic>(box));
  PointerEventData e(events);
  struct Case {
    void (PointerStateTint::*handler)(PointerEventData&);
    Color expected;
  };
  // Neighbouring cases expect different colours, so a handler that did nothing would leave the
  // previous colour and fail.
  for (const Case& c : {Case{&PointerStateTint::OnPointerDown, button->colors.pressedColor},
                        Case{&PointerStateTint::OnPointerUp, button->colors.highlightedColor},
                        Case{&PointerStateTint::OnPointerExit, button->colors.normalColor},
                        Case{&PointerStateTint::OnPointerEnter, button->colors.highlightedColor}}) {
    ((*tint).*c.handler)(e);
    EXPECT_EQ(box->color(), c.expected);
  }
}

TEST_F(SmallBehavioursTest, TheRelayPressesItsTarget) {
  Ref<Button> target = GameObject::Create("Play")->AddComponent<Button>();
  int clicks = 0;
  target->onClick.AddListener([&] { ++clicks; });
  Ref<ButtonClickRelay> relay = GameObject::Create("Relay")->AddComponent<ButtonClickRelay>();
  relay->Click();
  EXPECT_EQ(clicks, 0) << "without a target nothing";
  relay->Target = target;
  relay->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(SmallBehavioursTest, ABlankInputSendsTheTextToThePlaceholder) {
  Ref<TextOrPlaceholder> view = GameObject::Create("Field")->AddComponent<TextOrPlaceholder>();
  view->Text = GameObject::Create("Text")->AddComponent<TextMeshProUGUI>();
  view->Input = GameObject::Create("Input")->AddComponent<TextMeshProUGUI>();
  view->Placeholder = GameObject::Create("Placeholder")->AddComponent<TextMeshProUGUI>();
  struct Case {
    std::string input;
    bool toPlaceholder;
  };
  // Empty and all-blank inputs choose the placeholder; one visible character, even between spaces,
  // chooses Text.
  for (const Case& c :
       {Case{"", true}, Case{" \t\n", true}, Case{"Lena", false}, Case{" x ", false}}) {
    SCOPED_TRACE(c.input);
    view->Input->SetText(c.input);
    view->Refresh("01 03 04");
    const Ref<TMP_Text>& written = c.toPlaceholder ? view->Placeholder : view->Text;
    const Ref<TMP_Text>& other = c.toPlaceholder ? view->Text : view->Placeholder;
    EXPECT_EQ(written->text(), "01 03 04");
    EXPECT_TRUE(written->gameObject()->activeSelf());
    EXPECT_FALSE(other->gameObject()->activeSelf());
    // Clears the label just written, so a later case can't pass on text left over from this one.
    written->SetText("");
  }
}

}  // namespace
}  // namespace frontend
