/*
 * Checks the planning functions of the round report with hand-made rounds: rows, history columns,
 * graph series, share columns, purchase cards and the stored form of a round. Most tests build a
 * ReportSource or a list of RoundEntry values, call one planning function and compare the returned
 * plan, so no panel is needed. Item and ThreeParticipants supply the common input, and kStill
 * takes the randomness out of the layouts. The last test goes the whole way from a simulated
 * campaign through RecordRound and the saved section back to the rows of the history.
 */
#include "frontend/campaign/round_report_data.h"

#include <gtest/gtest.h>

#include <memory>

#include "frontend/core/platform_helpers.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend::report {
namespace {

using platform::engine::Color;

// The money texts read the running engine's preferences.
class ReportTest : public platform::engine::EngineFixture {};

using RoundReportRowsTest = ReportTest;
using RoundHistoryTest = ReportTest;
using MoneyGraphTest = ReportTest;
using ShareChartTest = ReportTest;
using RoundRecordTest = ReportTest;

// Stands in for the random jitter by returning the lower bound of each draw. The positions in the
// plans are then fixed and can be compared as exact numbers.
const RangeFn kStill = [](float min, float) { return min; };

// The amount is used for the graph value too, so one argument feeds both the history and the money
// graph. With the default link of -1 the item gets no part at all, which BuildRoundRows treats
// differently from an item that has parts but no link.
RoundItem Item(int32_t slot, int32_t amount, int32_t score = 0, int32_t link = -1) {
  RoundItem item;
  item.Slot = slot;
  item.Amount = amount;
  item.Score = score;
  item.GraphValue = amount;
  item.PartLink = link;
  if (link != -1) item.Parts.push_back({slot, link});
  return item;
}

// The participant with Index 0 is the one with an id and without a name. That lets the same source
// test the online id, the name fallback and the order of the rows.
ReportSource ThreeParticipants() {
  ReportSource source;
  // Listed out of Index order: rows follow Index.
  source.Participants = {
      {-1, 2, true, "c", "Cleo"}, {7, 0, false, "a", ""}, {-1, 1, true, "b", "Bo"}};
  source.RoundCount = 10;
  return source;
}

// Five rows are asked for and three participants exist, so the plan still has five entries and
// marks the last two as not shown. RoundReportPanel::Fill relies on this when it indexes the plan
// by its own row number.
TEST_F(RoundReportRowsTest, RowsFollowIndexHideTheRestAndFallBackToTheKeysText) {
  const ReportSource source = ThreeParticipants();
  const auto text = [](const std::string& key) { return "T(" + key + ")"; };
  const std::vector<RowPlan> rows = PlanRows(source, 5, "name.", text);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].Label, "T(name.a)");  // name not known yet
  EXPECT_EQ(rows[0].OnlineId, 7);
  EXPECT_EQ(rows[1].Label, "Bo");
  EXPECT_EQ(rows[2].Label, "Cleo");
  EXPECT_EQ(rows[1].OnlineId, -1);  // no online request
  EXPECT_FALSE(rows[3].Shown);
  EXPECT_FALSE(rows[4].Shown);
  // The same source with the name filled in must give the name itself, so the text lookup is a
  // fallback and not a translation of names.
  ReportSource known = source;
  known.Participants[1].Name = "Ann";
  EXPECT_EQ(PlanRows(known, 5, "name.", text)[0].Label, "Ann");
}

// Members are matched to participants by position. A member with an id turns the place into a
// user's, even where a computer stood before, as with Dora at place 2, and replaces the name, even
// by an empty one. A member with id -1 leaves the computer's own name in place, and a place
// without a member keeps what it had.
TEST_F(RoundReportRowsTest, AnOnlineCampaignsMembersGiveTheirPlacesIdsAndNames) {
  ReportSource source;
  source.Participants = {{-1, 0, false, "p", "Player"},
                         {-1, 1, true, "c", "Cleo"},
                         {-1, 2, true, "d", "Dora"},
                         {-1, 3, true, "e", "Ed"}};
  // A user whose name is known, a computer, a user not yet known; the fourth has no member.
  ApplyMembers(source, {{12, "Ann"}, {-1, "ignored"}, {30, ""}});
  struct Case {
    int32_t id;
    bool computer;
    const char* name;
  };
  const Case expected[] = {
      {12, false, "Ann"}, {-1, true, "Cleo"}, {30, false, ""}, {-1, true, "Ed"}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(source.Participants[i].Id, expected[i].id);
    EXPECT_EQ(source.Participants[i].IsComputer, expected[i].computer);
    EXPECT_EQ(source.Participants[i].Name, expected[i].name);
  }
  const auto text = [](const std::string& key) { return "T(" + key + ")"; };
  const std::vector<RowPlan> rows = PlanRows(source, 4, "name.", text);
  EXPECT_EQ(rows[0].OnlineId, 12);
  EXPECT_EQ(rows[2].Label, "T(name.d)");  // its name is still being fetched
}

