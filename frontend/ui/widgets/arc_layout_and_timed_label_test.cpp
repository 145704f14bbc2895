// The arc layout and the timed label.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/ui/widgets/arc_layout_group.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/test_language.h"
#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::AudioClip;
using platform::engine::AudioSource;
using platform::engine::CanvasTest;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::TMP_Text;
using platform::engine::Vector2;
using platform::engine::Vector3;

class ArcLayoutGroupTest : public CanvasTest {
 protected:
  Ref<ArcLayoutGroup> Ring(int32_t count) {
    Ref<GameObject> root = prefab_parts::UiObject("Ring");
    root->transform()->SetParent(canvas->transform(), false);
    for (int32_t i = 0; i < count; ++i) {
      Ref<GameObject> seat = prefab_parts::UiObject("Seat", root);
      RectTransform& rt = *seat->GetComponent<RectTransform>();
      // Anchors and pivot start off-centre, so that the first test can tell that the group centres
      // them.
      rt.SetAnchorMin({0, 0});
      rt.SetAnchorMax({1, 1});
      rt.SetPivot({0, 1});
    }
    // Enabling the group arranges it with its default radius of 0. The fields set below take
    // effect at the next Arrange, which is why the tests call it themselves.
    auto ring = root->AddComponent<ArcLayoutGroup>();
    ring->Radius = 100;
    ring->StartAngle = 90;
    ring->MinAngle = 0;
    ring->MaxAngle = 360;
    return ring;
  }
  static Vector3 At(const Ref<ArcLayoutGroup>& ring, int32_t i) {
    return ring->transform()->GetChild(i)->localPosition();
  }
  static void ExpectNear(Vector3 actual, Vector3 expected) {
    // The tolerance covers expected values rounded to one decimal, such as 86.6 for 86.6025.
    EXPECT_NEAR(actual.x, expected.x, 0.05f);
    EXPECT_NEAR(actual.y, expected.y, 0.05f);
    EXPECT_NEAR(actual.z, expected.z, 0.05f);
  }
};

