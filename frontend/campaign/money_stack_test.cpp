// The money stacks of a results screen: what drops for the amount still to go, the amount shown
// while dropping and past the bundle limit, the panels stopping together, and the pace the results
// screen sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frontend/campaign/campaign_results_screen.h"
#include "frontend/campaign/money_stack_panel.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/test_language.h"
#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

TEST(MoneyStack, DropsByWhatIsLeftAndShowsTheAmountUpToTheTarget) {
  struct Case {
    float remaining, target;
    int32_t value;
  };
  const Case cases[] = {{25000.0f, 25000.0f, 10000}, {10000.0f, 10000.0f, 10000},
                        {9999.0f, 9999.0f, 1000},    {1000.0f, 5000.0f, 1000},
                        {999.0f, 999.0f, 100},       {50.0f, 250.0f, 100},
                        {20000.0f, 0.0f, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(money_stack::NextDrop(c.remaining, c.target).Value, c.value) << c.remaining;
  }
  EXPECT_FLOAT_EQ(money_stack::Displayed(300.0f, 250.0f, false, 0.0f, 0.0f, 1.0f), 250.0f);
  EXPECT_FLOAT_EQ(money_stack::Displayed(160000.0f, 200000.0f, true, 2.0f, 2.5f, 1.0f), 180000.0f);
  EXPECT_FLOAT_EQ(money_stack::Displayed(160000.0f, 200000.0f, true, 2.0f, 9.0f, 1.0f), 200000.0f);
  EXPECT_FLOAT_EQ(money_stack::Displayed(0.0f, -500.0f, false, 0.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(money_stack::RoundHalfEven(2.5f), 2.0f);
  EXPECT_FLOAT_EQ(money_stack::RoundHalfEven(3.5f), 4.0f);
}

class MoneyStackPanelTest : public platform::engine::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    MoneyStackPanel::ClearAll();
  }

  Ref<MoneyStackPanel> MakePanel(float target) {
    const Ref<GameObject> go = prefab_parts::UiObject("Stack");
    const Ref<MoneyStackPanel> panel = go->AddComponent<MoneyStackPanel>();
    // Sounds without clips: the drops are silent.
    panel->audio = go->AddComponent<platform::engine::AudioSource>();
    panel->SetTarget(target);
    return panel;
  }

  // The distinct amounts shown until the panel is done.
  std::vector<float> Shown(MoneyStackPanel& panel, int frames = 4000) {
    std::vector<float> shown;
    for (int i = 0; i < frames && !panel.IsDone(); ++i) {
      StepFrames(1);
      if (shown.empty() || shown.back() != panel.DisplayedAmount()) {
        shown.push_back(panel.DisplayedAmount());
      }
    }
    return shown;
  }
};

TEST_F(MoneyStackPanelTest, ATargetOf250ShowsTwoNotesThenTheTarget) {
  const Ref<MoneyStackPanel> panel = MakePanel(250.0f);
  std::vector<float> shown = Shown(*panel);
  if (!shown.empty() && shown.front() == 0.0f) shown.erase(shown.begin());
  EXPECT_EQ(shown, (std::vector<float>{100.0f, 200.0f, 250.0f}));
  EXPECT_FLOAT_EQ(panel->Dropped(), 300.0f);
  EXPECT_TRUE(panel->IsFull());
  EXPECT_TRUE(panel->IsDone());
}

TEST_F(MoneyStackPanelTest, PastSixteenBigBundlesTheAmountRunsToTheTarget) {
  const Ref<MoneyStackPanel> panel = MakePanel(200000.0f);
  const std::vector<float> shown = Shown(*panel);
  ASSERT_TRUE(panel->IsDone());
  EXPECT_FLOAT_EQ(panel->Dropped(), 160000.0f);
  EXPECT_FLOAT_EQ(panel->DisplayedAmount(), 200000.0f);
  EXPECT_FLOAT_EQ(panel->StackTop(), 16 * 32.0f);
  // Counted up in bundles to 160,000, then in between towards 200,000.
  EXPECT_NE(std::find(shown.begin(), shown.end(), 160000.0f), shown.end());
  EXPECT_GT(std::count_if(shown.begin(), shown.end(),
                          [](float v) { return v > 160000.0f && v < 200000.0f; }),
            0);
}

TEST_F(MoneyStackPanelTest, NothingToGoIsFullAtOnceAndThePanelsStopTogether) {
  const Ref<MoneyStackPanel> none = MakePanel(-500.0f);
  const Ref<MoneyStackPanel> some = MakePanel(1200.0f);
  const Ref<GameObject> extra = GameObject::Create("Extra");
  none->extraA = extra;
  none->SetShowExtras(true);
  StepFrames(2);
  EXPECT_TRUE(none->IsFull());
  EXPECT_FLOAT_EQ(none->Dropped(), 0.0f);
  EXPECT_FALSE(none->IsDone());
  EXPECT_FALSE(extra->activeSelf());
  Shown(*some);
  StepFrames(2);
  EXPECT_TRUE(none->IsDone());
  EXPECT_TRUE(extra->activeSelf());
  EXPECT_FLOAT_EQ(some->DisplayedAmount(), 1200.0f);
}

// The results screen paces the drops: five notes of 100, 0.2 s apart at normal pace, a quarter
// of that while the screen plays fast; no screen is the normal pace.
TEST_F(MoneyStackPanelTest, TheResultsScreenPacesTheDropsWhileItPlaysFast) {
  struct Case {
    const char* name;
    bool hasOwner;
    bool fast;
    float seconds;  // from the first drop to the last
  };
  const Case cases[] = {
      {"no results screen", false, false, 0.8f},
      {"a screen at normal pace", true, false, 0.8f},
      {"a screen playing fast", true, true, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoneyStackPanel::ClearAll();
    const Ref<MoneyStackPanel> panel = MakePanel(500.0f);
    panel->extraDelay = 0.0f;
    panel->pauseChance = 0.0f;
    if (c.hasOwner) {
      const Ref<CampaignResultsScreen> screen =
          GameObject::Create("Results")->AddComponent<CampaignResultsScreen>();
      screen->SetIsFast(c.fast);
      panel->SetOwner(screen);
      EXPECT_FLOAT_EQ(panel->DelayFactor(), c.fast ? 0.25f : 1.0f);
    }
    StepFrames(1);
    ASSERT_FLOAT_EQ(panel->Dropped(), 100.0f) << "the first note drops at once";
    const float first = platform::engine::Time::time();
    while (panel->Dropped() < 500.0f && platform::engine::Time::time() - first < 5.0f) {
      StepFrames(1);
    }
    // Each drop waits for the first frame at or past its moment: up to a frame late, four times.
    const float took = platform::engine::Time::time() - first;
    EXPECT_GE(took, c.seconds - 0.5f / 64.0f);
    EXPECT_LE(took, c.seconds + 4.5f / 64.0f);
    Object::Destroy(Ref<Object>(panel->gameObject()));
    StepFrames(1);
  }
}

// While the screen's timed label shows, the panels hold still.
TEST_F(MoneyStackPanelTest, NothingDropsWhileTheScreensLabelShows) {
  const Ref<MoneyStackPanel> panel = MakePanel(500.0f);
  const Ref<GameObject> results = GameObject::Create("Results");
  const Ref<CampaignResultsScreen> screen = results->AddComponent<CampaignResultsScreen>();
  const Ref<GameObject> notice = prefab_parts::UiObject("Notice");
  screen->timedLabel = results->AddComponent<TimedLabel>();
  screen->timedLabel->Target = notice->GetComponent<platform::engine::RectTransform>();
  screen->timedLabel->Duration = 1.0f;
  UseTestLanguage({{"test.year", "{value}"}});
  screen->timedLabel->ShowFormatted(1901, "test.year");
  panel->SetOwner(screen);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(panel->Dropped(), 0.0f);
  StepSeconds(1.0);
  EXPECT_GT(panel->Dropped(), 0.0f) << "the label has gone";
}

}  // namespace
}  // namespace frontend
