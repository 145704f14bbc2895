/*
 * Plays campaigns from a small fixed definition and checks money, shares, level slots and queued
 * events after each public call. MakeDefinition fixes costs and incomes so that results can be
 * worked out by hand, MakeCampaign replaces the created slots with numbered ones, and
 * HandOutLevels gives the participants their slots. The tests then set up state directly and call
 * AdvancePeriod, AwardLot, ApplyLevelResult and others, in an order that matters because an
 * advance releases slots and steps the seed. Participant 0 is the player and the rest are computer
 * participants. Many expected amounts rest on the helpers' prices and start money.
 */
#include "simulation/campaign/campaign.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "simulation/campaign/auction_bidders.h"
#include "simulation/campaign/campaign_record_io.h"
#include "simulation/core/lcg_random.h"
#include "simulation/level/level_simulation.h"
#include "testing/simulation/sample_levels.h"

namespace simulation {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The small sample level with every price gate of the computed cost off but the depots and the
// links (whose length factors the model sets to 0), so a computer participant's level costs
// exactly 3 x (100 + 50) + 10 = 460 (three depots, their upgrade and one join), and earns exactly
// IncomeOffset = 1000: every computed result is 540.
std::string FixedCostConfig() {
  nlohmann::json config =
      nlohmann::json::parse(testing_support::ReadText("data/levels/small.json"));
  for (const char* gate : {"WalkerPrice", "ScannerPrice", "RevealPriceBase", "AttachmentPrice",
                           "WagonPrice", "NodeOptionPrice"}) {
    config[gate] = 0;
  }
  config["DepotPrices"] = {100, 50};
  config["DepotJoinPrice"] = 10;
  return config.dump();
}

// The income of 1000 less the cost of 460. It has to change together with the prices in
// FixedCostConfig and the IncomeOffset in MakeDefinition.
constexpr int32_t kComputedResult = 540;

// `participants` participants over one stage of participants x rounds level slots, with fixed
// round values `roundValue` each.
std::shared_ptr<CampaignDefinition> MakeDefinition(int participants = 3, int rounds = 2,
                                                   int32_t roundValue = 20) {
  auto d = std::make_shared<CampaignDefinition>();
  d->Name = "Fixture";
  d->StartMoney = 5000;
  d->LevelStartMoney = 2000;
  d->LevelConfigJson = FixedCostConfig();
  // An equal minimum and maximum leave the draw one outcome, so the depot count is 3 for any seed.
  d->IncomeModel.DepotCountMin = d->IncomeModel.DepotCountMax = FixedQ16::FromInt(3);
  d->IncomeModel.IncomeOffset = FixedQ16::FromInt(1000);
  for (int i = 0; i < participants; ++i)
    d->ParticipantTemplates.push_back({"P" + std::to_string(i), {}});
  Stage stage;
  stage.Key = "hills";
  stage.Points.push_back(ControlPoint{});
  // One slot per participant and round: the default of 3 participants and 2 rounds gives 6 slots,
  // at (0, 0) to (5, 0).
  for (int i = 0; i < participants * rounds; ++i) {
    stage.LevelPositions.emplace_back(FixedQ16::FromInt(i), FixedQ16::Zero);
  }
  d->Stages.push_back(stage);
  d->RoundValueSettings.emplace();
  d->RoundValueSettings->Kind = std::string(RoundValueSettings::FixedKind);
  // The count belongs to the value beside it: a count of 2 with the value 20 gives the round
  // values 20, 20.
  d->RoundValueSettings->Counts = {rounds};
  d->RoundValueSettings->Values = {roundValue};
  d->GeneratorSettings.emplace();
  d->GeneratorSettings->Kind = std::string(GeneratorSettings::StagePointsKind);
  // One unit is 1000 at a rate of 10%, so each unit held costs 1100 to repay.
  d->LoanUnitAmount = 1000;
  d->LoanBaseRate = 0.1f;
  return d;
}

// A campaign with its own level slots (one per stage position, Number and Seed = the index).
std::unique_ptr<Campaign> MakeCampaign(std::shared_ptr<const CampaignDefinition> d,
                                       uint64_t seed = 7) {
  std::unique_ptr<Campaign> campaign = Campaign::Create(std::move(d), seed);
  // The slots made by Create are dropped so that numbers and seeds do not depend on how a stage
  // generates them. The loop uses the first stage alone; a test with more stages has no slots for
  // the later ones.
  campaign->Levels.clear();
  for (std::size_t i = 0; i < campaign->Def().Stages[0].LevelPositions.size(); ++i) {
    CampaignLevel level(campaign->Def().Stages[0].LevelPositions[i]);
    level.Number = static_cast<int32_t>(i);
    level.Seed = i;
    campaign->Levels.push_back(level);
  }
  return campaign;
}

// Every participant takes the next free slot, as the stage auction would, while there is one.
void HandOutLevels(Campaign& campaign) {
  // Kept across the participants, so no two get the same slot. With slots 0 to 2 completed, three
  // participants receive 3, 4 and 5. IsOut is not looked at: a participant who is out gets a slot
  // as well.
  std::size_t next = 0;
  for (const auto& participant : campaign.Participants) {
    while (next < campaign.Levels.size() && campaign.Levels[next].CompletedRound) ++next;
    // Those left over when the slots run out keep the LevelIndex they had before.
    if (next == campaign.Levels.size()) return;
    participant->LevelIndex = static_cast<int32_t>(next++);
  }
}

std::vector<int32_t> Money(const Campaign& campaign) {
  std::vector<int32_t> money;
  for (const auto& p : campaign.Participants) money.push_back(p->Money());
  return money;
}

// A shorter list leaves the remaining participants as they are; a longer one would index past the
// end of Participants.
void SetShares(Campaign& campaign, std::vector<int32_t> shares) {
  for (std::size_t i = 0; i < shares.size(); ++i) campaign.Participants[i]->Share = shares[i];
}

void SetMoney(Campaign& campaign, std::vector<int32_t> money) {
  for (std::size_t i = 0; i < money.size(); ++i) campaign.Participants[i]->SetMoney(money[i]);
}

// --- creation and the round ---

TEST(CampaignCreate, StartsAtRoundOneWithTheStartMoney) {
  const auto campaign = MakeCampaign(MakeDefinition());
  EXPECT_EQ(campaign->Name, "Fixture");
  EXPECT_EQ(campaign->Round, 1);
  EXPECT_EQ(campaign->Seed, 7u);
  EXPECT_EQ(campaign->InitialSeed, 7u);
  EXPECT_THAT(campaign->RoundValues, ElementsAre(20, 20));
  EXPECT_THAT(Money(*campaign), ElementsAre(5000, 5000, 5000));
  EXPECT_EQ(campaign->Player().Name, "P0");
  EXPECT_EQ(campaign->LatestOpenLevelNumber, -1);
  EXPECT_EQ(campaign->FinalRoundValue, -1);
  EXPECT_THROW((void)Campaign::Create(nullptr, 1), std::invalid_argument);
  // An unknown kind is an error in the definition's data and has its own exception type, apart
  // from the std::invalid_argument for a missing definition.
  auto unknown = MakeDefinition();
  unknown->RoundValueSettings->Kind = "lottery";
  EXPECT_THROW((void)Campaign::Create(unknown, 1), CampaignDefinitionException);
}

// With the skip set, the call pays nothing, releases no slot and leaves round and seed alone. It
// uses up the flag, so the call after it advances normally.
TEST(CampaignAdvance, RightAfterALevelStartOnlyClearsTheSkip) {
  auto campaign = MakeCampaign(MakeDefinition());
  HandOutLevels(*campaign);
  campaign->SkipNextAdvance = true;
  campaign->AdvancePeriod();
  EXPECT_FALSE(campaign->SkipNextAdvance);
  EXPECT_EQ(campaign->Round, 1);
  EXPECT_EQ(campaign->Seed, 7u);
  EXPECT_THAT(Money(*campaign), ElementsAre(5000, 5000, 5000));
  EXPECT_EQ(campaign->Participants[1]->LevelIndex, 1);
}

TEST(CampaignAdvance, ComputedResultsRepaymentReleaseAndSeed) {
  auto campaign = MakeCampaign(MakeDefinition());
  HandOutLevels(*campaign);
  // The player holds slot 0 here but gets no computed result: its money moves by the repayment
  // alone, because its income comes through ApplyLevelResult.
  Participant& player = campaign->Player();
  player.LoanUnits = 2;
  // LoanUnits is set directly, which brings no money, so the 2000 that two units are worth are
  // added by hand.
  player.SetMoney(player.Money() + 2000);
  player.AcceptedOffers = {4};
  campaign->Participants[2]->IsOut = true;
  campaign->SideEventDone = true;
  campaign->AdvancePeriod();

  EXPECT_EQ(campaign->Round, 2);
  // The player repays 2 units at 10%; the second participant earns its computed result; the
  // third is out.
  EXPECT_THAT(Money(*campaign), ElementsAre(7000 - 2200, 5000 + kComputedResult, 5000));
  EXPECT_FLOAT_EQ(campaign->Participants[1]->LastResult, static_cast<float>(kComputedResult));
  EXPECT_EQ(player.LoanUnits, 0);
  EXPECT_THAT(player.AcceptedOffers, IsEmpty());
  EXPECT_FALSE(campaign->SideEventDone);
  EXPECT_FALSE(campaign->AnyParticipantHasLevel());
  EXPECT_EQ(campaign->Participants[1]->LastLevelNumber, 1);
  // The slot was held in round 1 but records 2, the number of the round being entered.
  EXPECT_EQ(campaign->Levels[1].CompletedRound, 2);
  // This slot belonged to the participant who is out. It earned nothing, yet its slot is completed
  // like the others and cannot be handed out again.
  EXPECT_EQ(campaign->Levels[2].CompletedRound, 2);
  EXPECT_FALSE(campaign->Levels[3].CompletedRound.has_value());
  // Two seed steps in a normal round: after the drawn value and after the deals.
  LcgRandom step = LcgRandom::Create(7);
  // The campaign's seed is the generator's state, so the expected value comes from making the same
  // two steps from the start seed 7. A step added to or removed from the round changes everything
  // drawn later.
  step.Step().Step();
  EXPECT_EQ(campaign->Seed, static_cast<uint64_t>(step.State()));
  EXPECT_EQ(campaign->DrawnRoundValue, -1);
}

TEST(CampaignAdvance, AMoneyHandlerThatSkipsAgainKeepsTheRound) {
  auto campaign = MakeCampaign(MakeDefinition());
  HandOutLevels(*campaign);
  // Participant 1 changes in the middle of the advance, when its computed result is booked. The
  // flag was clear when the call began, so this covers a skip requested while the round is already
  // being processed.
  base::Subscription s =
      campaign->Participants[1]->Changed.Subscribe([&] { campaign->SkipNextAdvance = true; });
  campaign->AdvancePeriod();
  EXPECT_EQ(campaign->Round, 1);
  // The request is still standing after the call: it was not used up by the advance in which it
  // was made.
  EXPECT_TRUE(campaign->SkipNextAdvance);
}

TEST(CampaignAdvance, TheNextRoundsOffersComeFromTheRunningSeed) {
  auto d = MakeDefinition(1, 3);
  OfferTemplate walker;
  walker.Id = "extra-walker";
  // A probability of one makes the offer appear for any seed, so the list cannot be empty by
  // chance.
  walker.Probability = FixedQ16::One;
  walker.MinPrices = {FixedQ16::FromInt(400)};
  walker.MaxPrices = {FixedQ16::FromInt(800)};
  d->OfferTemplates = {walker};
  auto campaign = MakeCampaign(d);
  // Taken before the call because the advance steps the seed; the offers are drawn from the state
  // before those steps.
  const uint64_t seed = campaign->Seed;
  campaign->AdvancePeriod();
  EXPECT_EQ(campaign->Offers, d->GenerateOffers(seed, 0));
  ASSERT_EQ(campaign->Offers.size(), 1u);
  // Past the stages the offers of the last round stay.
  campaign->Round = 3;
  const std::vector<PricedOffer> before = campaign->Offers;
  campaign->AdvancePeriod();
  EXPECT_EQ(campaign->Offers, before);
}

TEST(CampaignAdvance, NoDealsWhileEveryArtifactBelongsToALaterStage) {
  auto d = MakeDefinition(1, 2);
  d->Stages.push_back(d->Stages[0]);
  d->Stages[1].Key = "peaks";
  ArtifactDefinition crown;
  crown.Key = "crown";
  // One participant with two slots makes two rounds in the first stage, so round 2 is still in
  // "hills" and nothing from "peaks" can be dealt, although two deals per round are asked for.
  crown.StageKey = "peaks";
  d->Artifacts = std::vector<ArtifactDefinition>{crown};
  d->DealsPerRound = 2;
  auto campaign = MakeCampaign(d);
  // A deal left from before shows that the list is emptied, not merely left without additions.
  campaign->ArtifactDeals.push_back(ArtifactDeal{});
  campaign->AdvancePeriod();
  EXPECT_EQ(campaign->Round, 2);
  EXPECT_THAT(campaign->ArtifactDeals, IsEmpty());
}

// --- winner, loss and the end of the campaign ---

struct WinnerCase {
  std::string name;
  std::vector<int32_t> shares;
  // The lists run parallel to shares: entry i of each describes participant i.
  std::vector<bool> out;
  std::vector<int32_t> money;
  int32_t roundValue;
  int winner;  // index, -1 for none
};

// Lets the test framework print a failing case by its name instead of by the bytes of the struct.
void PrintTo(const WinnerCase& c, std::ostream* out) { *out << c.name; }

class CampaignWinner : public ::testing::TestWithParam<WinnerCase> {};

TEST_P(CampaignWinner, IsDecidedByShareThenByTheLastTwo) {
  const WinnerCase& c = GetParam();
  auto campaign = MakeCampaign(MakeDefinition(static_cast<int>(c.shares.size()), 2, c.roundValue));
  SetShares(*campaign, c.shares);
  SetMoney(*campaign, c.money);
  for (std::size_t i = 0; i < c.out.size(); ++i) campaign->Participants[i]->IsOut = c.out[i];
  // Winners are compared by address, with null for a case that has none, so a wrong participant
  // with equal values would still fail.
  const Participant* expected =
      c.winner < 0 ? nullptr : campaign->Participants[static_cast<std::size_t>(c.winner)].get();
  EXPECT_EQ(campaign->GetWinner(), expected);
}

// A share above 50 wins outright, and so does the last one left, whatever its share or money. With
// two left the money decides, but only when the current parcel is worth nothing: at 500 against
// 800 the second wins with a value of 0, and nobody does while 20 points are still to be sold.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignWinner,
    ::testing::Values(
        WinnerCase{"ShareAboveFifty", {60, 30, 10}, {false, false, false}, {0, 0, 0}, 20, 0},
        WinnerCase{"TwoLeftTheRicherWins", {40, 35, 25}, {false, false, true}, {500, 800, 0}, 0, 1},
        WinnerCase{"TwoLeftEqualMoneyTheEarlierWins",
                   {40, 35, 25},
                   {false, false, true},
                   {800, 800, 0},
                   0,
                   0},
        WinnerCase{"TwoLeftButTheParcelIsWorthPoints",
                   {40, 35, 25},
                   {false, false, true},
                   {500, 800, 0},
                   20,
                   -1},
        WinnerCase{"OneLeft", {10, 35, 25}, {true, false, true}, {0, 0, 0}, 20, 1},
        WinnerCase{"NoMajority", {40, 35, 25}, {false, false, false}, {0, 0, 0}, 0, -1}),
    [](const ::testing::TestParamInfo<WinnerCase>& info) { return info.param.name; });

