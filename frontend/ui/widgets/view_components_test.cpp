// The small components of the views: the label dictionary, the platform switch, the random idle
// animation and the curved text.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frontend/ui/widgets/curved_text.h"
#include "frontend/ui/widgets/platform_object_switch.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/random_animation_player.h"
#include "frontend/ui/widgets/text_string_dictionary.h"
#include "platform/engine/core/animation_curve.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::AnimationCurve;
using platform::engine::Animator;
using platform::engine::CanvasTest;
using platform::engine::GameObject;
using platform::engine::Keyframe;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::TextMeshProUGUI;
using platform::engine::UIVertex;

using ViewComponentsTest = CanvasTest;

TEST_F(ViewComponentsTest, ALabelIsOneKeyOfTheDictionaryAliveOrGone) {
  const Ref<Text> a = prefab_parts::UiObject("A")->AddComponent<Text>();
  const Ref<Text> b = prefab_parts::UiObject("B")->AddComponent<Text>();
  TextStringDictionary labels;
  labels[a] = "upgrade";
  labels[b] = "scanner";
  // A new handle built from the raw pointer must find the entry made through a, so the key depends
  // on the label referred to and not on the handle object.
  labels[Ref<Text>(a.get())] = "licence";
  EXPECT_EQ(labels.size(), 2u) << "a second handle of a label is the same key";
  EXPECT_EQ(labels.at(a), "licence");
  platform::engine::Object::Destroy(
      platform::engine::Ref<platform::engine::Object>(a->gameObject()));
  StepFrames(1);
  // The handle now tests false like a null one. The lookups that follow show that the key doesn't
  // depend on whether its label is alive; otherwise the entry would be lost, or labels that have
  // gone would run together.
  EXPECT_FALSE(a);
  EXPECT_EQ(labels.count(a), 1u) << "a label that has gone is still its own key";
  EXPECT_EQ(labels.count(b), 1u) << "and not the key of another";
  EXPECT_EQ(labels.at(b), "scanner");
}

TEST_F(ViewComponentsTest, ThePlatformSwitchShowsTheMobileObjectsOnThisPlatform) {
  const Ref<GameObject> keys = GameObject::Create("KeyHint");
  const Ref<GameObject> taps = GameObject::Create("TapHint");
  // Starts hidden, so that finding it active after the first frame proves that the switch turned
  // it on.
  taps->SetActive(false);
  const Ref<PlatformObjectSwitch> platformSwitch =
      GameObject::Create("Hints")->AddComponent<PlatformObjectSwitch>();
  // The null stands for an empty slot in the list; the switch has to pass over it and still handle
  // the rest.
  platformSwitch->desktopObjects = {keys, nullptr};
  platformSwitch->mobileObjects = {taps};
  StepFrames(1);
  EXPECT_FALSE(keys->activeSelf());
  EXPECT_TRUE(taps->activeSelf());
  // Applying the desktop choice by hand reverses both lists, which shows that each call sets both
  // sides and doesn't just hide one.
  platformSwitch->Apply(false);
  EXPECT_TRUE(keys->activeSelf());
  EXPECT_FALSE(taps->activeSelf());
}

TEST_F(ViewComponentsTest, TheIdlePlayerPlaysOneOfItsThreeStatesAfterItsDelay) {
  // A fixed seed makes the delays and the choice of states the same on each run, so the check for
  // three states below can't fail by chance.
  platform::engine::Random::InitState(5);
  const Ref<GameObject> go = GameObject::Create("Walker");
  const Ref<Animator> animator = go->AddComponent<Animator>();
  const Ref<RandomAnimationPlayer> idle = go->AddComponent<RandomAnimationPlayer>();
  idle->animator = animator;
  idle->shortestDelay = 1.0f;
  idle->longestDelay = 2.0f;
  StepSeconds(0.95);
  EXPECT_EQ(animator->playCount(), 0) << "not before the shortest delay";
  // 0.95 + 1.1 = 2.05 seconds in total, just past the longest delay, so the animation is due
  // whatever delay was drawn.
  StepSeconds(1.1);
  EXPECT_EQ(animator->playCount(), 1) << "by the longest delay, and only one";
  StepSeconds(5.0);
  EXPECT_EQ(animator->playCount(), 1) << "each start plays one animation";
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    idle->Play();
    // Longer than the longest delay, so the animation asked for by this Play has started before
    // the next call, and no request is overtaken by another.
    StepSeconds(2.05);
    for (const char* state : RandomAnimationPlayer::kStates) {
      if (animator->GetCurrentAnimatorStateInfo(0).IsName(state)) seen.insert(state);
    }
  }
  // One from the start of the component and 60 from the loop.
  EXPECT_EQ(animator->playCount(), 61);
  EXPECT_EQ(seen.size(), 3u) << "each of the three states comes up";
}

class CurvedTextTest : public CanvasTest {
 protected:
  Ref<TextMeshProUGUI> Label(const std::string& text) {
    const Ref<GameObject> go = prefab_parts::UiObject("Title");
    go->transform()->SetParent(canvas->transform(), false);
    go->GetComponent<platform::engine::RectTransform>()->SetSizeDelta({600.0f, 80.0f});
    const Ref<TextMeshProUGUI> label = go->AddComponent<TextMeshProUGUI>();
    // Wrapping would break a title into several lines; the tests below measure places along a
    // single one.
    label->SetEnableWordWrapping(false);
    label->SetText(text);
    return label;
  }
  // Returns a copy, so that the flat layout taken before the curve is added stays as it was once
  // the label's mesh is bent.
  static std::vector<UIVertex> Vertices(const Ref<TextMeshProUGUI>& label) {
    return label->canvasRenderer()->vertices();
  }
};

