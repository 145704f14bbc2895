/*
 * Checks campaign definitions on small hand-worked examples: round arithmetic, stage lookup, map
 * extent, round values, loans and the JSON reader. Definitions come from two sources:
 * MapDefinition builds one in memory with little more than participants and level positions, and
 * ValidJson gives a complete JSON object that ReadCampaignDefinitionJson accepts. The refusal
 * tests change one aspect of that object, read it back as text and look for the offending member's
 * path in the exception message. Every test builds its own definition, so the tests share no state
 * and can run in any order.
 */
#include "simulation/campaign/campaign_definition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "simulation/campaign/campaign_definition_json.h"
#include "testing/simulation/sample_levels.h"

namespace simulation {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds a position from whole numbers, so expected coordinates compare exactly, without
// fixed-point truncation.
FixedVector2 At(int32_t x, int32_t y) {
  return FixedVector2(FixedQ16::FromInt(x), FixedQ16::FromInt(y));
}

// A map of stages with the given numbers of level positions, for `participants` participants,
// with `introLevels` intro positions (none: no intro).
CampaignDefinition MapDefinition(int participants, std::vector<int> stageSlots,
                                 int introLevels = -1) {
  // Level configuration, round-value settings and draw table stay at their defaults, and generator
  // settings exist only when an intro is asked for. Tests that need more add it themselves, and
  // some rely on it being absent.
  CampaignDefinition d;
  for (int i = 0; i < participants; ++i)
    d.ParticipantTemplates.push_back({"P" + std::to_string(i), {}});
  for (std::size_t s = 0; s < stageSlots.size(); ++s) {
    Stage stage;
    stage.Key = "stage" + std::to_string(s);
    // The x coordinate is the slot number and y the stage number, so no two positions of the
    // stages coincide. The stage is filled before push_back, which stores a copy; later changes to
    // the local would not reach the definition.
    for (int i = 0; i < stageSlots[s]; ++i)
      stage.LevelPositions.push_back(At(i, static_cast<int32_t>(s)));
    d.Stages.push_back(stage);
  }
  // Zero differs from the default of -1: it creates an intro whose position list is present but
  // empty, whereas -1 creates no generator settings at all.
  if (introLevels >= 0) {
    GeneratorSettings settings;
    settings.Kind = std::string(GeneratorSettings::SharedPointsKind);
    settings.Intro.emplace();
    settings.Intro->Key = "intro";
    // Constructs the optional list in place as introLevels copies of one position. The copies
    // coincide, which is enough for round counts, since those depend on the number of slots.
    settings.Intro->LevelPositions.emplace(static_cast<std::size_t>(introLevels), At(0, 0));
    d.GeneratorSettings = settings;
  }
  return d;
}

// Each participant takes one slot per round: 6 / 3 = 2 rounds for the first stage and 9 / 3 = 3
// for the second, 5 in all. Rounds count from 1 and stage indexes from 0.
TEST(CampaignDefinitionRounds, StagesWithoutIntroLastTheirSlotsPerParticipant) {
  const CampaignDefinition d = MapDefinition(3, {6, 9});
  EXPECT_EQ(d.RoundCount(), 5);
  std::vector<int32_t> stages;
  // Runs one round past the end on purpose: round 6 must give -1 here and no key from
  // GetStageOfRound.
  for (int round = 1; round <= 6; ++round) stages.push_back(d.GetStageIndexOfRound(round));
  EXPECT_THAT(stages, ElementsAre(0, 0, 1, 1, 1, -1));
  EXPECT_EQ(d.GetStageOfRound(3), "stage1");
  EXPECT_EQ(d.GetStageOfRound(6), std::nullopt);
  EXPECT_EQ(d.GetFirstRoundOfStage(0), 1);
  EXPECT_EQ(d.GetFirstRoundOfStage(1), 3);
  // A stage index past the last one gives the round after the campaign, 5 + 1 = 6, however far
  // outside it lies. The start of the next stage can thus serve as the exclusive end of the
  // current one, even for the last stage.
  EXPECT_EQ(d.GetFirstRoundOfStage(2), 6);
  EXPECT_EQ(d.GetFirstRoundOfStage(99), 6);
}

// Three intro slots for three participants add one round in front, so 1 + 2 + 3 = 6. In that round
// the two lookups differ: GetStageOfRound gives the intro's key, while GetStageIndexOfRound
// already gives 0, the first real stage. Code that must tell the intro apart therefore cannot go
// by the index.
TEST(CampaignDefinitionRounds, IntroSlotsCountTowardTheRoundsButTheIntroIsNoStage) {
  const CampaignDefinition d = MapDefinition(3, {6, 9}, 3);
  EXPECT_EQ(d.RoundCount(), 6);
  EXPECT_EQ(d.GetStageOfRound(1), "intro");
  std::vector<int32_t> stages;
  for (int round = 1; round <= 7; ++round) stages.push_back(d.GetStageIndexOfRound(round));
  EXPECT_THAT(stages, ElementsAre(0, 0, 0, 1, 1, 1, -1));
  EXPECT_EQ(d.GetStageOfRound(2), "stage0");
}

// The slots are shared out by the number of participants, so zero participants needs an answer of
// its own instead of a division. The count is 0, and a stage lookup gives round 1, again the round
// after the last.
TEST(CampaignDefinitionRounds, NoTemplatesMeansNoRounds) {
  const CampaignDefinition d = MapDefinition(0, {6});
  EXPECT_EQ(d.RoundCount(), 0);
  EXPECT_EQ(d.GetFirstRoundOfStage(1), 1);
}

// The key lookup falls back to the last stage for an index on either side of the range, while the
// reverse lookup reports an unknown key as -1. Passing that -1 on to GetStageKey therefore yields
// "stage2" and no error.
TEST(CampaignDefinitionStageKeys, OutsideTheStagesGivesTheLastKey) {
  const CampaignDefinition d = MapDefinition(1, {1, 1, 1});
  EXPECT_EQ(d.GetStageKey(-1), "stage2");
  EXPECT_EQ(d.GetStageKey(99), "stage2");
  EXPECT_EQ(d.GetStageKey(1), "stage1");
  EXPECT_EQ(d.IndexOfStageKey("stage1"), 1);
  EXPECT_EQ(d.IndexOfStageKey("elsewhere"), -1);
  EXPECT_EQ(d.StageKeyCount(), 3);
  // With no stages there is no last key to fall back on, so even index 0 throws.
  EXPECT_THROW((void)MapDefinition(1, {}).GetStageKey(0), std::out_of_range);
}

TEST(CampaignDefinitionMap, ExtentCoversTheStagePositionsOnly) {
  CampaignDefinition d = MapDefinition(1, {}, 1);
  // Puts the intro far outside the stages. If it counted, the width would be 30 - (-500) = 530
  // instead of 50.
  d.GeneratorSettings->Intro->LevelPositions = std::vector<FixedVector2>{At(-500, -500)};
  d.Stages.resize(2);
  d.Stages[0].LevelPositions = {At(10, 40), At(-20, 5)};
  d.Stages[1].LevelPositions = {At(30, 7)};
  // The extent runs over the positions of both stages together: x from -20 to 30 gives 50, y from
  // 5 to 40 gives 35. The functions return raw fixed-point values, hence the .raw on the expected
  // side.
  EXPECT_EQ(d.MapWidth(), FixedQ16::FromInt(50).raw);
  EXPECT_EQ(d.MapHeight(), FixedQ16::FromInt(35).raw);
}

TEST(CampaignDefinitionCopies, StartWithoutTheCachesOfTheOriginal) {
  CampaignDefinition d = MapDefinition(3, {6, 9});
  // Asks for the count before copying, so that a cached 5 would already exist and show up in the
  // copy if it were carried over.
  ASSERT_EQ(d.RoundCount(), 5);
  CampaignDefinition copy = d;
  // Cutting the second stage to 3 slots leaves (6 + 3) / 3 = 3 rounds in the copy. The original
  // must still answer 5.
  copy.Stages[1].LevelPositions.resize(3);
  EXPECT_EQ(copy.RoundCount(), 3);
  EXPECT_EQ(d.RoundCount(), 5);
}

// The arguments are the round count and the number of leading zero rounds. With 10 and 2, the
// remaining 8 values must each be at least 1 and together make exactly 100.
TEST(RoundValueRules, RandomValuesStartWithZerosAndAddUpToOneHundred) {
  const RandomRoundValues rule(10, 2);
  for (const uint64_t seed : {0ull, 1ull, 77ull, 123456789ull}) {
    const std::vector<int32_t> values = rule.Generate(seed);
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 0);
    for (std::size_t i = 2; i < values.size(); ++i) EXPECT_GE(values[i], 1) << "seed " << seed;
    EXPECT_EQ(std::accumulate(values.begin(), values.end(), 0), 100) << "seed " << seed;
    // The same seed must give the same list again, so a campaign's values can be reproduced from
    // its seed.
    EXPECT_EQ(rule.Generate(seed), values);
  }
  // At least one round must be left to carry the 100, so as many zero rounds as rounds is already
  // refused, as is a negative number.
  EXPECT_THROW(RandomRoundValues(3, 3), std::invalid_argument);
  EXPECT_THROW(RandomRoundValues(3, -1), std::invalid_argument);
}