// Names chosen by users end up in texts that understand markup, so ApplyMembers must swap the
// angle brackets for other characters. The tag then stays visible as plain text and colours
// nothing.
TEST_F(RoundReportRowsTest, AMembersNameCannotMarkUpItsRow) {
  ReportSource source;
  source.Participants = {{-1, 0, false, "p", "Player"}};
  ApplyMembers(source, {{12, "<color=red>Ann</color>"}});
  // The literal is cut into pieces because a hex escape takes in as many hex digits as follow it.
  // Joined up, the c of color and the A of Ann would be read as part of the escape before them.
  EXPECT_EQ(source.Participants[0].Name,
            "\xE2\x80\xB9"
            "color=red\xE2\x80\xBA"
            "Ann\xE2\x80\xB9/color\xE2\x80\xBA");
}

// The arguments are the chosen tab, the number of tabs and the tabs that the two renderers belong
// to. With tab 1 of 3 chosen, its canvas gets 50 and the others 25. Renderer A belongs to tab 1
// and lies one above that canvas at 51, while renderer B stays at 25 with tab 2. Tab 3 is past the
// end, so there is no plan.
TEST_F(RoundReportRowsTest, TheSelectedTabAndItsRendererLieAboveTheOthers) {
  const auto orders = PlanTab(1, 3, 1, 2);
  ASSERT_TRUE(orders);
  EXPECT_EQ(orders->Canvases, (std::vector<int32_t>{25, 50, 25}));
  EXPECT_EQ(orders->RendererA, 51);
  EXPECT_EQ(orders->RendererB, 25);
  EXPECT_FALSE(PlanTab(3, 3, 1, 2));
}

// With no jitter the items lie at 50, 165 and 320, and each money label lies 100 after the last
// item of its run: 165 + 100 = 265 and 320 + 100 = 420. The two items of 3000 share the label at
// 265, so the gap of 155 between items 1 and 2 has to hold that label, against 115 inside the run.
TEST_F(RoundHistoryTest, EqualAmountsShareOneMoneyLabelAndColumnsAreSpacedAsSet) {
  ReportSource source = ThreeParticipants();
  source.StageOfRound = [](int32_t round) {
    return std::optional<std::string>("s" + std::to_string(round));
  };
  RoundRow row;
  row.Amounts = {3000, 3000, 5000};
  row.Keys = {"a", "b", "c"};
  row.Values = {15, 55, 95};
  row.Round = 0;
  const std::vector<HistoryColumn> columns = PlanHistory(source, {row}, HistorySettings{}, kStill);
  ASSERT_EQ(columns.size(), 1u);
  const HistoryColumn& column = columns[0];
  EXPECT_EQ(column.Year, "1901");
  EXPECT_EQ(column.Stage, "s1");
  ASSERT_EQ(column.Items.size(), 3u);
  // LastOfRun is false just where the next item has the same amount. The view picks the sprite or
  // tint of the stage image by it.
  EXPECT_FALSE(column.Items[0].LastOfRun);
  EXPECT_TRUE(column.Items[1].LastOfRun);
  EXPECT_TRUE(column.Items[2].LastOfRun);
  EXPECT_FLOAT_EQ(column.Items[0].Y, 50.0f);
  EXPECT_FLOAT_EQ(column.Items[1].Y, 165.0f);
  EXPECT_FLOAT_EQ(column.Items[2].Y, 320.0f);
  ASSERT_EQ(column.MoneyLabels.size(), 2u);
  EXPECT_FLOAT_EQ(column.MoneyLabels[0].Y, 265.0f);
  EXPECT_EQ(column.MoneyLabels[0].Text, PlatformHelpers::FormatMoney(false, 3000.0f));
  EXPECT_FLOAT_EQ(column.MoneyLabels[1].Y, 420.0f);
  // The jitter only ever adds: the largest draw moves every gap by 10.
  const RangeFn most = [](float, float max) { return max; };
  const HistoryColumn jittered = PlanHistory(source, {row}, HistorySettings{}, most)[0];
  EXPECT_FLOAT_EQ(jittered.Items[1].Y, 60.0f + 125.0f);
}