// The parcel is worth 1 point, so the purchase takes the share from 50 to 51, exactly over the
// limit, and the price of 300 leaves 4700 of the 5000.
TEST(CampaignAwardLot, AMajorityBeforeTheLastRoundIsQueuedOnce) {
  auto campaign = MakeCampaign(MakeDefinition(3, 3, 1));
  Participant& second = *campaign->Participants[1];
  second.Share = 50;
  campaign->AwardLot(second, 300);
  EXPECT_EQ(second.Share, 51);
  EXPECT_EQ(second.Money(), 4700);
  ASSERT_EQ(campaign->PendingEvents.size(), 1u);
  EXPECT_EQ(campaign->PendingEvents[0].Participant, &second);
  EXPECT_EQ(campaign->PendingEvents[0].Kind, CampaignEventKind::MajorityReached);
  EXPECT_EQ(campaign->PendingEvents[0].Value, -1);
  // The value sold is set to 0 in the list, so the same round's points cannot be awarded a second
  // time.
  EXPECT_THAT(campaign->RoundValues, ElementsAre(0, 1, 1));
  EXPECT_EQ(campaign->GetCurrentRoundValue(), 0);

  // Moves on to a round whose value is still 1, since the first is used up. The share goes from 51
  // to 52 without a new event: the step over 50 is reported, not the state of being above it.
  campaign->Round = 2;
  second.Share = 51;
  campaign->AwardLot(second, 0);
  EXPECT_EQ(second.Share, 52);
  EXPECT_EQ(campaign->PendingEvents.size(), 1u);
  // The majority belongs to a rival, which already counts as the player's loss although rounds
  // remain.
  EXPECT_TRUE(campaign->HasPlayerLost());
}

