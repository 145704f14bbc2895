// The spending ring: which categories it shows, in which order, how the slices follow each other
// round the ring, and where and how the labels stand.
#include "frontend/ui/widgets/spending_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/ui/widgets/test_language.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "simulation/model/level_statistics.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/screen_check/screen_rules.h"

namespace frontend {
namespace {

using platform::engine::CanvasTest;
using platform::engine::Ref;
using platform::engine::TextAlignmentOptions;
using simulation::FixedQ32;

TEST(SpendingChartRulesTest, CategoriesComeInTheChartsOrderWithAGapAfterEach) {
  simulation::LevelStatistics statistics;
  EXPECT_TRUE(spending::Entries(statistics, 0.0f).empty());
  statistics.UnlockSpending = FixedQ32::FromInt(500);
  const std::vector<spending::Entry> one = spending::Entries(statistics, 500.0f);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].ColourPair, 4);
  const std::vector<float> fills = spending::SliceFills(one);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_FLOAT_EQ(fills[0], 100.0f / 102.0f);
  EXPECT_FLOAT_EQ(fills[1], 2.0f / 102.0f);
  // Links: the upgrades from the highest level down, then the new links.
  statistics.LinkSpendingByLevel = {FixedQ32::FromInt(1), FixedQ32(), FixedQ32::FromInt(3)};
  statistics.WalkerSpending = FixedQ32::FromInt(2);
  const std::vector<spending::Entry> links = spending::Entries(statistics, 506.0f);
  ASSERT_EQ(links.size(), 4u);
  EXPECT_EQ(links[0].LabelKey, spending::kWalkerKey);
  EXPECT_EQ(links[1].LabelKey, spending::kUnlockKey);
  EXPECT_EQ(links[2].LabelKey, std::string(spending::kLinkPrefix) + "3");
  EXPECT_EQ(links[3].LabelKey, spending::kNewLinkKey);
}

TEST(SpendingChartRulesTest, NameLabelsWrapAbove400AndStandOnTheirSideOfTheRing) {
  const spending::LabelSize wide = spending::NameLabelSize(550.0f, 40.0f);
  EXPECT_TRUE(wide.Wrapped);
  EXPECT_FLOAT_EQ(wide.Width, 402.0f);
  EXPECT_FLOAT_EQ(wide.Height, 42.0f);
  EXPECT_FALSE(spending::NameLabelSize(120.0f, 40.0f).Wrapped);
  struct Case {
    float degrees;
    spending::LabelSide side;
  };
  for (const Case c : {Case{45.0f, spending::LabelSide::Right},
                       {180.0f, spending::LabelSide::Left},
                       {300.0f, spending::LabelSide::Right},
                       {420.0f, spending::LabelSide::Right},
                       {90.0f, spending::LabelSide::Unchanged},
                       {270.0f, spending::LabelSide::Unchanged},
                       {0.0f, spending::LabelSide::Right},
                       // The first slice of more than half the ring: its middle below 0.
                       {-30.0f, spending::LabelSide::Right},
                       {-90.0f, spending::LabelSide::Unchanged},
                       {-150.0f, spending::LabelSide::Left}}) {
    EXPECT_EQ(spending::NameLabelSide(c.degrees), c.side) << c.degrees;
  }
}

TEST(SpendingChartRulesTest, NamesOfOneSideMoveApartInTheirOrderAroundWhereTheyWere) {
  struct Case {
    std::vector<float> centres;
    std::vector<float> heights;
    std::vector<float> expected;
  };
  const Case cases[] = {
      // Three names at one height: a column of them, centred where they were.
      {{0.0f, 0.0f, 0.0f}, {20.0f, 20.0f, 20.0f}, {24.0f, 0.0f, -24.0f}},
      // Apart already: nothing moves.
      {{100.0f, 0.0f, -100.0f}, {20.0f, 20.0f, 20.0f}, {100.0f, 0.0f, -100.0f}},
      // Two that touch, given bottom first: the upper stays above, each moves half.
      {{0.0f, 10.0f}, {20.0f, 20.0f}, {-7.0f, 17.0f}},
      // A taller wrapped name keeps room for its lines.
      {{0.0f, -10.0f}, {60.0f, 20.0f}, {17.0f, -27.0f}},
      {{5.0f}, {20.0f}, {5.0f}},
  };
  for (const Case& c : cases) {
    const std::vector<float> out = spending::SpreadApart(c.centres, c.heights, 4.0f);
    ASSERT_EQ(out.size(), c.expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_NEAR(out[i], c.expected[i], 0.01f) << c.centres.size() << " names, " << i;
    }
  }
}

