/*
 * Drives the overlay, the finished progress display and the tinting button through their prefabs
 * on a test canvas, with taps and stepped time in place of a user. The fixture registers the
 * widget prefabs before a test body runs, since the spawning calls need them. The checks look at
 * effects: whether a button under the overlay counts a tap, whether an object still exists after
 * some seconds, and which values and events a switch leaves behind.
 */
#include "frontend/ui/widgets/small_views.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "base/screen_record.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/radial_spinner.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/object.h"
#include "platform/engine/ui/screen_probe.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/screen_check/screen_rules.h"

namespace frontend {
namespace {

using platform::engine::Button;
using platform::engine::Canvas;
using platform::engine::CanvasFixture;
using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Object;
using platform::engine::Rect;
using platform::engine::Ref;

// GoogleTest builds a new fixture object for each test, so the registration is repeated each time.
// The base class is constructed first, so its set-up precedes the registration.
class SmallViewsTest : public platform::engine::CanvasTest {
 protected:
  SmallViewsTest() { RegisterWidgetPrefabs(); }
};

TEST_F(SmallViewsTest, TheOverlayCoversTheScreenUntilItsTimeOrTheCallerEndsIt) {
  // The tap point (150, 140) lies inside this box. The last tap of the test, which does count,
  // shows that the earlier ones were blocked rather than misplaced.
  Ref<Image> box = CanvasFixture::AddBox(canvas, "Play", Rect(100, 100, 200, 80));
  Ref<Button> play = box->gameObject()->AddComponent<Button>();
  int clicks = 0;
  play->onClick.AddListener([&] { ++clicks; });

  Ref<GameObject> kept = TimedOverlay::SpawnDefault();
  Ref<GameObject> timed = TimedOverlay::Spawn(std::chrono::seconds(60));
  ASSERT_TRUE(kept);
  ASSERT_TRUE(timed);
  Tap({150, 140});
  EXPECT_EQ(clicks, 0) << "the overlay takes the tap";

  StepSeconds(59.5);
  EXPECT_TRUE(timed);
  // 59.5 s and then 1 s more put the two checks half a second either side of the 60 s limit, so
  // the length of a single frame does not decide the result.
  StepSeconds(1.0);
  EXPECT_FALSE(timed) << "gone after 60 seconds without the caller";
  StepSeconds(120.0);
  EXPECT_TRUE(kept) << "a zero span never ends by itself";
  // The timed overlay is gone by now, so the kept one alone must block this tap.
  Tap({150, 140});
  EXPECT_EQ(clicks, 0);

  // Its mark keeps filling round while the wait lasts.
  const Ref<RadialSpinner> spinner = kept->GetComponentInChildren<RadialSpinner>();
  ASSERT_TRUE(spinner);
  const float before = spinner->image->fillAmount();
  StepSeconds(0.25);
  EXPECT_EQ(spinner->image->fillMethod(), platform::engine::Image::FillMethod::Radial360);
  // The expected speed is one full round a second, and the amount wraps at 1: from 0.9, a quarter
  // second gives 1.15, which is 0.15 after the fmod. The tolerance leaves room for uneven frame
  // steps.
  EXPECT_NEAR(spinner->image->fillAmount(), std::fmod(before + 0.25f, 1.0f), 0.05f);

  Object::Destroy(kept);
  // One frame runs between the destruction and the tap, so that the tap meets the screen after the
  // removal.
  StepFrames(1);
  Tap({150, 140});
  EXPECT_EQ(clicks, 1) << "the screen takes taps again once the caller removed it";
}

// While a wait lasts, the screen under its overlay is out of use: a text there, even with the
// overlay's white mark right over it (the menu's "New game" under the sign-in's wait), is not
// read against the mark, since the overlay's shade dims the whole window as a modal one does.
TEST_F(SmallViewsTest, NoTextUnderTheWaitingOverlayIsReadAgainstItsMark) {
  platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
  // Recording starts before the frame is stepped, because the record read below is the one that
  // frame leaves.
  probe.StartRecording();
  const Ref<GameObject> label = prefab_parts::UiObject("NewGame", canvas->gameObject());
  const Ref<platform::engine::Text> text = label->AddComponent<platform::engine::Text>();
  text->SetText("New game");
  text->SetFontSize(36);
  text->SetAlignment(platform::engine::TextAnchor::MiddleCenter);
  label->GetComponent<platform::engine::RectTransform>()->SetSizeDelta({300.0f, 80.0f});
  const Ref<GameObject> overlay = TimedOverlay::SpawnDefault();
  ASSERT_TRUE(overlay);
  StepFrames(1);
  const base::ScreenRecord& record = probe.last();
  // Without this check the loop below would also pass if the label had never reached the record.
  ASSERT_NE(record.FindText("New game"), nullptr);
  // Behind the text, what the mark draws: white over the shade.
  testing_support::ScreenPixels pixels{record.width, record.height, {}};
  // Four bytes a pixel, all 220: a flat light grey over the whole window. The casts come before
  // the multiplication, so the product is formed in size_t and not in int.
  pixels.rgba.assign(
      static_cast<std::size_t>(record.width) * static_cast<std::size_t>(record.height) * 4, 220);
  // Findings of other rules are let through, since this bare screen is only about contrast. No
  // findings at all is a pass too.
  for (const testing_support::ScreenFinding& f :
       testing_support::ScreenRules::Check(record, &pixels, {"wait", "en", nullptr})) {
    EXPECT_NE(f.rule, "contrast") << f.Line();
  }
  probe.StopRecording();
  Object::Destroy(overlay);
}

TEST_F(SmallViewsTest, TheOverlayWithoutItsPrefabIsNothingAndAnError) {
  RestartEngine();  // a new engine has no prefabs registered
  EXPECT_FALSE(TimedOverlay::SpawnDefault());
  // The log is searched for the prefab's key, so an error that does not name the prefab would not
  // satisfy this.
  EXPECT_TRUE(logs().Contains(platform::engine::LogType::Error, widget_prefabs::kTimedOverlay));
}

TEST_F(SmallViewsTest, ShowDoneSwitchesToTheFinishedState) {
  Ref<ProgressDoneView> view = Make<ProgressDoneView>(widget_prefabs::kProgressDoneView);
  view->finishedTitle = "Done";
  view->finishedDetail = "All files are here";
  // The bar starts below full so that ShowDone has a change to report. The listener is added after
  // this call and therefore does not hear of 0.3, and the -1 in reported means that nothing was
  // heard.
  view->progressBar->SetValue(0.3f);
  float reported = -1.0f;
  view->progressBar->onValueChanged.AddListener([&](float v) { reported = v; });
  // The starting state is asserted first, so the opposite checks below prove a switch and not just
  // how the prefab was built.
  ASSERT_TRUE(view->progressObject->activeSelf());
  ASSERT_FALSE(view->finishedObject->activeSelf());

  view->ShowDone();
  EXPECT_EQ(view->titleLabel->text(), "Done");
  EXPECT_EQ(view->detailLabel->text(), "All files are here");
  EXPECT_FALSE(view->progressObject->activeSelf());
  EXPECT_TRUE(view->finishedObject->activeSelf());
  EXPECT_EQ(view->progressBar->value(), 1.0f);
  EXPECT_EQ(reported, 1.0f) << "the bar reports its change";
}

TEST_F(SmallViewsTest, SetHighlightedTintsAndLocksTheButtonAndRepeatingItChangesNothing) {
  Ref<LocalizedTextGraphic> entry =
      Make<LocalizedTextGraphic>(widget_prefabs::kLocalizedTextGraphic);
  // A tint unlike the default grey, with its own alpha, shows that the field is read at the call.
  entry->disabledTint = Color(0.2f, 0.3f, 0.4f, 0.5f);
  prefab_parts::Place(*entry->selectable->image()->rectTransform(), {0, 0}, {100, 100});
  int clicks = 0;
  entry->selectable->onClick.AddListener([&] { ++clicks; });
  // The entry is selected before it is locked, so the empty selection checked below is the lock's
  // doing.
  events->SetSelectedGameObject(entry->gameObject());

  entry->SetHighlighted(false);
  entry->SetHighlighted(false);
  EXPECT_EQ(entry->selectable->image()->color(), Color(0.2f, 0.3f, 0.4f, 0.5f));
  EXPECT_FALSE(entry->selectable->interactable());
  EXPECT_FALSE(entry->highlighted());
  EXPECT_FALSE(events->currentSelectedGameObject()) << "a locked button is no longer selected";
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);

  entry->SetHighlighted(true);
  EXPECT_EQ(entry->selectable->image()->color(), Color::white());
  EXPECT_TRUE(entry->highlighted());
  // The same point as the tap that did not count: a total of exactly 1 shows that the lock, not
  // the position, stopped the first one.
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace frontend