TEST(CampaignDebt, TheLimitIsReachedAfterConsecutiveRoundsInDebt) {
  // Six rounds leave room for the five advances below to end in the last round. Passing it would
  // bring in eliminations, which queue events of their own.
  auto d = MakeDefinition(2, 6);
  d->DebtPeriodLimit = 3;
  auto campaign = MakeCampaign(d);
  Participant& player = campaign->Player();
  player.SetMoney(-1);
  campaign->AdvancePeriod();
  campaign->AdvancePeriod();
  EXPECT_EQ(campaign->DebtPeriods, 2);
  EXPECT_FALSE(campaign->HasPlayerLost());
  campaign->AdvancePeriod();
  // The third advance in debt brings the counter to the limit of 3, and reaching it is enough.
  EXPECT_EQ(campaign->DebtPeriods, 3);
  ASSERT_EQ(campaign->PendingEvents.size(), 1u);
  EXPECT_EQ(campaign->PendingEvents[0].Kind, CampaignEventKind::DebtLimitReached);
  EXPECT_EQ(campaign->PendingEvents[0].Participant, &player);
  EXPECT_TRUE(campaign->IsDebtLimitReached());
  EXPECT_TRUE(campaign->HasPlayerLost());
  EXPECT_TRUE(campaign->IsOver());
  campaign->AdvancePeriod();
  // Unlike a majority, the debt is reported again for each further round at or beyond the limit.
  EXPECT_EQ(campaign->PendingEvents.size(), 2u);

  // Money of exactly 0 is not debt. One such round sets the counter back to 0, and the loss is
  // withdrawn with it because it follows from the counter.
  player.SetMoney(0);
  campaign->AdvancePeriod();
  EXPECT_EQ(campaign->DebtPeriods, 0);
  EXPECT_FALSE(campaign->HasPlayerLost());
}

// The rounds in debt are still counted without a limit; neither an event nor a loss follows from
// them.
TEST(CampaignDebt, WithoutALimitTheDebtNeverLoses) {
  auto campaign = MakeCampaign(MakeDefinition(2, 6));
  campaign->Player().SetMoney(-100000);
  for (int i = 0; i < 5; ++i) campaign->AdvancePeriod();
  EXPECT_EQ(campaign->DebtPeriods, 5);
  EXPECT_THAT(campaign->PendingEvents, IsEmpty());
  EXPECT_FALSE(campaign->HasPlayerLost());
}

TEST(CampaignEnd, TheWeakestIsEliminatedAndItsShareAuctionedAgain) {
  auto campaign = MakeCampaign(MakeDefinition(4, 1, 25));
  // The player, with no share, goes out first and without an event. One of the remaining three is
  // then eliminated, and its 30 points become the parcel sold after the last round.
  SetShares(*campaign, {0, 30, 30, 40});
  SetMoney(*campaign, {1000, 900, 900, 100});
  campaign->AdvancePeriod();  // past the last round
  ASSERT_TRUE(campaign->IsPastLastRound());
  EXPECT_TRUE(campaign->Participants[0]->IsOut);
  // Of the two with share 30 and equal money, the earlier goes.
  EXPECT_TRUE(campaign->Participants[1]->IsOut);
  EXPECT_FALSE(campaign->Participants[2]->IsOut);
  EXPECT_EQ(campaign->FinalRoundValue, 30);
  EXPECT_EQ(campaign->GetCurrentRoundValue(), 30);
  ASSERT_EQ(campaign->PendingEvents.size(), 1u);
  EXPECT_EQ(campaign->PendingEvents[0].Kind, CampaignEventKind::ParticipantEliminated);
  EXPECT_EQ(campaign->PendingEvents[0].Participant, campaign->Participants[1].get());
  // For an elimination the event's value is the index of the participant in the list.
  EXPECT_EQ(campaign->PendingEvents[0].Value, 1);
  EXPECT_TRUE(campaign->HasPlayerLost());

  // Advancing again before the parcel is sold eliminates nobody and reports nothing.
  campaign->AdvancePeriod();
  // The parcel of 30 is still unsold, and while it is, a further advance removes nobody. Without
  // that rule, repeated calls would empty the campaign.
  EXPECT_FALSE(campaign->Participants[2]->IsOut);
  EXPECT_EQ(campaign->PendingEvents.size(), 1u);

  // The parcel goes to the fourth, whose share passes 50: it wins at once.
  campaign->AwardLot(*campaign->Participants[3], 50);
  // The 40 points held and the 30 bought. The sale also sets FinalRoundValue back to -1, so no
  // parcel is left to sell.
  EXPECT_EQ(campaign->Participants[3]->Share, 70);
  EXPECT_EQ(campaign->FinalRoundValue, -1);
  EXPECT_TRUE(campaign->Participants[2]->IsOut);
  ASSERT_EQ(campaign->PendingEvents.size(), 2u);
  EXPECT_EQ(campaign->PendingEvents[1].Kind, CampaignEventKind::ParticipantWon);
  EXPECT_EQ(campaign->PendingEvents[1].Participant, campaign->Participants[3].get());
  EXPECT_EQ(campaign->PendingEvents[1].Value, 3);
}