TEST(SpendingChartRulesTest, AnAmountStaysOnItsSliceOnlyWhereItsArcHoldsIt) {
  EXPECT_TRUE(spending::AmountFitsSlice(60.0f, 0.25f, 100.0f));   // a quarter: 157 units of arc
  EXPECT_FALSE(spending::AmountFitsSlice(60.0f, 0.05f, 100.0f));  // 31 units
}

class SpendingChartTest : public CanvasTest {
 protected:
  SpendingChartTest() {
    RegisterWidgetPrefabs();
    QuorvelSdkBase::Instance().SetRegionCode("1001");
    UseTestLanguage({{spending::kEmptyKey, "Nothing spent"},
                     {spending::kWalkerKey, "Walkers"},
                     {spending::kUnlockKey, "Unlocks"}});
  }
  Ref<SpendingChart> Chart() { return Make<SpendingChart>(widget_prefabs::kSpendingChart); }
};

TEST_F(SpendingChartTest, ATotalOfNothingShowsOnlyTheEmptyText) {
  Ref<SpendingChart> chart = Chart();
  simulation::LevelStatistics statistics;
  statistics.UnlockSpending = FixedQ32::FromInt(500);
  chart->Show(&statistics, 0.0f);
  EXPECT_TRUE(chart->emptyText->enabled());
  EXPECT_EQ(chart->emptyText->text(), "Nothing spent");
  EXPECT_EQ(chart->totalText->text(), "");
  EXPECT_TRUE(chart->slices.empty());
}

TEST_F(SpendingChartTest, SlicesFollowEachOtherClockwiseWithTheirLabelsAtTheirMiddles) {
  Ref<SpendingChart> chart = Chart();
  simulation::LevelStatistics statistics;
  statistics.WalkerSpending = FixedQ32::FromInt(250);
  statistics.UnlockSpending = FixedQ32::FromInt(250);
  chart->Show(&statistics, 500.0f);
  EXPECT_FALSE(chart->emptyText->enabled());
  EXPECT_EQ(chart->totalText->text(), PlatformHelpers::FormatMoneyRounded(500.0f));
  ASSERT_EQ(chart->slices.size(), 4u);
  EXPECT_FLOAT_EQ(chart->totalUnits, 104.0f);
  // Walkers first (from the top), then its gap, then unlocks from half-way round.
  const float expected[4] = {0.0f, 360.0f - 360.0f * 50.0f / 104.0f, 180.0f,
                             360.0f - 360.0f * 102.0f / 104.0f};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(chart->slices[i]->transform()->localEulerAngles().z, expected[i], 0.01f) << i;
  }
  EXPECT_EQ(chart->slices[1]->color(), chart->gapColor);
  EXPECT_EQ(chart->slices[0]->color(), SpendingChart::kDefaultColours[0]);
  // The amounts, names and total are drawn over the slices (an amount lies on its slice).
  for (const auto& slice : chart->slices) {
    for (const auto& texts :
         {chart->valueLabelParent, chart->nameLabelParent, chart->totalText->transform()}) {
      EXPECT_GT(texts->GetSiblingIndex(), slice->transform()->GetSiblingIndex());
    }
  }

  ASSERT_EQ(chart->ValueLabels().size(), 2u);
  ASSERT_EQ(chart->NameLabels().size(), 2u);
  const platform::engine::Vector3 centre = chart->chartArea->position();
  // Walkers' middle is just above the right, so its labels stand on the right; unlocks' just
  // below the left.
  const auto& walkers = chart->NameLabels()[0];
  const auto& unlocks = chart->NameLabels()[1];
  EXPECT_GT(chart->ValueLabels()[0]->transform()->position().x, centre.x);
  EXPECT_LT(chart->ValueLabels()[1]->transform()->position().x, centre.x);
  EXPECT_EQ(walkers->alignment(), TextAlignmentOptions::Right);
  EXPECT_FLOAT_EQ(walkers->rectTransform()->pivot().x, 0.0f);
  EXPECT_FLOAT_EQ(walkers->margin.x, spending::kLabelMargin);
  EXPECT_EQ(unlocks->alignment(), TextAlignmentOptions::Left);
  EXPECT_FLOAT_EQ(unlocks->rectTransform()->pivot().x, 1.0f);
  EXPECT_FLOAT_EQ(unlocks->margin.z, spending::kLabelMargin);
  EXPECT_EQ(walkers->text(), "Walkers");
  EXPECT_EQ(chart->ValueLabels()[0]->text(), PlatformHelpers::PickByRegion() + "250");
  // The name label is further out than the amount.
  const auto distance = [&](const platform::engine::Vector3& p) {
    return (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
  };
  EXPECT_GT(distance(walkers->transform()->position()),
            distance(chart->ValueLabels()[0]->transform()->position()));
}