TEST(RoundValueRules, FixedValuesRepeatEachValueItsCount) {
  // Counts come first, values second: 5 is repeated twice and 7 once. The seed has no influence,
  // as the calls with 0 and 99 show.
  const FixedRoundValues rule({2, 1}, {5, 7});
  EXPECT_THAT(rule.Generate(0), ElementsAre(5, 5, 7));
  EXPECT_THAT(rule.Generate(99), ElementsAre(5, 5, 7));
  // The second count has no value to repeat, so the constructor throws and Generate is never
  // reached.
  EXPECT_THROW(FixedRoundValues({2, 1}, {5}), std::invalid_argument);
}

TEST(RoundValueRules, ChosenByKindAndRefusedForAnUnknownOne) {
  CampaignDefinition d = MapDefinition(1, {4});
  d.RoundValueSettings.emplace();
  d.RoundValueSettings->Kind = "fixed";
  d.RoundValueSettings->Counts = {4};
  d.RoundValueSettings->Values = {25};
  EXPECT_THAT(d.GetRoundValueRule().Generate(3), ElementsAre(25, 25, 25, 25));
  CampaignDefinition unknown = MapDefinition(1, {4});
  unknown.RoundValueSettings.emplace();
  // The kind is compared with its exact case, so "Fixed" is unknown although "fixed" is accepted.
  unknown.RoundValueSettings->Kind = "Fixed";
  EXPECT_THROW((void)unknown.GetRoundValueRule(), CampaignDefinitionException);
  // Missing settings raise the same exception type as an unknown kind, for the round-value rule
  // and for the level generator alike.
  EXPECT_THROW((void)MapDefinition(1, {4}).GetRoundValueRule(), CampaignDefinitionException);
  EXPECT_THROW((void)MapDefinition(1, {4}).GetLevelGenerator(), CampaignDefinitionException);
}

