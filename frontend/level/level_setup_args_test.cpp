/*
 * Checks the copy into LevelSetupArgs and back, the start money of a campaign level, and the
 * recorders made from a replay record. The tests share Source() as their sample set-up and compare
 * whole objects where they can.
 */
#include "frontend/level/level_setup_args.h"

#include <gtest/gtest.h>

#include <memory>

#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

simulation::LevelSetup Source() {
  // The numbers differ from one another and from the record's zero defaults, so a field dropped or
  // swapped in a copy shows. The seed is above 4,294,967,295, so a cut to 32 bits would show too.
  simulation::LevelSetup setup(uint64_t{9'000'000'001}, 3000, 16000, 5000, 5, 2, "standard", true,
                               "crown");
  setup.IsGenerated = true;
  setup.HasStartStore = true;
  return setup;
}

TEST(LevelSetupArgsTest, CopyThenStandaloneGivesTheSetUpBackWithoutItsTwoFlags) {
  LevelSetupArgs args;
  // A value other than 0, to show that CopyFrom resets it.
  args.Spare = 4;
  args.CopyFrom(Source());
  EXPECT_EQ(args, LevelSetupArgs(uint64_t{9'000'000'001}, 16000, 5000, 5, 2, "crown", "standard",
                                 true, 3000, 0));
  simulation::LevelSetup expected = Source();
  expected.IsGenerated = false;
  expected.HasStartStore = false;
  EXPECT_EQ(args.CreateStandalone(), expected);
}

TEST(LevelSetupArgsTest, ACampaignSetUpTakesTheDefinitionsMoneyAndTheStagesName) {
  simulation::CampaignDefinition definition;
  definition.LevelStartMoney = 1500;
  LevelSetupArgs args;
  args.CopyFrom(Source());
  LevelSetupArgs richer = args;
  // Only StartMoney differs, 3000 against 999,999, so equal results mean that CreateLevelSetup
  // ignores it.
  richer.StartMoney = 999'999;
  EXPECT_EQ(args.CreateLevelSetup(definition), richer.CreateLevelSetup(definition));
  EXPECT_EQ(args.CreateLevelSetup(definition).StartMoney, 1500);
}

TEST(LevelSetupArgsTest, TheRecorderOfARecordNeedsItsSetUpOrOneGiven) {
  ReplayRecord record;
  record.Commands = {{3, simulation::CommandType::TakeLoan, -1, {}}};
  record.EndTick = 40;
  record.BuildNumber = 77;
  const simulation::LevelConfig config = simulation::testing_support::LoadConfig("standard");
  const auto definition = simulation::LevelDefinition::CreateDefault();
  EXPECT_THROW(CreateRecorder(record, config, definition), std::invalid_argument);
  const auto given = CreateRecorderWithSetup(record, config, definition, Source());
  EXPECT_EQ(given->Setup, Source());
  record.LevelSetup = Source();
  // Unlike the seed in Source(), so the check below can tell that the record's own set-up was
  // used.
  record.LevelSetup->Seed = 5;
  const auto stored = CreateRecorder(record, config, definition);
  EXPECT_EQ(stored->Setup.Seed, 5u);
  EXPECT_EQ(stored->Commands, record.Commands);
  EXPECT_EQ(stored->EndTick, 40);
  // The record's BuildNumber of 77 does not count as a rules version.
  EXPECT_EQ(stored->RulesVersion, simulation::CommandRecorder::NoRulesVersion);
}

}  // namespace
}  // namespace frontend