TEST_F(CurvedTextTest, ACurveOfOneHeightLiftsEveryCharacterAndTurnsNone) {
  const Ref<TextMeshProUGUI> label = Label("AB C");
  StepFrames(1);
  const std::vector<UIVertex> flat = Vertices(label);
  ASSERT_EQ(flat.size(), 12u) << "three characters; the space lays out no quad";
  const Ref<CurvedText> curve = label->gameObject()->AddComponent<CurvedText>();
  // A constant curve has no slope, so nothing should turn: each vertex keeps its x and rises by 1
  // * 15 units.
  curve->vertexCurve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  curve->curveScale = 15.0f;
  StepFrames(2);
  const std::vector<UIVertex> lifted = Vertices(label);
  ASSERT_EQ(lifted.size(), flat.size());
  for (std::size_t i = 0; i < flat.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(lifted[i].position.x, flat[i].position.x, 1e-3f);
    EXPECT_NEAR(lifted[i].position.y, flat[i].position.y + 15.0f, 1e-3f);
  }
}

// The default wave: 0 at the edges and the middle, 2 at a quarter and three quarters; a character
// on a rising slope turns up (anticlockwise), on a falling one down.
TEST_F(CurvedTextTest, TheDefaultWaveLiftsAndTurnsEachCharacterByItsPlace) {
  const Ref<TextMeshProUGUI> label = Label("WWWWWWWW");
  StepFrames(1);
  const std::vector<UIVertex> flat = Vertices(label);
  const Ref<CurvedText> curve = label->gameObject()->AddComponent<CurvedText>();
  curve->curveScale = 10.0f;
  StepFrames(2);
  const std::vector<UIVertex> bent = Vertices(label);
  ASSERT_EQ(bent.size(), flat.size());
  // The span runs over the vertices of the whole text, since a character's place on the curve is
  // its share of the text's width, from 0 at the left edge to 1 at the right.
  float minX = flat.front().position.x, maxX = flat.front().position.x;
  for (const UIVertex& v : flat) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
  }
  // Four vertices make one character. 0 and 3 are the ends of its bottom edge, left and right; 0
  // and 2 are opposite corners, so the mean of their x is the character's middle.
  for (std::size_t q = 0; q < flat.size() / 4; ++q) {
    SCOPED_TRACE(q);
    const UIVertex* f = &flat[q * 4];
    const UIVertex* b = &bent[q * 4];
    const float midX = (f[0].position.x + f[2].position.x) / 2.0f;
    const float place = (midX - minX) / (maxX - minX);
    // At a place of 0.25 the wave is 2, which gives a lift of 20 at this scale.
    const float lift = curve->vertexCurve.Evaluate(place) * 10.0f;
    // The bottom centre rises by the curve's value.
    EXPECT_NEAR((b[0].position.y + b[3].position.y) / 2.0f - f[0].position.y, lift, 1e-2f);
    // The bottom edge leans with the slope: up where the wave rises, down where it falls.
    const float lean = b[3].position.y - b[0].position.y;
    // A small step forward along the curve stands in for its slope. Near a crest or a trough the
    // difference falls between the two thresholds, and the lean isn't checked there, as its sign
    // could go either way.
    const float slope =
        curve->vertexCurve.Evaluate(place + 0.01f) - curve->vertexCurve.Evaluate(place);
    if (slope > 1e-3f) {
      EXPECT_GT(lean, 0.0f);
    } else if (slope < -1e-3f) {
      EXPECT_LT(lean, 0.0f);
    }
  }
}

TEST_F(CurvedTextTest, AnEmptyTextOnlyWaitsAndAChangedCurveShowsWithinItsRefreshTime) {
  const Ref<TextMeshProUGUI> label = Label("");
  const Ref<CurvedText> curve = label->gameObject()->AddComponent<CurvedText>();
  // With no characters there is nothing to bend, yet the first pass is counted; the count then has
  // to stand still while text and curve stay the same.
  StepFrames(5);
  EXPECT_TRUE(Vertices(label).empty());
  EXPECT_EQ(curve->refreshCount(), 1) << "the first bend, then waiting";
  StepSeconds(0.5);
  EXPECT_EQ(curve->refreshCount(), 1) << "nothing changed: no new bend";
  // Text and scale change together and are expected to cost one new bend between them, within
  // three frames.
  label->SetText("A");
  curve->curveScale = 4.0f;
  StepFrames(3);
  EXPECT_EQ(curve->refreshCount(), 2);
  // The default wave has five keys, and the one at index 1 is the first crest, with a value of 2.
  const AnimationCurve copy = curve->vertexCurve;
  ASSERT_EQ(copy.length(), 5);
  EXPECT_EQ(copy.keys()[1].value, 2.0f);
  EXPECT_EQ(copy.postWrapMode, platform::engine::WrapMode::ClampForever);
}

}  // namespace
}  // namespace frontend