TEST(CampaignEnd, OfTheLastTwoTheRicherWinsAtOnce) {
  auto campaign = MakeCampaign(MakeDefinition(3, 1, 25));
  // The player's 9000 does not count, as it goes out with a share of 0. That leaves 700 against
  // 800 at equal shares, and the richer wins in the same advance, without a parcel being offered.
  SetShares(*campaign, {0, 40, 40});
  SetMoney(*campaign, {9000, 700, 800});
  campaign->AdvancePeriod();
  EXPECT_EQ(campaign->GetWinner(), campaign->Participants[2].get());
  EXPECT_TRUE(campaign->Participants[1]->IsOut);
  ASSERT_EQ(campaign->PendingEvents.size(), 1u);
  EXPECT_EQ(campaign->PendingEvents[0].Kind, CampaignEventKind::ParticipantWon);
  EXPECT_EQ(campaign->FinalRoundValue, -1);
}

TEST(CampaignEnd, ThePlayerWinsOrIsEliminated) {
  auto won = MakeCampaign(MakeDefinition(2, 1));
  SetShares(*won, {60, 40});
  won->AdvancePeriod();
  ASSERT_EQ(won->PendingEvents.size(), 1u);
  EXPECT_EQ(won->PendingEvents[0].Kind, CampaignEventKind::PlayerWon);
  EXPECT_TRUE(won->HasPlayerWon());
  // A win alone does not make the campaign over; a level in progress has to come with it. A loss
  // needs no such condition, as the debt test shows.
  EXPECT_FALSE(won->IsOver());
  won->LevelInProgress = true;
  EXPECT_TRUE(won->IsOver());

  auto eliminated = MakeCampaign(MakeDefinition(3, 1));
  SetShares(*eliminated, {10, 45, 45});
  eliminated->AdvancePeriod();
  ASSERT_EQ(eliminated->PendingEvents.size(), 1u);
  // The player's elimination has its own kind of event, where a computer participant's is
  // ParticipantEliminated.
  EXPECT_EQ(eliminated->PendingEvents[0].Kind, CampaignEventKind::PlayerEliminated);
  EXPECT_TRUE(eliminated->HasPlayerLost());
}