// Between the ends the scale is linear: a value of 55 is halfway from 15 to 95, so it gets 0.95,
// halfway from 0.9 to 1.0. Values outside, such as -4 and 400, take the nearer end.
TEST_F(RoundHistoryTest, ValueScaleIsClampedBetweenItsEnds) {
  const HistorySettings settings;
  struct Case {
    int32_t value;
    float scale;
  };
  for (const Case c :
       {Case{-4, 0.9f}, Case{15, 0.9f}, Case{55, 0.95f}, Case{95, 1.0f}, Case{400, 1.0f}}) {
    EXPECT_FLOAT_EQ(ValueScale(settings, c.value), c.scale) << c.value;
  }
}

// The value shown is the linked record in whole thousands, cut and not rounded: 42999 gives 42.
// Rows are sorted by amount, so slot 1 with 400 comes before slot 0 with 900, and the keys follow
// in the same order as b, a.
TEST_F(RoundHistoryTest, RowsTakeTheLinkedPartsValueAndSkipRoundsWithAPartlessItem) {
  ReportSource source = ThreeParticipants();
  source.ValueRecords = {{11, 42999}, {12, 7000}};
  RoundEntry first;
  first.Round = 1;
  first.Items = {Item(0, 900, 0, 11), Item(1, 400, 0, 12), Item(2, 100, 0, -1)};
  first.Items[2].Parts.push_back({2, 99});  // parts, but no level linked: no entry
  RoundEntry skipped;
  skipped.Round = 2;
  skipped.Items = {Item(0, 100, 0, 21), Item(1, 100, 0, -1)};  // slot 1 has no parts at all
  source.Rounds = {first, skipped};
  const std::vector<RoundRow> rows = BuildRoundRows(source);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Amounts, (std::vector<int32_t>{400, 900}));
  EXPECT_EQ(rows[0].Values, (std::vector<int32_t>{7, 42}));
  EXPECT_EQ(rows[0].Keys, (std::vector<std::string>{"b", "a"}));
}

// Six labels divide the range into five steps, here of 5000. The suffix for thousands is used at
// 10000 but not at 5000, which is written out. A maximum of 2345 is shown as 2300, so the labels
// carry round hundreds.
TEST_F(MoneyGraphTest, ValueLabelsRunFromTheMaximumDownToZero) {
  const Suffixes suffixes{"k", ""};
  const auto money = [](float v) { return PlatformHelpers::FormatMoney(false, v); };
  EXPECT_EQ(MoneyValueLabels(25000.0f, 6, suffixes),
            (std::vector<std::string>{money(25) + "k", money(20) + "k", money(15) + "k",
                                      money(10) + "k", money(5000), money(0)}));
  EXPECT_EQ(MoneyValueLabels(2345.0f, 2, suffixes),
            (std::vector<std::string>{money(2300), money(0)}));
  // Labels that would divide by zero, or a chart without a positive value: none.
  EXPECT_TRUE(MoneyValueLabels(2345.0f, 1, suffixes).empty());
  EXPECT_TRUE(MoneyValueLabels(0.0f, 6, suffixes).empty());
  EXPECT_TRUE(MoneyValueLabels(-50.0f, 6, suffixes).empty());
}