// The step is 360 / 3 = 120 degrees, so the seats stand at 90, 210 and 330 degrees. For the second
// one, 100 x cos 210 = -86.6 and 100 x sin 210 = -50.
TEST_F(ArcLayoutGroupTest, ThreeChildrenSpreadRoundTheCircleFromTheStartAngle) {
  Ref<ArcLayoutGroup> ring = Ring(3);
  ring->Arrange();
  ExpectNear(At(ring, 0), {0, 100, 0});
  ExpectNear(At(ring, 1), {-86.6f, -50, 0});
  ExpectNear(At(ring, 2), {86.6f, -50, 0});
  const RectTransform& first = *ring->transform()->GetChild(0).As<RectTransform>();
  EXPECT_EQ(first.pivot(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(first.anchorMin(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(first.anchorMax(), Vector2(0.5f, 0.5f));
}

// Two seats count, so the step is 360 / 2 = 180 degrees and the last child lands at 270 degrees,
// which is (0, -100). Counting all three would put it at 210 or 330 degrees.
TEST_F(ArcLayoutGroupTest, OnlyActiveChildrenSkipsAndDoesNotCountTheInactiveOnes) {
  Ref<ArcLayoutGroup> ring = Ring(3);
  ring->OnlyActiveChildren = true;
  ring->transform()->GetChild(1)->gameObject()->SetActive(false);
  // Not a point on the circle of radius 100, so an unwanted move would show.
  ring->transform()->GetChild(1)->SetLocalPosition({7, 7, 0});
  ring->Arrange();
  ExpectNear(At(ring, 0), {0, 100, 0});
  ExpectNear(At(ring, 1), {7, 7, 0});
  ExpectNear(At(ring, 2), {0, -100, 0});
}

// Covers both early returns of Arrange: a group without children, and one where no child is placed
// and the step would divide by 0.
TEST_F(ArcLayoutGroupTest, NoActiveChildAndNoChildLeaveTheGroupAlone) {
  Ref<ArcLayoutGroup> empty = Ring(0);
  empty->Arrange();
  Ref<ArcLayoutGroup> ring = Ring(1);
  ring->OnlyActiveChildren = true;
  ring->transform()->GetChild(0)->gameObject()->SetActive(false);
  ring->transform()->GetChild(0)->SetLocalPosition({7, 7, 0});
  ring->Arrange();
  ExpectNear(At(ring, 0), {7, 7, 0});
}

// Sets up a label that moves from y 0 to y 100 in one second. The tests choose the sound's length
// with SoundOfSeconds before the first show, since the motion and the sound can end at different
// times.
class TimedLabelTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    UseTestLanguage({{"campaign.year", "Year {value}"}});
    Ref<GameObject> holder = prefab_parts::UiObject("Notice");
    holder->transform()->SetParent(canvas->transform(), false);
    label = holder->AddComponent<TimedLabel>();
    Ref<GameObject> moving = prefab_parts::UiObject("Moving", holder);
    label->Target = moving->GetComponent<RectTransform>();
    label->Label = moving->AddComponent<platform::engine::TextMeshProUGUI>();
    label->Effect = prefab_parts::UiObject("Glow", moving)->AddComponent<Image>();
    label->Sound = holder->AddComponent<AudioSource>();
    label->Duration = 1.0f;
    label->StartPosition = {0, 0, 0};
    label->EndPosition = {0, 100, 0};
    // Starts hidden, so that an active target proves that showing the label switched it on.
    moving->SetActive(false);
  }
  void SoundOfSeconds(int32_t seconds) {
    // At 1000 Hz, 1000 samples make one second; 0 seconds asks for a clip without samples.
    label->Sound->clip = AudioClip::Create("chime", 1000 * seconds, 1, 1000);
  }
  Ref<TimedLabel> label;
};

TEST_F(TimedLabelTest, ShowsTheNumberInItsTextMovesAlongTheCurveAndHidesWhenTheSoundEnds) {
  SoundOfSeconds(0);
  label->ShowFormatted(1903, "campaign.year");
  EXPECT_EQ(label->Label->text(), "Year 1903");
  EXPECT_TRUE(label->Target->gameObject()->activeSelf());
  EXPECT_TRUE(label->IsShowing());
  StepSeconds(0.5);
  // Half the duration, so about half of the 100 units; the check allows 6 either way.
  EXPECT_NEAR(label->Target->anchoredPosition3D().y, 50.0f, 6.0f);
  StepSeconds(0.7);
  // 1.2 s in all, past the duration of 1 s, and the sound of length 0 does not hold the target
  // open.
  EXPECT_FALSE(label->IsShowing());
  EXPECT_FALSE(label->Effect->enabled());
  EXPECT_FALSE(label->Target->gameObject()->activeSelf());
}

TEST_F(TimedLabelTest, ASecondShowRestartsTheMotionAndTheSound) {
  SoundOfSeconds(3);
  label->ShowFormatted(1, "campaign.year");
  StepSeconds(0.6);
  // Stopped by hand, so a sound that plays afterwards must come from the second show.
  label->Sound->Stop();
  label->ShowFormatted(2, "campaign.year");
  EXPECT_EQ(label->Target->anchoredPosition3D(), Vector3(0, 0, 0));
  EXPECT_TRUE(label->Sound->isPlaying());
  EXPECT_EQ(label->Label->text(), "Year 2");
}

TEST_F(TimedLabelTest, ASoundLongerThanTheDurationKeepsTheLabelShownAtRestUntilItEnds) {
  SoundOfSeconds(3);
  label->ShowFormatted(5, "campaign.year");
  // 1.5 s lies past the 1 s of motion but inside the 3 s of sound, so the label no longer counts
  // as showing while its target stays active.
  StepSeconds(1.5);
  EXPECT_FALSE(label->IsShowing());
  EXPECT_TRUE(label->Target->gameObject()->activeSelf());
  const Vector3 resting = label->Target->anchoredPosition3D();
  StepSeconds(0.5);
  EXPECT_EQ(label->Target->anchoredPosition3D(), resting);
  // 4 s in all, past the end of the 3 s sound.
  StepSeconds(2.0);
  EXPECT_FALSE(label->Target->gameObject()->activeSelf());
}

}  // namespace
}  // namespace frontend