// Past the last round with nobody above half the campaign is not decided yet: the weakest goes
// out and the share sold again decides it. A majority, or a loss, decides it at once.
TEST(CampaignEnd, IsDecidedOnlyOnceItHasItsOutcome) {
  auto undecided = MakeCampaign(MakeDefinition(3, 1));
  // The weakest, at 20, goes out and leaves 40 against 40. The second is richer, but money does
  // not decide while the 20 points are for sale. When the player buys them its share is 60, a
  // majority.
  SetShares(*undecided, {40, 40, 20});
  SetMoney(*undecided, {3000, 9000, 9000});
  undecided->AdvancePeriod();
  ASSERT_TRUE(undecided->IsPastLastRound());
  EXPECT_TRUE(undecided->Participants[2]->IsOut);
  EXPECT_EQ(undecided->GetCurrentRoundValue(), 20);
  EXPECT_EQ(undecided->GetWinner(), nullptr);
  EXPECT_FALSE(undecided->IsDecided());
  EXPECT_FALSE(undecided->IsOver());
  // The sale of the share: the poorer player buys it and wins.
  undecided->AwardLot(undecided->Player(), 100);
  EXPECT_EQ(undecided->GetWinner(), &undecided->Player());
  EXPECT_TRUE(undecided->IsDecided());
  EXPECT_TRUE(undecided->HasPlayerWon());

  struct Case {
    const char* name;
    std::vector<int32_t> shares;
    bool pastLastRound;
    bool decided;
  };
  // Before the end the two majorities differ: a rival's is the player's loss and decides at once,
  // while the player's own leaves the campaign open.
  const Case cases[] = {
      {"a majority past the last round", {60, 20, 20}, true, true},
      {"a rival's majority before it", {20, 60, 20}, false, true},
      {"the player's majority before it", {60, 20, 20}, false, false},
      {"the player the weakest at the end", {10, 45, 45}, true, true},
      {"nobody ahead before the end", {40, 40, 20}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto campaign = MakeCampaign(MakeDefinition(3, 2));
    SetShares(*campaign, c.shares);
    campaign->AdvancePeriod();
    // With two rounds the first advance only enters the last round; it takes the second to pass
    // it.
    if (c.pastLastRound) campaign->AdvancePeriod();
    ASSERT_EQ(campaign->IsPastLastRound(), c.pastLastRound);
    EXPECT_EQ(campaign->IsDecided(), c.decided);
  }
}

TEST(CampaignRoundValue, BeyondTheListIsZeroAndAnEmptyListIsAnError) {
  auto campaign = MakeCampaign(MakeDefinition(1, 3));
  campaign->RoundValues = {5};
  // The list has one entry, so round 2 lies beyond it and reads as a parcel worth nothing. A list
  // without entries is treated as a broken campaign instead.
  campaign->Round = 2;
  EXPECT_EQ(campaign->GetCurrentRoundValue(), 0);
  campaign->RoundValues.clear();
  EXPECT_THROW((void)campaign->GetCurrentRoundValue(), std::logic_error);
}

// --- purchases, extensions, levels, loans ---

TEST(CampaignShop, RefusedPurchasesChangeNothing) {
  auto d = MakeDefinition();
  ShopItem pump;
  pump.Id = "pump";
  pump.Price = 1000;
  // Each variant copies the affordable item and changes one thing, so its refusal has a single
  // cause: the round, an item not owned yet, or a price of 5001 against the 5000 in hand.
  ShopItem late = pump;
  late.Id = "late";
  late.MinRound = 2;
  ShopItem needsPump = pump;
  needsPump.Id = "big-pump";
  needsPump.Requires = std::vector<std::string>{"pump"};
  ShopItem dear = pump;
  dear.Id = "dear";
  dear.Price = 5001;
  d->ShopItems = {pump, late, needsPump, dear};
  auto campaign = MakeCampaign(d);
  Participant& player = campaign->Player();
  for (const ShopItem& item : {late, needsPump, dear}) {
    EXPECT_FALSE(campaign->TryBuyItem(player, item)) << item.Id;
  }
  EXPECT_EQ(player.Money(), 5000);
  EXPECT_THAT(player.OwnedItems, IsEmpty());
  EXPECT_TRUE(campaign->TryBuyItem(player, pump));
  // The item is owned by now, so the same call that just succeeded is refused. The item that
  // requires it can be bought from here on, which makes two purchases of 1000.
  EXPECT_FALSE(campaign->TryBuyItem(player, pump));
  EXPECT_TRUE(campaign->TryBuyItem(player, needsPump));
  EXPECT_THAT(player.OwnedItems, ElementsAre("pump", "big-pump"));
  EXPECT_EQ(player.Money(), 3000);
  campaign->Round = 2;
  EXPECT_TRUE(campaign->IsItemAvailable(late, player));
}

TEST(CampaignShop, OffersArePaidForWhenTheMoneyCoversThem) {
  auto campaign = MakeCampaign(MakeDefinition());
  Participant& player = campaign->Player();
  PricedOffer offer;
  offer.Number = 3;
  offer.Price = 4000;
  campaign->TryAcceptOffer(player, offer);
  EXPECT_EQ(player.Money(), 1000);
  // The 1000 left does not cover 4000, so neither the money nor the list changes. The list holds
  // the offer's Number, 3, and not a position in a list.
  campaign->TryAcceptOffer(player, offer);
  EXPECT_EQ(player.Money(), 1000);
  EXPECT_THAT(player.AcceptedOffers, ElementsAre(3));
}

TEST(CampaignExtensions, OnlyWhileSomeAreLeft) {
  auto campaign = MakeCampaign(MakeDefinition());
  Participant& player = campaign->Player();
  // With none left the call does nothing: the count stays at 0 instead of going negative, and the
  // used mark is not set.
  campaign->UseExtension(player);
  EXPECT_FALSE(player.ExtensionUsed);
  EXPECT_EQ(player.ExtensionsLeft, 0);
  player.ExtensionsLeft = 1;
  campaign->UseExtension(player);
  EXPECT_TRUE(player.ExtensionUsed);
  EXPECT_EQ(player.ExtensionsLeft, 0);
}

TEST(CampaignLevels, LatestOpenLevelOfTheCurrentStage) {
  auto campaign = MakeCampaign(MakeDefinition(1, 3));
  EXPECT_EQ(campaign->GetLatestOpenLevelNumber(), 2);
  // Puts the stored number back to -1, as a new campaign has it, so the second query starts from
  // the same state as the first.
  campaign->LatestOpenLevelNumber = -1;
  for (CampaignLevel& level : campaign->Levels) level.CompletedRound = 1;
  EXPECT_EQ(campaign->GetLatestOpenLevelNumber(), -1);
  // The campaign has slots 0 to 2. An index beyond them throws instead of reading past the list.
  campaign->Player().LevelIndex = 9;
  EXPECT_THROW((void)campaign->GetLevel(campaign->Player()), std::out_of_range);
}

TEST(CampaignLoans, RepaymentAndRates) {
  auto campaign = MakeCampaign(MakeDefinition());
  Participant& player = campaign->Player();
  EXPECT_EQ(campaign->GetLoanRepayment(player), 0);
  player.LoanUnits = 3;
  EXPECT_EQ(campaign->GetLoanRepayment(player), 3300);
  // The interest is asked for the units already held plus the two in question: 3 + 2 = 5.
  EXPECT_FLOAT_EQ(campaign->GetLoanInterestWith(player, 2).Units, 5.0f);
}

TEST(CampaignRounds, RoundsUntilAStage) {
  auto d = MakeDefinition(2, 2);
  d->Stages.push_back(d->Stages[0]);
  // The number of positions is what counts here: 6 positions for 2 participants make 3 rounds, and
  // the 4 of the first stage make 2.
  d->Stages[1].LevelPositions.resize(6);
  d->GeneratorSettings->Intro.emplace();
  d->GeneratorSettings->Intro->LevelPositions = std::vector<FixedVector2>(2);
  auto campaign = MakeCampaign(d);
  EXPECT_EQ(campaign->GetStageRoundCount(1), 3);
  // The intro's two positions count as two rounds ahead of the first stage. Adding the stages' 2
  // and 3 rounds gives 2, 4 and 7; index 2, one past the last stage, gives the total.
  EXPECT_EQ(campaign->GetRoundsUntil(0), 2);
  EXPECT_EQ(campaign->GetRoundsUntil(1), 4);
  EXPECT_EQ(campaign->GetRoundsUntil(2), 7);
}

TEST(CampaignCardGame, PriceAndRewardOfTheStage) {
  auto d = MakeDefinition();
  // One entry serves the single stage. A round past the stages has no entry, and the query throws
  // instead of falling back to the last price.
  d->CardGamePrices = {150};
  d->CardGameRewards = {900};
  auto campaign = MakeCampaign(d);
  EXPECT_FLOAT_EQ(campaign->GetCardGamePrice(), 150.0f);
  EXPECT_FLOAT_EQ(campaign->GetCardGameReward(), 900.0f);
  campaign->Round = 99;
  EXPECT_THROW((void)campaign->GetCardGamePrice(), std::out_of_range);
}

// --- level results ---

std::unique_ptr<LevelSimulation> FinishedLevel(const std::string& artifact) {
  auto config = std::make_shared<const LevelConfig>(testing_support::LoadConfig("small"));
  auto simulation =
      LevelSimulation::Create(config, LevelDefinition::CreateDefault(),
                              testing_support::LoadSetup("small", 3), false, true, false);
  // The figures are written into the statistics directly, so no level has to be played to have a
  // result to apply.
  simulation->Statistics()->PeriodCloseAmount = FixedQ32::FromInt(1234);
  simulation->Statistics()->LastArtifactKey = artifact;
  simulation->LevelState().ExtensionsLeft = 2;
  return simulation;
}

TEST(CampaignLevelResult, PaysTheProfitBooksTheArtifactAndAdvances) {
  auto campaign = MakeCampaign(MakeDefinition());
  HandOutLevels(*campaign);
  Participant& player = campaign->Player();
  // This flag and HoldsEarlierStageArtifact are set beforehand so that the checks below show the
  // result clearing them, not just finding them clear.
  player.ExtensionUsed = true;
  campaign->HoldsEarlierStageArtifact = true;
  auto level = FinishedLevel("lamp");
  // Computed before the result is applied, so the expected amount cannot be affected by what the
  // campaign does with the level.
  const int32_t profit = level->Statistics()->ComputeProfit();
  campaign->ApplyLevelResult(*level);
  EXPECT_EQ(player.Money(), 5000 + profit);
  EXPECT_FLOAT_EQ(player.LastResult, static_cast<float>(profit));
  EXPECT_EQ(player.ExtensionsLeft, 2);
  EXPECT_FALSE(player.ExtensionUsed);
  EXPECT_FALSE(campaign->HoldsEarlierStageArtifact);
  EXPECT_EQ(player.ArtifactCounts.at("lamp"), 1);
  // Applying the result advances the round itself; a caller that also called AdvancePeriod would
  // have to reckon with a second advance.
  EXPECT_EQ(campaign->Round, 2);
  ASSERT_NE(campaign->Statistics, nullptr);

  // The campaign's sum is its own object: the level's statistics do not move it afterwards.
  level->Statistics()->PeriodCloseAmount = FixedQ32::FromInt(99999);
  EXPECT_EQ(campaign->Statistics->PeriodCloseAmount, FixedQ32::FromInt(1234));

  auto second = FinishedLevel("");
  campaign->ApplyLevelResult(*second);
  EXPECT_EQ(player.ArtifactCounts.size(), 1u);
  // Amounts add up over the levels: 1234 + 1234. The 99999 written into the first level afterwards
  // is not in the sum.
  EXPECT_EQ(campaign->Statistics->PeriodCloseAmount, FixedQ32::FromInt(2468));
}

TEST(CampaignLevelResult, ALevelWithoutStatisticsIsRefusedBeforeAnyChange) {
  auto campaign = MakeCampaign(MakeDefinition());
  auto config = std::make_shared<const LevelConfig>(testing_support::LoadConfig("small"));
  // Differs from FinishedLevel in the second flag, without which the level has no statistics. The
  // refusal has to come before anything is booked, so the round is still 1.
  auto level = LevelSimulation::Create(config, LevelDefinition::CreateDefault(),
                                       testing_support::LoadSetup("small", 3), false, false, false);
  EXPECT_THROW(campaign->ApplyLevelResult(*level), std::invalid_argument);
  EXPECT_EQ(campaign->Round, 1);
}

// --- opponents ---

TEST(CampaignPlanOpponents, ComputerParticipantsBuyTheirPlansAndTellIt) {
  auto d = MakeDefinition();
  ShopItem pump;
  pump.Id = "pump";
  pump.Price = 1000;
  pump.PlanScore = 5;
  d->ShopItems = {pump};
  auto campaign = MakeCampaign(d);
  // 3500 would cover the price of 1000, yet this participant buys nothing: a plan takes more than
  // the bare price in hand. The other one, with 5000, buys and is left with 4000.
  campaign->Participants[2]->SetMoney(3500);
  std::vector<std::string> bought;
  // The handler collects what it is told, so an event that is never raised shows up as an empty
  // list instead of passing unnoticed.
  base::Subscription s =
      campaign->ItemsBought.Subscribe([&](EventSender sender, const ItemsBoughtEventArgs& args) {
        EXPECT_EQ(sender, campaign.get());
        EXPECT_EQ(args.Round, 1);
        for (const ShopItem* item : args.Items)
          bought.push_back(args.Participant->Name + ":" + item->Id);
      });
  campaign->PlanOpponents();
  EXPECT_THAT(bought, ElementsAre("P1:pump"));
  EXPECT_THAT(Money(*campaign), ElementsAre(5000, 4000, 3500));
  EXPECT_THAT(campaign->Player().OwnedItems, IsEmpty());
}

// --- computed results ---

struct PeriodCase {
  std::string name;
  std::optional<int32_t> periods;  // the round's RoundPeriodCounts entry; none: no entry
  int32_t result;
};

void PrintTo(const PeriodCase& c, std::ostream* out) { *out << c.name; }

class ComputedResultPeriods : public ::testing::TestWithParam<PeriodCase> {};

// The cost of 460 is scaled by the year fraction periods / 12 (raw, truncated); the income of
// 1000 has no draw to scale.
TEST_P(ComputedResultPeriods, ScaleTheCostByTheYearFraction) {
  auto d = MakeDefinition();
  // The one entry belongs to round 1, the round the campaign is in. Without a list the cost is not
  // scaled.
  if (GetParam().periods) d->RoundPeriodCounts = std::vector<int32_t>{*GetParam().periods};
  auto campaign = MakeCampaign(d);
  HandOutLevels(*campaign);
  EXPECT_EQ(campaign->ComputeParticipantIncome(*campaign->Participants[1]), GetParam().result);
}

// No entry costs as much as twelve periods. Four periods do not divide evenly: 460 x 4 / 12 is
// 153.33, of which 153 is charged, leaving 847.
INSTANTIATE_TEST_SUITE_P(Cases, ComputedResultPeriods,
                         ::testing::Values(PeriodCase{"NoEntry", std::nullopt, 1000 - 460},
                                           PeriodCase{"ThreePeriods", 3, 1000 - 115},
                                           PeriodCase{"SixPeriods", 6, 1000 - 230},
                                           PeriodCase{"TwelvePeriods", 12, 1000 - 460},
                                           PeriodCase{"FourPeriodsTruncated", 4, 1000 - 153}),
                         [](const ::testing::TestParamInfo<PeriodCase>& info) {
                           return info.param.name;
                         });

TEST(ComputedResult, ThePeriodScaleAppliesToTheScaledDraws) {
  auto d = MakeDefinition();
  // Entry 0 belongs to round 1 and entry 1 to round 2, so changing Round is enough to go from 3
  // periods to 6.
  d->RoundPeriodCounts = std::vector<int32_t>{3, 6};
  // An extra income of 200 drawn from a range of one value, scaled by 0.5 and then by 0.75.
  d->IncomeModel.ExtraDrawMin = d->IncomeModel.ExtraDrawMax = FixedQ16::FromInt(200);
  d->IncomeModel.IncomeFactor = FixedQ16::One;
  d->IncomeModel.FirstShareABase = d->IncomeModel.FirstShareBBase = d->IncomeModel.FirstShareCBase =
      FixedQ16::One;
  auto campaign = MakeCampaign(d);
  // HandOutLevels gives slot 1 to participant 1, so the value has to be set on that slot to reach
  // the result computed below.
  campaign->Levels[1].ValueA = 1;  // E = 1 first-kind unit sold
  HandOutLevels(*campaign);
  // The extra 200 is halved while the cost is cut to a quarter, and the offset of 1000 is not
  // scaled: 985 in all. In round 2 the same parts give 150 + 1000 - 230 = 920.
  EXPECT_EQ(campaign->ComputeParticipantIncome(*campaign->Participants[1]), 100 + 1000 - 115);
  campaign->Round = 2;
  EXPECT_EQ(campaign->ComputeParticipantIncome(*campaign->Participants[1]), 150 + 1000 - 230);
}

TEST(ComputedResult, TheRoundMultiplierOfEveryRoundScalesBothSides) {
  auto d = MakeDefinition(3, 2);
  // The factor applies to the whole income and the whole cost: 2 gives 2000 - 920 = 1080, and 0.5
  // gives 500 - 230 = 270.
  d->IncomeModel.RoundMultipliers = std::make_shared<const std::vector<RoundMultiplier>>(
      std::vector<RoundMultiplier>{{1, FixedQ32::FromInt(2)}, {2, FixedQ32::FromDouble(0.5)}});
  auto campaign = MakeCampaign(d);
  HandOutLevels(*campaign);
  EXPECT_EQ(campaign->ComputeParticipantIncome(*campaign->Participants[1]), 2000 - 920);
  // The last round takes the last entry's factor.
  campaign->Round = 2;
  EXPECT_EQ(campaign->ComputeParticipantIncome(*campaign->Participants[1]), 500 - 230);
}

TEST(ComputedResult, OwnedItemsChangeTheConfigurationAndTheModel) {
  auto d = MakeDefinition();
  ShopItem joins;
  joins.Id = "joins";
  // Modifiers act on the level configuration and so on the cost: the join price rises from 10 to
  // 110 and the total from 460 to 560. ModelModifiers act on the income model. Both take their
  // value as a raw 16.16 number.
  joins.Modifiers = {
      ModifierDefinition{"PropertySetModifier", "DepotJoinPrice", FixedQ16::FromInt(110).raw, 0}};
  ShopItem sales;
  sales.Id = "sales";
  sales.ModelModifiers = std::vector<ModifierDefinition>{
      ModifierDefinition{"PropertySetModifier", "IncomeOffset", FixedQ16::FromInt(2000).raw, 0}};
  d->ShopItems = {joins, sales};
  auto campaign = MakeCampaign(d);
  HandOutLevels(*campaign);
  Participant& rival = *campaign->Participants[1];
  // The unknown item stands between the two known ones, so the test fails if it throws or if it
  // keeps the items after it from being applied.
  rival.OwnedItems = {"joins", "gone-from-the-shop", "sales"};
  rival.AcceptedOffers = {0};
  const int32_t first = campaign->ComputeParticipantIncome(rival);
  EXPECT_EQ(first, 2000 - 560);
  EXPECT_THAT(rival.AcceptedOffers, IsEmpty());
  // A second computation starts again from the unmodified definition; modifiers that piled up on
  // shared data would give another amount.
  EXPECT_EQ(campaign->ComputeParticipantIncome(rival), first);
  // The definition's model is not changed by the owner's copy.
  EXPECT_EQ(campaign->Def().IncomeModel.IncomeOffset, FixedQ16::FromInt(1000));
}

TEST(ComputedResult, NeedsALevelSlot) {
  auto campaign = MakeCampaign(MakeDefinition());
  // The offers must survive the refusal, so the missing slot has to be noticed before the
  // computation clears them.
  campaign->Participants[1]->AcceptedOffers = {1};
  EXPECT_THROW((void)campaign->ComputeParticipantIncome(*campaign->Participants[1]),
               std::invalid_argument);
  EXPECT_THAT(campaign->Participants[1]->AcceptedOffers, ElementsAre(1));
}

// The entry's income is the computed result of the slot held now, without the computation's
// lasting effect; without a slot it is 0.
TEST(ComputedResult, TheIncomeForTheEntryKeepsTheAcceptedOffers) {
  auto campaign = MakeCampaign(MakeDefinition());
  Participant& rival = *campaign->Participants[1];
  rival.AcceptedOffers = {1};
  EXPECT_EQ(campaign->GetIncomeForEntry(rival), 0);
  HandOutLevels(*campaign);
  EXPECT_EQ(campaign->GetIncomeForEntry(rival), 1000 - 460);
  EXPECT_THAT(rival.AcceptedOffers, ElementsAre(1));
  // Called last because this computation clears the accepted offers, which the line above still
  // needs.
  EXPECT_EQ(campaign->ComputeParticipantIncome(rival), 1000 - 460);
}

// --- bids ---

TEST(AuctionBidders, OnlyThePlayerLeftPlansNoBid) {
  auto campaign = MakeCampaign(MakeDefinition());
  // The player never gets a planned bid, so with both rivals out nobody is left to plan for and
  // the list is empty.
  campaign->Participants[1]->IsOut = campaign->Participants[2]->IsOut = true;
  EXPECT_THAT(
      AuctionBidders::PlanBids(LotAuctionBidderParameters::CreateDefault(), *campaign, 1, 10),
      IsEmpty());
}

// No random part and no cap: the share of the money grows linearly from the round before the
// first parcel worth points to the last round.
LotAuctionBidderParameters PlainShares() {
  LotAuctionBidderParameters p;
  p.BudgetShareFirst = 0.0f;
  p.BudgetShareLast = 1.0f;
  p.BudgetShareSpread = 0.0f;
  // High enough that the cap stays out of reach with the money used in these tests, so a bid shows
  // the budget share alone.
  p.CapFactor = 100.0f;
  p.CapSpread = 0.0f;
  return p;
}

TEST(AuctionBidders, ShareOfTheMoneyByProgress) {
  auto campaign = MakeCampaign(MakeDefinition(3, 4));
  campaign->RoundValues = {0, 10, 10, 10};
  campaign->Round = 2;
  SetMoney(*campaign, {1000, 1000, -400});
  const auto bids = AuctionBidders::PlanBids(PlainShares(), *campaign, 5, 10);
  // One bid for each computer participant, in list order and without the player, so bids[0]
  // belongs to participant 1.
  ASSERT_EQ(bids.size(), 2u);
  EXPECT_EQ(bids[0].first, campaign->Participants[1].get());
  // Progress (2 - 1) / (4 - 1); a bidder in debt plans a negative price.
  EXPECT_EQ(bids[0].second, 333);
  // A third of -400 is -133.33, and the result is rounded down, not towards 0.
  EXPECT_EQ(bids[1].second, -134);

  // Without any parcel worth points the first index is -1: (Round + 1) / (n + 1).
  campaign->RoundValues = {0, 0, 0};
  // With round 2 and three entries the progress is 3 / 4, hence 750 of 1000.
  EXPECT_EQ(AuctionBidders::PlanBids(PlainShares(), *campaign, 5, 10)[0].second, 750);
}

TEST(AuctionBidders, NoMajorityByBidBeforeTheLastRoundIsPassed) {
  auto campaign = MakeCampaign(MakeDefinition(3, 2));
  campaign->Participants[1]->Share = 41;
  // 41 + 10 would pass 50, so the bidder stays in the list with a price of 0. With 9 points it
  // would reach exactly 50, which is allowed.
  EXPECT_EQ(AuctionBidders::PlanBids(PlainShares(), *campaign, 5, 10)[0].second, 0);
  EXPECT_NE(AuctionBidders::PlanBids(PlainShares(), *campaign, 5, 9)[0].second, 0);
  // Past the last round the parcel is the final one, and there a bid that would bring the majority
  // is no longer held back.
  campaign->Round = 3;
  campaign->FinalRoundValue = 10;
  EXPECT_NE(AuctionBidders::PlanBids(PlainShares(), *campaign, 5, 10)[0].second, 0);
}

TEST(AuctionBidders, ABidderRicherThanAllOthersIsCapped) {
  auto campaign = MakeCampaign(MakeDefinition(3, 2));
  LotAuctionBidderParameters p = PlainShares();
  // Equal shares at both ends make the progress irrelevant: each bidder is ready to spend all it
  // has before the cap applies.
  p.BudgetShareFirst = p.BudgetShareLast = 1.0f;
  p.CapFactor = 1.0f;
  SetMoney(*campaign, {100, 1000, 200});
  const auto bids = AuctionBidders::PlanBids(p, *campaign, 5, 10);
  // The cap is the money of all the others together, 100 + 200, and cuts the 1000 to 300. The
  // other bidder's 200 lies below its own cap of 1100 and stays.
  EXPECT_EQ(bids[0].second, 300);
  EXPECT_EQ(bids[1].second, 200);
}

// --- determinism ---

std::vector<uint8_t> Record(const Campaign& campaign) {
  BinaryWriter writer;
  CampaignRecordIO::WriteCampaign(writer, campaign);
  return writer.TakeBytes();
}

TEST(CampaignDeterminism, TheSameCallsGiveTheSameCampaign) {
  const auto d = MakeDefinition(3, 4);
  auto run = [&] {
    auto campaign = MakeCampaign(d, 99);
    // One pass more than there are rounds, so the end of the campaign is part of the comparison.
    // The 12 slots last for four passes; in the fifth nobody gets one.
    for (int round = 0; round < 5; ++round) {
      HandOutLevels(*campaign);
      campaign->PlanOpponents();
      campaign->AwardLot(*campaign->Participants[static_cast<std::size_t>(round % 3)], 100);
      campaign->AdvancePeriod();
    }
    return Record(*campaign);
  };
  EXPECT_EQ(run(), run());
}

// ---- Local rounds: the settling of the last rounds and the round's draw ----

std::vector<int32_t> Shares(const Campaign& campaign) {
  std::vector<int32_t> shares;
  for (const auto& p : campaign.Participants) shares.push_back(p->Share);
  return shares;
}

TEST(CampaignSettle, SharesTheUnsoldPointsEvenlyBelowTheCap) {
  struct Case {
    const char* what;
    std::vector<int32_t> shares;
    std::vector<int32_t> roundValues;
    std::vector<int32_t> settled;
  };
  // In the first case 60 is cut to 49 and the 11 points over go to the other two, 6 and 5. In the
  // second the pool is the 7 of round 1, shared as 3, 2 and 2; the 5 of the current round is not
  // given out. In the third two points are placed, taking the first two over the cap to 50.
  const Case cases[] = {
      {"the excess over 49 goes round", {0, 30, 60}, {0, 0}, {6, 35, 49}},
      {"the unsold first round joins the pool", {0, 0, 0}, {7, 5}, {3, 2, 2}},
      // Nobody has room: the passes end, the remainder still gives one point each.
      {"no room left ends the passes", {49, 49, 49}, {20, 0}, {50, 50, 49}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto campaign = MakeCampaign(MakeDefinition(3, 2, 0));
    // Settling does nothing while a slot is open, so they are all completed first.
    for (CampaignLevel& level : campaign->Levels) level.CompletedRound = 1;
    campaign->Round = 2;
    campaign->RoundValues = c.roundValues;
    SetShares(*campaign, c.shares);
    campaign->SettleRemainingRounds();
    EXPECT_EQ(Shares(*campaign), c.settled);
    // Settling moves the round past the end, where a further call has no effect, so the points
    // cannot be shared out twice.
    EXPECT_TRUE(campaign->IsPastLastRound());
  }
}

TEST(CampaignSettle, NothingWhileASlotIsOpenOrPastTheLastRound) {
  auto open = MakeCampaign(MakeDefinition(3, 2, 0));
  SetShares(*open, {0, 30, 60});
  open->SettleRemainingRounds();
  EXPECT_EQ(Shares(*open), (std::vector<int32_t>{0, 30, 60}));
  EXPECT_EQ(open->Round, 1);

  // The slots are completed here, so the round, 3 of 2, is the one reason left for nothing to
  // happen.
  auto past = MakeCampaign(MakeDefinition(3, 2, 0));
  for (CampaignLevel& level : past->Levels) level.CompletedRound = 1;
  past->Round = 3;
  SetShares(*past, {0, 30, 60});
  past->SettleRemainingRounds();
  EXPECT_EQ(Shares(*past), (std::vector<int32_t>{0, 30, 60}));
}

TEST(CampaignLocalRound, TheValueGoesToOneEligibleParticipantDrawnFromTheSeed) {
  // Only the first stays below 50 with the value: it always gets it.
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    auto campaign = MakeCampaign(MakeDefinition(3, 2, 20), seed);
    // With 20 points the others would reach 65 and 60, leaving the first as the one candidate
    // whatever the seed draws.
    SetShares(*campaign, {0, 45, 40});
    EXPECT_TRUE(campaign->BeginLocalRound());
    EXPECT_EQ(Shares(*campaign), (std::vector<int32_t>{20, 45, 40}));
    EXPECT_EQ(campaign->RoundValues[0], 0);
  }
  // Every eligible participant can be drawn, the last one too; the same seed draws the same.
  std::set<std::size_t> winners;
  for (uint64_t k = 1; k <= 40; ++k) {
    const uint64_t seed = k * 419'999;  // spread over the generator's states
    auto campaign = MakeCampaign(MakeDefinition(3, 2, 20), seed);
    auto again = MakeCampaign(MakeDefinition(3, 2, 20), seed);
    campaign->BeginLocalRound();
    again->BeginLocalRound();
    EXPECT_EQ(Shares(*campaign), Shares(*again));
    for (std::size_t i = 0; i < 3; ++i) {
      // Shares start at 0, so a share of 20 marks the participant who was drawn.
      if (campaign->Participants[i]->Share == 20) winners.insert(i);
    }
  }
  EXPECT_EQ(winners, (std::set<std::size_t>{0, 1, 2}));
  // Nobody eligible: nothing drawn.
  auto full = MakeCampaign(MakeDefinition(3, 2, 20));
  // The shares would become 60, 55 and 50. The last sits exactly on the limit, and a participant
  // has to stay below 50, so it is not eligible either. The value then remains in the list.
  SetShares(*full, {40, 35, 30});
  EXPECT_FALSE(full->BeginLocalRound());
  EXPECT_EQ(full->RoundValues[0], 20);
}

TEST(CampaignLocalRound, LinksTheParticipantsToTheOpenSlotsUnlessThePlayerHoldsOne) {
  auto campaign = MakeCampaign(MakeDefinition(3, 2, 20));
  campaign->Levels[0].CompletedRound = 1;
  campaign->BeginLocalRound();
  std::vector<int32_t> linked;
  for (const auto& p : campaign->Participants) linked.push_back(p->LevelIndex);
  // Slot 0 is completed, so the participants take the next three in order.
  EXPECT_EQ(linked, (std::vector<int32_t>{1, 2, 3}));

  auto holding = MakeCampaign(MakeDefinition(3, 2, 20));
  // A slot held by the player means the round's slots are already given out, so the others are not
  // linked either.
  holding->Player().LevelIndex = 5;
  holding->BeginLocalRound();
  EXPECT_EQ(holding->Participants[1]->LevelIndex, -1);

  // Fewer open slots than participants: nobody is linked.
  auto few = MakeCampaign(MakeDefinition(3, 2, 20));
  // Four of the six slots are completed, leaving two for three participants. Linking is all or
  // nothing, so even the player, who comes first, gets none.
  for (std::size_t i = 0; i < 4; ++i) few->Levels[i].CompletedRound = 1;
  few->BeginLocalRound();
  EXPECT_EQ(few->Player().LevelIndex, -1);
}

}  // namespace
}  // namespace simulation