// Rounds are stored from 12 down to 1 and slots in the order 2, 0, 1, so the test fails if the
// series keep the order of the input. Values[2][9] is slot 2 in round 10, 10 * 30 = 300, and
// rounds 11 and 12 fall outside the RoundCount of 10.
TEST_F(MoneyGraphTest, OnlyTheDefinitionsRoundsAreDrawnOneSeriesPerSlot) {
  ReportSource source = ThreeParticipants();
  for (int32_t round = 12; round >= 1; --round) {
    RoundEntry entry;
    entry.Round = round;
    entry.Items = {Item(2, round * 30), Item(0, round * 10), Item(1, round * 20)};
    source.Rounds.push_back(entry);
  }
  const auto look = [](const std::string& key) {
    return key == "a" ? Color(0.2f, 0.1f, 0.1f, 1.0f) : Color(0.1f, 0.1f, 0.4f, 1.0f);
  };
  const Series series = CollectMoneySeries(source, look);
  ASSERT_EQ(series.Values.size(), 3u);
  ASSERT_EQ(series.Values[0].size(), 10u);
  EXPECT_FLOAT_EQ(series.Values[0][0], 10.0f);
  EXPECT_FLOAT_EQ(series.Values[2][9], 300.0f);
  ASSERT_EQ(series.Colours.size(), 3u);
  // The look's hue at full saturation and value 0.65.
  EXPECT_NEAR(series.Colours[0].r, 0.65f, 1e-5f);
  EXPECT_NEAR(series.Colours[0].g, 0.0f, 1e-5f);
  EXPECT_NEAR(series.Colours[1].b, 0.65f, 1e-5f);
  // Without any recorded round there is no series at all, which MoneyGraphView::Fill uses as its
  // sign to clear the graph.
  EXPECT_TRUE(CollectMoneySeries(ThreeParticipants(), look).Values.empty());
}

// The best score of 3400 rounds up in its leading digit to a top of 4000. One icon stands for 4000
// / 200 * 18 = 360, so 3400 needs 9.4 icons, rounded up to 10, and 1200 needs 3.3, rounded up to
// 4. The badges follow the icon count: 10 * 18 + 25 = 205 and 4 * 18 + 25 = 97.
TEST_F(ShareChartTest, ColumnsScaleToTheLeadingDigitAndBadgesSitAboveTheIcons) {
  ColumnSettings settings;
  settings.ChartHeight = 200.0f;
  settings.IconHeight = 20.0f;
  const ColumnPlan plan =
      PlanColumns({3400.0f, 1200.0f, 0.0f}, {"a", "b", "c"}, 10, settings, Suffixes{}, kStill);
  EXPECT_FLOAT_EQ(plan.Top, 4000.0f);
  EXPECT_NEAR(plan.Step, 18.0f, 1e-4f);
  EXPECT_NEAR(plan.Unit, 360.0f, 1e-2f);
  ASSERT_EQ(plan.Columns.size(), 3u);
  EXPECT_EQ(plan.Columns[0].Icons, 10);
  EXPECT_EQ(plan.Columns[1].Icons, 4);
  EXPECT_EQ(plan.Columns[2].Icons, 1);  // a best score of 0 still gets one icon
  EXPECT_NEAR(plan.Columns[0].BadgeY, 205.0f, 1e-3f);
  EXPECT_NEAR(plan.Columns[1].BadgeY, 97.0f, 1e-3f);
  // Nothing positive: no logarithm, an empty chart.
  EXPECT_TRUE(
      PlanColumns({0.0f, -5.0f}, {"a", "b"}, 10, settings, Suffixes{}, kStill).Columns.empty());
}

// The series are running totals. Slot 0 wins 10 in round 1 and 30 in round 3, which gives 10, 10,
// 40, 40, and slot 1 wins 20 in round 2. The source lists three participants, but the rounds hold
// items for two slots, so there are two series.
TEST_F(ShareChartTest, PrizesRunOnFromTheRoundTheirWinnerTookThem) {
  ReportSource source = ThreeParticipants();
  const int32_t prizes[] = {10, 20, 30};
  const int32_t winners[] = {0, 1, 0};
  for (int32_t r = 0; r < 3; ++r) {
    RoundEntry entry;
    entry.Round = r + 1;
    entry.Prize = prizes[r];
    // Slot 1 is listed first on purpose: in the tied round the winner must come from the slot
    // number and not from the place in the list.
    entry.Items = {Item(1, 0, winners[r] == 1 ? 500 : 100),
                   Item(0, 0, winners[r] == 0 ? 500 : 100)};
    source.Rounds.push_back(entry);
  }
  RoundEntry tie;
  tie.Round = 4;
  tie.Items = {Item(1, 0, 300), Item(0, 0, 300)};  // equal best: the lower slot wins
  source.Rounds.push_back(tie);
  const ShareData data = CollectShares(
      source, [](const std::string&) { return Color(); }, 0.5f);
  ASSERT_EQ(data.Shares.Values.size(), 2u);
  EXPECT_EQ(data.Shares.Values[0], (std::vector<float>{10, 10, 40, 40}));
  EXPECT_EQ(data.Shares.Values[1], (std::vector<float>{0, 20, 20, 20}));
  EXPECT_EQ(data.WinnerKeys, (std::vector<std::string>{"a", "b", "a", "a"}));
  // The line colours take their alpha from the argument, not from the look.
  EXPECT_FLOAT_EQ(data.Shares.Colours.at(0).a, 0.5f);
}

