// The statistics chart: axis steps and ranges, the plotted bounds and labels, and which series
// show after Show and after legend clicks.

#include "frontend/level/statistics_chart_panel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "frontend/level/statistics_overlay.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/transform.h"
#include "simulation/model/level_statistics.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::FixedQ16;
using simulation::FixedQ32;

// Each test gets a new fixture object and so a panel without series or pins. The scene references
// are wired by hand here, without BuildStatisticsChart, so a reference the panel comes to need
// must be set in SetUp too.
class StatisticsChartPanelTest : public EngineFixture {
 protected:
  void SetUp() override {
    const Ref<Canvas> canvas = CanvasFixture::MakeCanvas("Results");
    const Ref<GameObject> root = popup_parts::Child(canvas->gameObject(), "Chart");
    panel = root->AddComponent<StatisticsChartPanel>();
    const Ref<GameObject> legend = popup_parts::Child(root, "Legend");
    const Ref<GameObject> charts = popup_parts::Child(root, "Charts");
    // The 800 by 400 size does not enter the expected coordinates below, because a line's points
    // are fractions of the chart's rectangle.
    popup_parts::PlaceCentred(charts, {0.0f, 0.0f}, {800.0f, 400.0f});
    panel->legendContainer = legend->transform().As<RectTransform>();
    panel->chartContainer = charts->transform().As<RectTransform>();
    panel->infoText = popup_parts::CentredText(root, "Info", {0, 0}, {300, 40}, 20);
  }

  // A record of `days` recorded days, the series filled from `value`.
  static simulation::LevelStatistics Statistics(int days, float value, int markets = 2) {
    simulation::LevelStatistics s;
    // The last period is a zero-based index: 40 days give 39, and each array filled below then
    // holds 40 values. Fewer values than recorded periods would make Show throw.
    s.LastRecordedPeriod = days - 1;
    const auto fill = [&](simulation::Q32Array& a) {
      a.assign(static_cast<std::size_t>(days), FixedQ32::FromDouble(value));
    };
    for (auto* a : {&s.StoredContentsByPeriod, &s.SpillByPeriod, &s.MoneyByPeriod,
                    &s.RevenueByPeriod, &s.SpendingByPeriod, &s.NetWorthByPeriod}) {
      fill(*a);
    }
    // `value` reaches only the six Q32 series; the prices stay default-constructed. The outer
    // length is the number of markets and decides how many price series Show can plot.
    s.MarketPriceByPeriod.assign(static_cast<std::size_t>(markets),
                                 std::vector<FixedQ16>(static_cast<std::size_t>(days)));
    return s;
  }

  Ref<StatisticsChartPanel> panel;
};

TEST_F(StatisticsChartPanelTest, AxisStepsFollowTheSpanTable) {
  struct Case {
    float span, step, band;
  };
  // The pairs sit on both sides of a row's threshold: 1000 already reaches the row with step 200,
  // while 999 still gets step 100 and band 500. A span of 0 gives the same row as 0.9, so a flat
  // series still has a usable, non-zero step.
  for (const Case& c : {Case{1000.0f, 200.0f, 1000.0f}, Case{999.0f, 100.0f, 500.0f},
                        Case{900.0f, 100.0f, 500.0f}, Case{2000000.0f, 500000.0f, 2000000.0f},
                        Case{1.0f, 0.2f, 1.0f}, Case{0.9f, 0.1f, 0.5f}, Case{0.0f, 0.1f, 0.5f}}) {
    SCOPED_TRACE(c.span);
    EXPECT_EQ(StatisticsChartPanel::AxisStep(false, c.span), c.step);
    EXPECT_EQ(StatisticsChartPanel::AxisStep(true, c.span), c.band);
  }
  // With all values 0 only the margin opens the range: 0 - 0.5 to 0 + 0.5 is a span of 1, which
  // the table above maps to step 0.2.
  const std::vector<float> zeros(5, 0.0f);
  const auto range = StatisticsChartPanel::ComputeRange(0.5f, {&zeros, &zeros});
  EXPECT_EQ(range.min, -0.5f);
  EXPECT_EQ(range.max, 0.5f);
  EXPECT_FLOAT_EQ(range.step, 0.2f);
}