TEST(DrawRoundValue, RoundsUpToTheGranularity) {
  CampaignDefinition d;
  // Without DrawWeights there is no draw table, and the result is -1 instead of an amount.
  EXPECT_EQ(d.DrawRoundValue(5), -1);
  d.DrawWeights = std::vector<float>{0.5f, 0.5f};
  // Equal minimum and maximum fix the drawn amount at 1234 whatever the seed, which leaves the
  // rounding as the only thing tested.
  d.DrawMinimums = {1234};
  d.DrawMaximums = {1234};
  d.DrawGranularity = 0.01f;
  // The granularity acts as a factor, not as a step: 1234 * 0.01 = 12.34 goes up to 13, and 13 /
  // 0.01 = 1300. A granularity of 1 keeps whole amounts as they are.
  EXPECT_EQ(d.DrawRoundValue(5), 1300);
  d.DrawGranularity = 1.0f;
  EXPECT_EQ(d.DrawRoundValue(5), 1234);
}

// Carries a single draw because the template used below has a single effect.
PricedOffer LoanOffer(std::string templateId, FixedQ16 draw) {
  PricedOffer offer;
  offer.TemplateId = std::move(templateId);
  offer.EffectDraws = {draw};
  return offer;
}

TEST(Loans, RatesAndRepayments) {
  CampaignDefinition d;
  d.LoanUnitAmount = 1000;
  d.LoanBaseRate = 0.1f;
  d.LoanRatePerUnit = 0.05f;
  OfferTemplate halfRate;
  halfRate.Id = "cheap-loan";
  halfRate.MinPrices = halfRate.MaxPrices = {FixedQ16::FromInt(100)};
  OfferEffect effect;
  // Equal bounds make the effect 0.5 for any draw, so the expected rates do not depend on the draw
  // passed to LoanOffer.
  effect.Minimums = effect.Maximums = {FixedQ16::Half};
  halfRate.Effects.push_back(effect);
  d.OfferTemplates.push_back(halfRate);

  EXPECT_EQ(d.GetLoanRepayment({}, 0), 0);
  const LoanInterest plain = d.GetLoanInterest({}, 2);
  // The rate grows with the size of the loan: 0.1 + 0.05 * 2 = 0.2. With no offers the effective
  // rate equals the nominal one, and the repayment is 2 * 1000 * 1.2 = 2400.
  EXPECT_FLOAT_EQ(plain.NominalRate, 0.1f + 0.05f * 2.0f);
  EXPECT_FLOAT_EQ(plain.EffectiveRate, plain.NominalRate);
  EXPECT_FLOAT_EQ(plain.UnitRate, 0.1f);
  EXPECT_FLOAT_EQ(plain.Units, 2.0f);
  EXPECT_EQ(d.GetLoanRepayment({}, 2), 2400);

  const PricedOffer loan = LoanOffer("cheap-loan", FixedQ16::Zero);
  const PricedOffer missing = LoanOffer("lost-loan", FixedQ16::Zero);
  const PricedOffer other = LoanOffer("faster-wagons", FixedQ16::Zero);
  // The two offers whose ids have no template in the definition stand in front of the matching
  // one. They must be passed over without an error and without ending the search.
  const std::vector<const PricedOffer*> offers{&other, &missing, &loan};
  EXPECT_FLOAT_EQ(d.GetLoanInterest(offers, 2).EffectiveRate, 0.1f);
  // The offer halves the rate from 0.2 to 0.1, so 2 * 1000 * 1.1 = 2200 is due.
  EXPECT_EQ(d.GetLoanRepayment(offers, 2), 2200);
}

