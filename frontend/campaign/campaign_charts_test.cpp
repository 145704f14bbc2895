/*
 * Checks the chart rules with plain values and no view: rounding ties, the confirmation limit,
 * block scaling, the money curve and the reveal order. The queue test walks one queue from its
 * first head to its second, so its steps depend on each other.
 */
#include "frontend/campaign/campaign_charts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace frontend::charts {
namespace {

TEST(FundsPanelRulesTest, RatesHalveToEvenAndLargeAmountsAskTwice) {
  struct Case {
    float table;
    int32_t percent;
  };
  // The middle two cases are 13.5 and 14.5, and both go to the even 14; rounding halves up would
  // give 15 for the second.
  for (const Case c : {Case{0.125f, 12}, Case{0.135f, 14}, Case{0.145f, 14}, Case{0.0f, 0}}) {
    EXPECT_EQ(RatePercent(c.table), c.percent) << c.table;
  }
  // The limit itself passes without a second question; one more asks.
  EXPECT_FALSE(NeedsConfirmation(2500));
  EXPECT_TRUE(NeedsConfirmation(2501));
  EXPECT_EQ(ConfirmationCost(12.0f, 2999), 359);  // 359.88 truncated
}

TEST(StandingsChartRulesTest, BlocksScaleToTheBestAndNeverDivideByNothing) {
  // 130 is a tenth of the best, so 1.3 truncates to 1, while 0.5 gets its one block from the
  // minimum.
  EXPECT_EQ(StandingsBlocks({1300.0f, 130.0f, 0.5f, 0.0f, -20.0f}),
            (std::vector<int32_t>{13, 1, 1, 0, 0}));
  EXPECT_EQ(StandingsBlocks({0.0f, -5.0f}), (std::vector<int32_t>{0, 0}));
  // Every column fills in 1.5 s after its 1 s wait, whatever its size.
  for (int32_t b : {1, 4, 13}) EXPECT_FLOAT_EQ(BlockDelay(b) * static_cast<float>(b), 1.5f);
}

TEST(ParticipantPanelRulesTest, PercentagesHalveToEvenAndTheMoneyCountFollowsItsCurve) {
  EXPECT_EQ(CategoryPercent(1.0f, 8.0f), 12);     // 12.5
  EXPECT_EQ(CategoryPercent(27.0f, 200.0f), 14);  // 13.5
  EXPECT_EQ(CategoryPercent(0.0f, 0.0f), 0);      // an empty category
  // The 3 s sample lies past the end of the count and checks that the amount stays at 400.
  for (float s : {0.0f, 0.3f, 0.75f, 1.5f, 3.0f}) {
    const float t = std::min(1.0f, std::pow(s / 1.5f, 0.3f));
    EXPECT_NEAR(CountedMoney(1000.0f, 400.0f, s), 1000.0f - 600.0f * t, 1e-3f) << s;
  }
}

TEST(ParticipantPanelRulesTest, OnlyTheHeadOfTheQueueRevealsAndAClickSkipsItsWaitingReveal) {
  RevealQueue queue;
  queue.Enqueue("Ada");
  queue.Enqueue("Bram");
  EXPECT_TRUE(queue.IsTurnOf("Ada"));
  EXPECT_FALSE(queue.IsTurnOf("Bram"));
  EXPECT_EQ(OnCardClicked(false, false, queue, "Bram"), CardClick::Slide);
  EXPECT_EQ(OnCardClicked(false, true, queue, "Bram"), CardClick::Nothing);
  EXPECT_EQ(OnCardClicked(false, true, queue, "Ada"), CardClick::SkipReveal);
  // A running slide blocks the click even for the head of the queue.
  EXPECT_EQ(OnCardClicked(true, true, queue, "Ada"), CardClick::Nothing);
  queue.PopHead();
  EXPECT_TRUE(queue.IsTurnOf("Bram"));
}

}  // namespace
}  // namespace frontend::charts