TEST_F(StatisticsChartPanelTest, ValuesUpTo900PlotFromOneStepBelowZeroWithTwelveLabels) {
  const std::vector<float> values = {0.0f, 300.0f, 900.0f};
  // The range is 0 to 900, so the step is 100. Nothing is negative, yet one step below zero is
  // kept (-100), and floor(900 / 100) + 1 = 10 steps lie above (1000). That makes 1 + 10 steps
  // and, with the zero line, 12 labels.
  const auto range = StatisticsChartPanel::ComputeRange(0.0f, {&values});
  ASSERT_EQ(range.step, 100.0f);
  panel->PlotSeries(3, values, "k", Color::white(), range.min, range.max, range.step);
  EXPECT_EQ(panel->Lower(), -100.0f);
  EXPECT_EQ(panel->Upper(), 1000.0f);
  const auto& labels = panel->Series().back().valueLabels;
  ASSERT_EQ(labels.size(), 12u);
  const auto& points = panel->Series().back().line->Points();
  ASSERT_EQ(points.size(), 3u);
  // x is the index divided by the count, not by count - 1, so the last of three points sits at 2/3
  // and not on the right edge. y is (900 + 100) / 1100, measured from the lower bound.
  EXPECT_FLOAT_EQ(points[2].x, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(points[2].y, 1000.0f / 1100.0f);
}

TEST_F(StatisticsChartPanelTest, ALowestValueDeeperThanOneStepStaysInsideTheChart) {
  // min -2.5 at step 0.5: five steps below zero (capping them at |min| gave two).
  const std::vector<float> values = {-2.5f, 0.0f, 1.0f};
  // The range is passed in directly, which fixes the step at 0.5 whatever the span table says.
  // ceil(2.5 / 0.5) = 5 steps put the lower bound exactly on the lowest value, so its point has y
  // = 0, the inclusive limit checked below.
  panel->PlotSeries(3, values, "k", Color::white(), -2.5f, 1.0f, 0.5f);
  EXPECT_EQ(panel->Lower(), -2.5f);
  for (const Vector2 p : panel->Series().back().line->Points()) {
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LE(p.y, 1.0f);
  }
  // Four points are asked of three values. This stays last because the checks above read the entry
  // at the back of the series list.
  EXPECT_THROW(panel->PlotSeries(4, values, "k", Color::white(), -2.5f, 1.0f, 0.5f),
               std::invalid_argument);
}

TEST_F(StatisticsChartPanelTest, AfterShowOnlySeriesFiveIsPinnedAndItsLegendUnpinsIt) {
  panel->Show(Statistics(40, 1234.0f));
  // An ASSERT, since the loop below indexes eight entries and must not run on a shorter list.
  ASSERT_EQ(panel->Series().size(), 8u);
  EXPECT_EQ(panel->Pinned(), std::vector<int>{5});
  for (int i = 0; i < 8; ++i) {
    const auto& s = panel->Series()[static_cast<std::size_t>(i)];
    EXPECT_EQ(s.line->enabled(), i == 5) << i;
    EXPECT_FALSE(s.grid->enabled()) << i;
    EXPECT_FALSE(s.zeroLines->enabled()) << i;
    for (const auto& label : s.valueLabels) EXPECT_FALSE(label->enabled()) << i;
    // The legend flag is the inverse of the line's visibility after Show: set for seven entries,
    // clear for the pinned series 5.
    EXPECT_EQ(panel->LegendFlags()[static_cast<std::size_t>(i)], i != 5);
  }
  // Highlighting twice toggles the value labels back off.
  panel->HighlightSeries(2);
  EXPECT_TRUE(panel->Series()[2].valueLabels[0]->enabled());
  panel->HighlightSeries(2);
  EXPECT_FALSE(panel->Series()[2].valueLabels[0]->enabled());
  panel->UnhighlightSeries(2);

  // The click goes through the entry's own button, so the listener is covered along with
  // TogglePinned. Series 5 is already pinned at this point, so one click removes the pin and its
  // line disappears with it.
  panel->LegendItems()[5]->GetComponent<Button>()->onClick.Invoke();
  EXPECT_TRUE(panel->Pinned().empty());
  EXPECT_FALSE(panel->Series()[5].line->enabled());
}

TEST_F(StatisticsChartPanelTest, ASingleMarketLevelPlotsSevenSeries) {
  // Six fixed series plus one price series per market: 6 + 1 = 7. A second price series would have
  // no data to read.
  panel->Show(Statistics(3, 10.0f, 1));
  EXPECT_EQ(panel->Series().size(), 7u);
}

TEST_F(StatisticsChartPanelTest, TheOverlayListsValuesAndListsInOrder) {
  simulation::LevelStatistics s;
  s.DebtTotal = FixedQ32::FromInt(3000);
  // Only the revenue list gets elements. The quantity list stays empty but still has its caption,
  // so that caption comes right after the two revenue values, at offset 3.
  s.RevenueByMarket = {FixedQ32::FromInt(5), FixedQ32::FromDouble(2.5)};
  const std::vector<std::string> lines = StatisticsOverlay::LinesOf(s);
  EXPECT_EQ(lines.front(), "Debt total: 3000");
  const auto revenue = std::find(lines.begin(), lines.end(), "Revenue by market:");
  // The offsets below are dereferenced, so the test has to stop here if the caption is not found.
  ASSERT_NE(revenue, lines.end());
  EXPECT_EQ(*(revenue + 1), "5");
  EXPECT_EQ(*(revenue + 2), "2.5");
  EXPECT_EQ(*(revenue + 3), "Quantity by market:");
}

}  // namespace
}  // namespace frontend