TEST(Loans, ARepaymentBeyondTheIntRangeSaturates) {
  CampaignDefinition d;
  d.LoanUnitAmount = 2'000'000'000;
  d.LoanBaseRate = 0.5f;
  // The two units alone come to 4,000,000,000, beyond the 32-bit maximum of 2,147,483,647 even
  // before interest. The result is held at the limit instead of wrapping to another sign, and a
  // negative loan is held at the lower limit in the same way.
  EXPECT_EQ(d.GetLoanRepayment({}, 2), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(d.GetLoanRepayment({}, -2), std::numeric_limits<int32_t>::min());
}

// --- the JSON reader ---

// A small valid definition: 2 participants, one stage of 4 positions (2 rounds).
nlohmann::ordered_json ValidJson() {
  // The refusal cases count on these sizes: 3 points, 4 level positions, 1 bonus multiplier, 2
  // offer variants and 2 rounds with 1 zero round. Changing one of them can make a case break a
  // different rule from the one it names.
  nlohmann::ordered_json o = nlohmann::ordered_json::parse(R"({
    "Name": "Test",
    "StartMoney": 5000,
    "LevelStartMoney": 2000,
    "LevelPrice": 250,
    "IncomeModel": {"IncomeFactor": 1.0, "RoundMultipliers": [{"StartRound": 1, "Multiplier": 1.5}]},
    "Stages": [{"Key": "hills",
                "Points": [{"Position": [0, 0]}, {"Position": [10, 0]}, {"Position": [0, 10]}],
                "Triangles": [0, 1, 2],
                "LevelPositions": [[1, 1], [2, 2], [3, 1], [1, 3]],
                "BonusMultipliers": [1.5], "NoticeValue": 0.5}],
    "ParticipantTemplates": [{"Name": "Player", "Modifiers": [
        {"TypeName": "PropertyAddModifier", "PropertyName": "LevelStartMoney", "Value": 500}]},
      {"Name": "Rival"}],
    "ShopItems": [{"Id": "pump", "Price": 1000, "Modifiers": [
        {"TypeName": "PropertyArrayElementModifier", "PropertyName": "PeriodDays", "Value": 4,
         "Index": 0}]}],
    "RoundValueSettings": {"Kind": "random", "ZeroRounds": 1},
    "OfferTemplates": [{"Id": "loan-cut", "Probability": 0.5, "MinPrices": [100, 200],
                        "MaxPrices": [300, 400],
                        "Effects": [{"TypeName": "PropertyMultiplyModifier", "PropertyName": "x",
                                     "Minimums": [0.5, 0.6], "Maximums": [0.8, 0.9]}]}],
    "DrawWeights": [0.5, 0.5], "DrawMinimums": [10], "DrawMaximums": [20], "DrawGranularity": 0.1,
    "Artifacts": [{"Key": "lamp", "StageKey": "hills", "HeldPriceMin": 100, "HeldPriceMax": 200}],
    "DealsPerRound": 2,
    "GeneratorSettings": {"Kind": "stage-points"}
  })");
  // The level configuration comes from a sample data file, so these tests need that file to be
  // readable at run time.
  o["LevelConfig"] =
      nlohmann::ordered_json::parse(testing_support::ReadText("data/levels/small.json"));
  return o;
}

