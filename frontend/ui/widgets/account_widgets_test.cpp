// The menus' small behaviours, the layout helpers, the delayed confirm view and the dim toggle.
#include <gtest/gtest.h>

#include "frontend/ui/widgets/layout_helpers.h"
#include "frontend/ui/widgets/menu_behaviours.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class AccountWidgetsTest : public CanvasTest {
 protected:
  // A null parent means the canvas itself. Parenting with false keeps the local values instead of
  // preserving the world position.
  Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name) {
    auto go = GameObject::Create(name);
    go->EnsureRectTransform();
    go->transform()->SetParent((parent ? parent : canvas->gameObject())->transform(), false);
    return go;
  }
};

// Snap is called statically, so this test needs no canvas or engine fixture.
TEST(SnappingSliderSnap, StepsFromTheMinimumHalvesToEvenClampedToTheRange) {
  struct Case {
    float x, expected;
  };
  // With steps of 10 from 0, 15 is 1.5 steps and goes to the even 2, giving 20; 25 is 2.5 steps
  // and also goes to 2. 99 rounds to 100 and is clamped to 50, and -7 rounds to -10 and is clamped
  // to 0.
  const Case cases[] = {{14, 10}, {15, 20}, {25, 20}, {26, 30}, {99, 50}, {-7, 0}};
  for (const Case& c : cases) EXPECT_EQ(SnappingSlider::Snap(c.x, 0, 50, 10), c.expected) << c.x;
  // A step of 0 or less is refused: the value stays.
  EXPECT_EQ(SnappingSlider::Snap(14, 0, 50, 0), 14);
  EXPECT_EQ(SnappingSlider::Snap(14, 0, 50, -5), 14);
}

TEST_F(AccountWidgetsTest, TheSliderTakesTheSnappedValueAndRaisesIt) {
  const Ref<GameObject> go = Child(nullptr, "Slider");
  const Ref<Slider> slider = go->AddComponent<Slider>();
  slider->SetMinValue(0);
  slider->SetMaxValue(100);
  const Ref<SnappingSlider> snapping = go->AddComponent<SnappingSlider>();
  std::vector<float> snapped;
  // The frame after this lets the component start before the slider moves. The list must end up
  // with exactly one 30, so writing the snapped value back to the slider may not raise a second
  // event.
  snapping->onSnapped.AddListener([&snapped](float v) { snapped.push_back(v); });
  StepFrames(1);
  slider->SetValue(26);
  EXPECT_EQ(slider->value(), 30);
  EXPECT_EQ(snapped, std::vector<float>{30});
}

// The image gets its colour before the component starts, as the start both halves that colour and
// keeps it for later. The object therefore begins dimmed, and the first Toggle brings back the
// full values.
TEST_F(AccountWidgetsTest, DimToggleHalvesColourAndAlphaAtStartAndToggleRestoresIt) {
  const Ref<Image> image = Child(nullptr, "Dim")->AddComponent<Image>();
  image->SetColor({0.8f, 0.6f, 0.4f, 1.0f});
  const Ref<DimToggle> dim = image->gameObject()->AddComponent<DimToggle>();
  dim->Graphic = image;
  StepFrames(1);
  const Color half = image->color();
  EXPECT_FLOAT_EQ(half.r, 0.4f);
  EXPECT_FLOAT_EQ(half.g, 0.3f);
  EXPECT_FLOAT_EQ(half.b, 0.2f);
  EXPECT_FLOAT_EQ(half.a, 0.5f);
  dim->Toggle();
  EXPECT_FLOAT_EQ(image->color().r, 0.8f);
  EXPECT_FLOAT_EQ(image->color().a, 1.0f);
}

TEST_F(AccountWidgetsTest, DelayedConfirmIsPressableOnceTheDelayHasPassed) {
  const Ref<GameObject> go = Child(nullptr, "View");
  const Ref<DelayedConfirmView> view = go->AddComponent<DelayedConfirmView>();
  view->confirmButton = Child(go, "Confirm")->AddComponent<Button>();
  view->fillImage = Child(go, "Fill")->AddComponent<Image>();
  StepFrames(1);
  // The lock and the visible fill are checked without stepping a frame, so StartDelay has to apply
  // them itself.
  view->StartDelay();
  EXPECT_FALSE(view->confirmButton->interactable());
  EXPECT_TRUE(view->fillImage->gameObject()->activeSelf());
  // Just before the five seconds: still locked, the fill nearly full.
  StepSeconds(4.9f);
  EXPECT_FALSE(view->confirmButton->interactable());
  EXPECT_GT(view->fillImage->fillAmount(), 0.9f);
  // 4.9 + 0.2 = 5.1 seconds, just past the delay.
  StepSeconds(0.2f);
  EXPECT_TRUE(view->confirmButton->interactable());
  EXPECT_FALSE(view->fillImage->gameObject()->activeSelf());
}

// The width goes from 200 to 400, a factor of 2, and the height follows from 50 to 100, so the
// proportions are kept.
TEST_F(AccountWidgetsTest, FitWidthToParentScalesToTheParentAndLeavesAZeroWidthAlone) {
  const Ref<GameObject> parent = Child(nullptr, "Parent");
  parent->transform().As<RectTransform>()->SetSizeDelta({400, 100});
  const Ref<GameObject> child = Child(parent, "Child");
  const Ref<RectTransform> rect = child->transform().As<RectTransform>();
  rect->SetSizeDelta({200, 50});
  child->AddComponent<FitWidthToParent>();
  StepFrames(2);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 400);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 100);
  // Fitting to a width of 0 would shrink the child to nothing, and no factor could scale it up
  // again; it must keep its last size.
  parent->transform().As<RectTransform>()->SetSizeDelta({0, 100});
  StepFrames(2);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 400);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 100);
}

TEST_F(AccountWidgetsTest, ChildNumberingNamesChildrenByTheirIndex) {
  const Ref<GameObject> parent = Child(nullptr, "List");
  for (const char* name : {"a", "b", "c"})
    Child(Child(parent, name), "Label")->AddComponent<Text>();
  // Called directly, with no frame stepped, so the numbering is done when the call returns.
  // Numbers start at 0 and go both to the child's name and to the text found beneath it.
  parent->AddComponent<ChildNumbering>()->NumberChildren();
  for (int32_t i = 0; i < 3; ++i) {
    const Ref<GameObject> child = parent->transform()->GetChild(i)->gameObject();
    EXPECT_EQ(child->name(), std::to_string(i));
    EXPECT_EQ(child->GetComponentInChildren<Text>(true)->text(), std::to_string(i));
  }
}

// The alpha curve ends at 0.8 while the scale curve runs to 1, which shows that the duration comes
// from the alpha curve's last key.
TEST_F(AccountWidgetsTest, FadingSpinEffectDestroysItsObjectOnceItsAlphaCurveHasRunOut) {
  const Ref<GameObject> go = Child(nullptr, "Spark");
  const Ref<FadingSpinEffect> effect = go->AddComponent<FadingSpinEffect>();
  effect->alphaCurve = AnimationCurve(std::vector<Keyframe>{Keyframe(0, 1), Keyframe(0.8f, 0)});
  effect->scaleCurve = AnimationCurve::Constant(0, 1, 1);
  StepFrames(1);
  EXPECT_FLOAT_EQ(effect->duration, 0.8f);
  StepSeconds(0.7f);
  EXPECT_TRUE(go);
  StepSeconds(0.2f);
  // The variable still holds its reference, but a Ref to a destroyed object tests false.
  EXPECT_FALSE(go);
}

}  // namespace
}  // namespace frontend