// From 100000 on the amount is divided by 1000 and gets the thousands suffix; 99999 is still
// written in full with the plain suffix. Three axis labels split the maximum into two steps, and a
// single label would leave no step to divide by, so none is made.
TEST_F(ShareChartTest, LabelsGoToThousandsFromOneHundredThousand) {
  const Suffixes suffixes{"k", "."};
  EXPECT_EQ(ColumnLabel(150000.0f, suffixes), PlatformHelpers::FormatMoney(false, 150.0f) + "k");
  EXPECT_EQ(ColumnLabel(99999.0f, suffixes), PlatformHelpers::FormatMoney(false, 99999.0f) + ".");
  EXPECT_EQ(ShareAxisLabels(100.0f, 3, "", "%"), (std::vector<std::string>{"100%", "50%", "0%"}));
  EXPECT_TRUE(ShareAxisLabels(100.0f, 1, "", "%").empty());
}

// Gives the purchase tests a definition with five items at 100 each, so the money on a card is
// simply 100 times the number of items, and a catalogue that lists the same ids in the same order.
class PurchaseHistoryTest : public ReportTest {
 protected:
  PurchaseHistoryTest() {
    for (const char* id : {"i0", "i1", "i2", "i3", "i4"}) {
      simulation::ShopItem item;
      item.Id = id;
      item.Price = 100;
      definition.ShopItems.push_back(item);
      catalogue.push_back({id});
    }
  }
  // Builds a round with one item per participant, where the position in the list is the slot. An
  // empty inner list still adds an item, so a participant without purchases has a place in the
  // round.
  RoundEntry Round(int32_t round, std::vector<std::vector<std::string>> bought) const {
    RoundEntry entry;
    entry.Round = round;
    for (std::size_t p = 0; p < bought.size(); ++p) {
      RoundItem item = Item(static_cast<int32_t>(p), 0);
      item.BoughtIds = bought[p];
      entry.Items.push_back(item);
    }
    return entry;
  }
  simulation::CampaignDefinition definition;
  std::vector<CatalogueEntry> catalogue;
  std::vector<std::string> keys{"a", "b", "c", "d"};
};

// Five purchases meet three slots, so the first two icons show one item each and the third stands
// for i2, i3 and i4. The money still covers all five, 5 * 100 = 500. The rounds are passed in
// reverse, so the 1901 column coming first shows that they are sorted.
TEST_F(PurchaseHistoryTest, TheLastIconStandsForTheRestAndTheLowerRowsOpenDownward) {
  const std::vector<RoundEntry> rounds = {
      Round(2, {{}, {"i1"}, {"i0", "i1"}, {}}),
      Round(1, {{"i0", "i1", "i2", "i3", "i4"}, {}, {"i2"}, {"i3"}})};
  const std::vector<PurchaseColumn> columns =
      PlanPurchases(keys, definition, rounds, 10, 3, catalogue);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].Year, "1901");
  const PurchaseCard& full = columns[0].Cards[0];
  ASSERT_EQ(full.Icons.size(), 3u);
  EXPECT_EQ(full.Money, PlatformHelpers::FormatMoney(false, 500.0f));
  EXPECT_EQ(full.Icons[0].Code, 257);  // the first slot of the first round
  EXPECT_FALSE(full.Icons[1].MoreItems);
  EXPECT_EQ(full.Icons[1].TooltipIds, (std::vector<std::string>{"i1"}));
  EXPECT_TRUE(full.Icons[2].MoreItems);
  EXPECT_EQ(full.Icons[2].TooltipIds, (std::vector<std::string>{"i2", "i3", "i4"}));
  // Four participants: slots 2 and 3 open downward.
  EXPECT_FLOAT_EQ(full.Icons[0].DirectionY, 1.0f);
  EXPECT_FLOAT_EQ(columns[0].Cards[2].Icons[0].DirectionY, -1.0f);
  EXPECT_FLOAT_EQ(columns[0].Cards[3].Icons[0].DirectionY, -1.0f);
  EXPECT_EQ(columns[1].Cards[2].ShownSlots, 2);  // the third slot is hidden
}