TEST(CampaignDefinitionJson, ReadsEveryRecord) {
  // Goes through dump() so that the reader gets text, as it would from a file, and its parsing is
  // covered too.
  const CampaignDefinition d = ReadCampaignDefinitionJson(ValidJson().dump());
  EXPECT_EQ(d.Name, "Test");
  EXPECT_EQ(d.StartMoney, 5000);
  EXPECT_EQ(d.LevelPrice, 250);
  EXPECT_EQ(d.RoundCount(), 2);
  // Compares parsed configurations, not texts, so spacing and number formatting in LevelConfigJson
  // do not matter.
  EXPECT_EQ(LevelConfig::FromJson(d.LevelConfigJson), testing_support::LoadConfig("small"));
  EXPECT_EQ(d.LevelDefinition, LevelDefinition::CreateDefault());
  ASSERT_NE(d.IncomeModel.RoundMultipliers, nullptr);
  EXPECT_EQ(d.IncomeModel.RoundMultipliers->at(0).Multiplier, FixedQ32::FromDouble(1.5));
  EXPECT_EQ(d.IncomeModel.IncomeFactor, FixedQ16::One);
  ASSERT_EQ(d.Stages.size(), 1u);
  EXPECT_EQ(d.Stages[0].Points[1].Position, At(10, 0));
  EXPECT_EQ(d.Stages[0].LevelPositions[3], At(1, 3));
  EXPECT_EQ(d.Stages[0].BonusMultipliers, std::vector<FixedQ16>{FixedQ16::FromDouble(1.5)});
  EXPECT_EQ(d.Stages[0].NoticeValue, FixedQ16::Half);
  ASSERT_TRUE(d.ParticipantTemplates[0].Modifiers.has_value());
  // Value holds an integer whose meaning depends on the modifier type: the add kind stores the raw
  // fixed-point form of 500, while the array-element kind below stores the plain whole number 4.
  EXPECT_EQ(d.ParticipantTemplates[0].Modifiers->at(0).Value, FixedQ16::FromInt(500).raw);
  EXPECT_FALSE(d.ParticipantTemplates[1].Modifiers.has_value());
  EXPECT_EQ(d.ShopItems[0].Modifiers[0].Value, 4);
  EXPECT_EQ(d.ShopItems[0].Modifiers[0].Index, 0);
  EXPECT_FALSE(d.ShopItems[0].Requires.has_value());
  // 0.9 has no exact binary form, so the expected value must go through the same truncating
  // conversion.
  EXPECT_EQ(d.OfferTemplates[0].Effects[0].Maximums[1], FixedQ16::FromDouble(0.9));
  EXPECT_EQ(d.OfferTemplates[0].Probability, FixedQ16::Half);
  EXPECT_FLOAT_EQ(d.Artifacts->at(0).HeldPriceMax, 200.0f);
  // The JSON does not give this member, so the reader must leave its default of -1 untouched.
  EXPECT_EQ(d.DebtPeriodLimit, -1);
  EXPECT_EQ(d.GeneratorSettings->Kind, "stage-points");
}

// Definitions written before the level price and the stage notice read as before.
TEST(CampaignDefinitionJson, ALevelPriceOrStageNoticeLeftOutIsZero) {
  nlohmann::ordered_json o = ValidJson();
  o.erase("LevelPrice");
  o["Stages"][0].erase("NoticeValue");
  const CampaignDefinition d = ReadCampaignDefinitionJson(o.dump());
  EXPECT_EQ(d.LevelPrice, 0);
  EXPECT_EQ(d.Stages[0].NoticeValue, FixedQ16::Zero);
}