TEST_F(SpendingChartTest, ShownAgainTheChartHoldsOnlyTheNewSpendingsSlicesAndLabels) {
  Ref<SpendingChart> chart = Chart();
  simulation::LevelStatistics two;
  two.WalkerSpending = FixedQ32::FromInt(250);
  two.UnlockSpending = FixedQ32::FromInt(250);
  chart->Show(&two, 500.0f);
  ASSERT_EQ(chart->slices.size(), 4u);
  const Ref<platform::engine::Image> oldSlice = chart->slices[0];
  const Ref<platform::engine::Text> oldValue = chart->ValueLabels()[0];

  simulation::LevelStatistics one;
  one.UnlockSpending = FixedQ32::FromInt(500);
  chart->Show(&one, 500.0f);
  ASSERT_EQ(chart->slices.size(), 2u);
  EXPECT_EQ(chart->ValueLabels().size(), 1u);
  EXPECT_EQ(chart->NameLabels().size(), 1u);
  EXPECT_FLOAT_EQ(chart->totalUnits, 102.0f);
  EXPECT_EQ(chart->ValueLabels()[0]->text(), PlatformHelpers::PickByRegion() + "500");
  StepFrames(1);
  EXPECT_FALSE(oldSlice);
  EXPECT_FALSE(oldValue);

  // Nothing spent after that: only the empty text is left.
  chart->Show(&one, 0.0f);
  EXPECT_TRUE(chart->slices.empty());
  EXPECT_TRUE(chart->ValueLabels().empty());
}

TEST_F(SpendingChartTest, ASliceOfMoreThanHalfTheRingHasItsLabelsAtItsOwnMiddle) {
  Ref<SpendingChart> chart = Chart();
  simulation::LevelStatistics statistics;
  statistics.UnlockSpending = FixedQ32::FromInt(500);
  chart->Show(&statistics, 500.0f);
  ASSERT_EQ(chart->slices.size(), 2u);
  EXPECT_FLOAT_EQ(chart->slices[0]->fillAmount(), 100.0f / 102.0f);
  // Nearly the whole ring from the top, clockwise: its middle is at the bottom.
  const platform::engine::Vector3 centre = chart->chartArea->position();
  const platform::engine::Vector3 value = chart->ValueLabels()[0]->transform()->position();
  const float r1 = chart->chartArea->rect().width / 3.0f * chart->chartArea->lossyScale().x;
  EXPECT_LT(value.y, centre.y - 0.99f * r1);
  EXPECT_EQ(chart->ValueLabels()[0]->text(), PlatformHelpers::PickByRegion() + "500");
}

// An amount drawn on a slice reads on it, whatever the slice's colour: at least 4.5:1 on each of
// the chart's own slice colours and on the lightest and darkest there are.
TEST(SpendingChartColours, AnAmountReadsOnEverySliceColour) {
  const auto bytes = [](const platform::engine::Color& c) {
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
    return base::ScreenColor{byte(c.r), byte(c.g), byte(c.b), 255};
  };
  std::vector<platform::engine::Color> slices(std::begin(SpendingChart::kDefaultColours),
                                              std::begin(SpendingChart::kDefaultColours) + 7);
  slices.push_back(platform::engine::Color::white());
  slices.push_back(platform::engine::Color::black());
  slices.push_back({0.45f, 0.75f, 0.70f, 1.0f});  // the turquoise an amount was lost on
  for (const platform::engine::Color& slice : slices) {
    const platform::engine::Color text = spending::ReadableOn(slice);
    EXPECT_GE(testing_support::ScreenRules::Contrast(bytes(text), bytes(slice)), 4.5)
        << slice.r << " " << slice.g << " " << slice.b;
  }
  EXPECT_EQ(spending::ReadableOn(platform::engine::Color::white()), spending::kDarkAmount);
  EXPECT_EQ(spending::ReadableOn(platform::engine::Color::black()),
            platform::engine::Color::white());
}

}  // namespace
}  // namespace frontend