// Twelve rounds are given for a campaign of ten. Code 260 and the direction -1 belong to the last
// slot of the tenth column, the last one drawn; the same slot one column earlier has the ordinary
// code 258.
TEST_F(PurchaseHistoryTest, OnlyTheDefinitionsRoundsAreColumnsAndTheLastOnesLastSlotOpensLeft) {
  std::vector<RoundEntry> rounds;
  for (int32_t r = 1; r <= 12; ++r) rounds.push_back(Round(r, {{"i0", "i1", "i2"}, {}, {}, {}}));
  const std::vector<PurchaseColumn> columns =
      PlanPurchases(keys, definition, rounds, 10, 3, catalogue);
  ASSERT_EQ(columns.size(), 10u);
  EXPECT_EQ(columns[9].Cards[0].Icons[2].Code, 260);
  EXPECT_FLOAT_EQ(columns[9].Cards[0].Icons[2].DirectionX, -1.0f);
  EXPECT_EQ(columns[8].Cards[0].Icons[2].Code, 258);
}

TEST_F(RoundRecordTest, ARecordSurvivesItsStoredFormAndCountsOnlyTheRoundsPurchases) {
  auto definition = std::make_shared<simulation::CampaignDefinition>();
  simulation::Campaign campaign(definition);
  for (const char* name : {"Player", "Ada"}) {
    campaign.Participants.push_back(std::make_unique<simulation::Participant>(name));
  }
  simulation::Participant& ada = *campaign.Participants[1];
  ada.OwnedItems = {"x"};
  ada.Share = 20;
  ada.SetMoney(1500);
  ada.LastResult = 812.7f;
  // RecordRound reads the campaign as it stands, so each record has to be taken before Ada is
  // changed for the next round. The earlier records are passed in because purchases and prizes
  // come out as differences from them.
  const RoundEntry first = RecordRound(campaign, 1, {});
  ada.OwnedItems.push_back("y");
  ada.Share = 35;
  ada.IsOut = true;
  const RoundEntry second = RecordRound(campaign, 2, {first});
  EXPECT_EQ(second.Items[1].BoughtIds, (std::vector<std::string>{"y"}));
  // The summary stamps the round in which a participant is out.
  EXPECT_EQ(first.Items[1].Message, "");
  EXPECT_EQ(second.Items[1].Message, kOutMessageKey);
  // The prize is the growth of the shares since the earlier record: 35 - 20 = 15. Likewise x was
  // already bought in the first round, so the second lists just y.
  EXPECT_EQ(second.Prize, 15);
  // The result of 812.7 is stored as a whole number with its fraction cut off.
  EXPECT_EQ(first.Items[1].Score, 812);
  EXPECT_EQ(FromSection(ToSection(second)), second);
  // The round marks the participant that took most of its prize; a round without one no one,
  // nor does an entry stored before marks were kept.
  EXPECT_EQ(first.Marked, 1);
  EXPECT_EQ(second.Marked, 1);
  // Nothing has changed since the second record, so the third round has no prize and marks no one.
  // The -1 must also survive being stored.
  const RoundEntry third = RecordRound(campaign, 3, {first, second});
  EXPECT_EQ(third.Marked, -1);
  EXPECT_EQ(FromSection(ToSection(third)).Marked, -1);
  simulation::SaveSection older = ToSection(second);
  // A stored mark of 0 must read as no mark, not as slot 0, because entries without a mark hold
  // that value.
  older.ValueC = 0;
  EXPECT_EQ(FromSection(older).Marked, -1);
  // The local campaign's history shows each participant with its share.
  const ReportSource source = SourceFromCampaign(campaign, {first, second});
  const std::vector<RoundRow> rows = BuildRoundRows(source);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Values, (std::vector<int32_t>{0, 35}));
  EXPECT_EQ(rows[1].Keys, (std::vector<std::string>{"Player", "Ada"}));
}

}  // namespace
}  // namespace frontend::report