// One way to spoil the valid definition, together with the member path that the refusal must name.
struct RefusedCase {
  std::string name;
  // Changes the valid definition into one that must be refused.
  std::function<void(nlohmann::ordered_json&)> change;
  // Part of the message: the member it names.
  std::string member;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase. Without it, failure output would show the parameter as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class CampaignDefinitionJsonRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CampaignDefinitionJsonRefuses, NamingTheMember) {
  nlohmann::ordered_json o = ValidJson();
  // Works on a fresh object for each case, so changes cannot carry over from one case to another.
  GetParam().change(o);
  try {
    (void)ReadCampaignDefinitionJson(o.dump());
    // Reached only when the reader accepts the definition. An exception of another type is not
    // caught below and fails the test as well.
    FAIL() << "accepted";
  } catch (const CampaignDefinitionException& e) {
    // A substring match leaves the wording of the message free. It also accepts a deeper path: an
    // expected "Stages[0].Triangles" would match a message about "Stages[0].Triangles[2]".
    EXPECT_THAT(e.what(), HasSubstr(GetParam().member));
  }
}

using J = nlohmann::ordered_json;

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. Several cases sit right on a limit: ZeroRounds is 2 where 4 positions for 2
// participants make 2 rounds, so it is equal to the round count and already refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignDefinitionJsonRefuses,
    ::testing::Values(
        RefusedCase{"VariantBeyondMaxPrices",
                    [](J& o) { o["OfferTemplates"][0]["MaxPrices"] = J::array({300}); },
                    "CampaignDefinition.OfferTemplates[0].MaxPrices"},
        RefusedCase{
            "VariantBeyondAnEffect",
            [](J& o) { o["OfferTemplates"][0]["Effects"][0]["Maximums"] = J::array({0.8}); },
            "CampaignDefinition.OfferTemplates[0].Effects[0].Maximums"},
        RefusedCase{"StageNoticeNotANumber", [](J& o) { o["Stages"][0]["NoticeValue"] = "soon"; },
                    "CampaignDefinition.Stages[0].NoticeValue"},
        RefusedCase{"TemplateWithoutMinPrices",
                    [](J& o) { o["OfferTemplates"][0]["MinPrices"] = J::array(); },
                    "CampaignDefinition.OfferTemplates[0].MinPrices"},
        RefusedCase{"TemplateWithoutEffects", [](J& o) { o["OfferTemplates"][0].erase("Effects"); },
                    "CampaignDefinition.OfferTemplates[0].Effects"},
        RefusedCase{"ValuesShorterThanCounts",
                    [](J& o) {
                      // Two counts face one value. The counts add up to the definition's 2 rounds,
                      // so the missing value is what remains to refuse.
                      o["RoundValueSettings"] =
                          J::parse(R"({"Kind": "fixed", "Counts": [1, 1], "Values": [50]})");
                    },
                    "CampaignDefinition.RoundValueSettings.Values"},
        RefusedCase{"FixedRuleWithoutRounds",
                    [](J& o) {
                      // Counts and Values have equal length here, so the length rule holds and the
                      // refusal must come from the counts adding up to 0 rounds.
                      o["RoundValueSettings"] =
                          J::parse(R"({"Kind": "fixed", "Counts": [0], "Values": [50]})");
                    },
                    "CampaignDefinition.RoundValueSettings.Counts"},
        RefusedCase{"RoundMultipliersGoingBack",
                    [](J& o) {
                      // The existing entry also starts at round 1, so an equal start is enough to
                      // be refused: start rounds must strictly increase. The message names the
                      // later entry, index 1.
                      o["IncomeModel"]["RoundMultipliers"].push_back(
                          J::parse(R"({"StartRound": 1, "Multiplier": 2})"));
                    },
                    "CampaignDefinition.IncomeModel.RoundMultipliers[1].StartRound"},
        RefusedCase{"StageWithoutPoints", [](J& o) { o["Stages"][0].erase("Points"); },
                    "CampaignDefinition.Stages[0].Points"},
        RefusedCase{"EmptyDepotPrices", [](J& o) { o["LevelConfig"]["DepotPrices"] = J::array(); },
                    "LevelConfig.DepotPrices"},
        RefusedCase{"TriangleIndexOutsideThePoints",
                    [](J& o) {
                      // With 3 points the valid indexes are 0 to 2, so 3 is the first one outside.
                      // The length stays a multiple of 3, which keeps the other triangle rule out
                      // of play.
                      o["Stages"][0]["Triangles"] = J::array({0, 1, 3});
                    },
                    "CampaignDefinition.Stages[0].Triangles[2]"},
        RefusedCase{"TriangleListNotInThrees",
                    [](J& o) {
                      // Both indexes are valid, so the length of 2 is the only thing wrong.
                      o["Stages"][0]["Triangles"] = J::array({0, 1});
                    },
                    "CampaignDefinition.Stages[0].Triangles"},
        RefusedCase{"MoreBonusMultipliersThanLevels",
                    [](J& o) {
                      // The stage has 4 level positions, so a fifth multiplier would belong to no
                      // level.
                      o["Stages"][0]["BonusMultipliers"] = J::array({1, 1, 1, 1, 1});
                    },
                    "CampaignDefinition.Stages[0].BonusMultipliers"},
        RefusedCase{"UnknownGeneratorKind",
                    [](J& o) { o["GeneratorSettings"]["Kind"] = "Stage-Points"; },
                    "CampaignDefinition.GeneratorSettings.Kind"},
        RefusedCase{"SharedPointsWithoutIntro",
                    [](J& o) { o["GeneratorSettings"]["Kind"] = "shared-points"; },
                    "CampaignDefinition.GeneratorSettings.Intro"},
        RefusedCase{"UnknownRoundValueKind",
                    [](J& o) { o["RoundValueSettings"]["Kind"] = "lottery"; },
                    "CampaignDefinition.RoundValueSettings.Kind"},
        RefusedCase{"ZeroRoundsNotBelowTheRounds",
                    [](J& o) { o["RoundValueSettings"]["ZeroRounds"] = 2; },
                    "CampaignDefinition.RoundValueSettings.ZeroRounds"},
        RefusedCase{
            "UnknownModifierType",
            [](J& o) { o["ShopItems"][0]["Modifiers"][0]["TypeName"] = "PropertyDivideModifier"; },
            "CampaignDefinition.ShopItems[0].Modifiers[0].TypeName"},
        RefusedCase{"DrawTableOfUnequalRows",
                    [](J& o) {
                      // Two maximums now stand beside a single minimum.
                      o["DrawMaximums"] = J::array({20, 30});
                    },
                    "CampaignDefinition.DrawMaximums"},
        RefusedCase{"EmptyArtifactList", [](J& o) { o["Artifacts"] = J::array(); },
                    "CampaignDefinition.Artifacts"},
        RefusedCase{"NoParticipant", [](J& o) { o["ParticipantTemplates"] = J::array(); },
                    "CampaignDefinition.ParticipantTemplates"},
        RefusedCase{"FewerSlotsThanOneRound",
                    [](J& o) {
                      // Raises the participants from 2 to 6. The nested braces make a JSON object,
                      // because the library reads a list of pairs that start with a string as key
                      // and value.
                      for (int i = 0; i < 4; ++i)
                        o["ParticipantTemplates"].push_back(J{{"Name", "X"}});
                      // Null counts as left out for an optional member, so the stage has no bonus
                      // multipliers.
                      o["Stages"][0]["BonusMultipliers"] = nullptr;
                      // One slot for 6 participants gives 1 / 6 = 0 full rounds. ZeroRounds, still
                      // 1, is then not below the round count either, but the message must name the
                      // stages.
                      o["Stages"][0]["LevelPositions"] = J::array({J::array({1, 1})});
                    },
                    "CampaignDefinition.Stages"},
        RefusedCase{"PositionNotAPair",
                    [](J& o) { o["Stages"][0]["LevelPositions"][1] = J::array({1}); },
                    "CampaignDefinition.Stages[0].LevelPositions[1]"},
        RefusedCase{"WrongType", [](J& o) { o["StartMoney"] = "much"; },
                    "CampaignDefinition.StartMoney"},
        RefusedCase{"MissingStageKey", [](J& o) { o["Stages"][0].erase("Key"); },
                    "CampaignDefinition.Stages[0].Key"},
        RefusedCase{"ConfigurationTheLevelRefuses",
                    [](J& o) { o["LevelConfig"]["PeriodDays"] = J::array(); },
                    "LevelConfig.PeriodDays"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The first text is broken JSON, the second is valid JSON but not an object. Both must surface as
// CampaignDefinitionException, so callers need not handle the JSON library's own exceptions.
TEST(CampaignDefinitionJson, RefusesMalformedText) {
  EXPECT_THROW((void)ReadCampaignDefinitionJson("{"), CampaignDefinitionException);
  EXPECT_THROW((void)ReadCampaignDefinitionJson("[]"), CampaignDefinitionException);
}

}  // namespace
}  // namespace simulation
