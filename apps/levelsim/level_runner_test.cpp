// Live play from a script: commands are issued before the tick they name and recorded with it,
// a command the level refuses stops the run naming its line, and commands the run never
// reaches are counted rather than silently dropped.

#include "apps/levelsim/level_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/levelsim/level_report.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/command_type.h"
#include "testing/simulation/sample_levels.h"

namespace levelsim {
namespace {

using simulation::LevelSimulation;
using simulation::RecordedCommand;

// MaxTicks stays unset, so a test that does not set it plays until the level finishes. The script
// is parsed here, which means a malformed line throws before Play is reached; the refusals tested
// below come from the level and not from the parser.
PlayInput SampleInput(const std::string& name, const std::string& script) {
  PlayInput input;
  input.Config = std::make_shared<const simulation::LevelConfig>(
      simulation::testing_support::LoadConfig(name));
  input.Definition = simulation::LevelDefinition::CreateDefault();
  input.Setup = simulation::testing_support::LoadSetup(name, 7);
  input.Commands = ParseCommandScript(script);
  return input;
}

TEST(LevelRunnerTest, IssuesEachCommandBeforeItsTickAndRecordsIt) {
  PlayInput input = SampleInput("standard", "0 TakeLoan -1\n5 TakeLoan -1\n10 BuyNextTier -1\n");
  // The commands for ticks 0, 5 and 10 all lie below this limit, so none may be left over at the
  // end.
  input.MaxTicks = 100;
  input.ContractPrice = 900;
  const PlayResult result = Play(input);
  const LevelSimulation& s = *result.Simulation;
  EXPECT_EQ(s.LevelState().Tick, 100);
  EXPECT_EQ(s.LevelState().ContractPrice, 900);
  EXPECT_EQ(s.LevelState().TierCounter, 1);
  EXPECT_EQ(s.LevelState().Debt, simulation::FixedQ32::FromInt(2000));
  // The recorder holds numeric codes whatever the script wrote: TakeLoan is 2 and BuyNextTier is
  // 155. The recorded ticks are those the lines named, since each command is issued while the
  // counter still has that value.
  EXPECT_EQ(s.Recorder()->Commands,
            (std::vector<RecordedCommand>{{0, 2, -1, {}}, {5, 2, -1, {}}, {10, 155, -1, {}}}));
  EXPECT_EQ(s.Recorder()->EndTick, 100);
  EXPECT_EQ(result.UnissuedCommands, 0u);
}

TEST(LevelRunnerTest, RefusedCommandStopsTheRunNamingItsLine) {
  struct Case {
    const char* name;
    const char* level;
    const char* script;
    int32_t line;
    // The expected beginning of the reason, not all of it. The case of the unaffordable tier stops
    // after "refused: " and so leaves the explanation open.
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"second ending", "small", "0 BeginEnding -1\n3 BeginEnding -1\n", 2,
       "BeginEnding refused: the ending has already begun"},
      {"second offer", "small", "0 AcceptOffer0 -1\n0 AcceptOffer1 -1\n", 2,
       "AcceptOffer1 refused: an offer has already been accepted"},
      {"second extension", "small", "0 ExtendTime -1\n# \n1 ExtendTime -1\n", 3,
       "ExtendTime refused: no time extension is left"},
      {"beyond the tiers", "small", "0 BuyNextTier -1\n0 BuyNextTier -1\n", 2,
       "BuyNextTier refused: every tier is bought"},
      {"tier not affordable", "large", "0 155 -1\n0 155 -1\n0 155 -1\n0 155 -1\n", 4,
       "BuyNextTier refused: "},
      {"third market action in a tick", "small",
       "0 PlaceTimedObject -1 0q\n0 PlaceTimedObject -1 40q\n0 SendToMarket0 -1\n"
       "0 SendToMarket1 -1\n0 CallBackFromMarket0 -1\n",
       5, "CallBackFromMarket0 refused: two other market actions are already queued this tick"},
      // A market-action record (156) is refused as its single action would be, naming it.
      {"third market action in a tick, by records", "small",
       "0 PlaceTimedObject -1 0q\n0 PlaceTimedObject -1 40q\n0 MarketActions -1 151q 1q\n"
       "0 MarketActions -1 153q 1q\n0 MarketActions -1 152q 1q\n",
       5,
       "MarketActions refused: CallBackFromMarket0 x 1: two other market actions are already "
       "queued this tick"},
      {"a market action record without a wagon", "small", "2 MarketActions -1 151q 1q\n", 1,
       "MarketActions refused: SendToMarket0 x 1: no wagon can take this market action"},
      {"more repetitions than wagons", "small",
       "0 PlaceTimedObject -1 0q\n1 MarketActions -1 153q 2q\n", 2,
       "MarketActions refused: SendToMarket1 x 2: no wagon can take this market action"},
      {"a market action record after the other market's offer", "small",
       "0 PlaceTimedObject -1 0q\n0 AcceptOffer1 -1\n0 MarketActions -1 151q 1q\n", 3,
       "MarketActions refused: SendToMarket0 x 1: an offer has been accepted at the other "
       "market"},
      {"a market action record repeated 0 times", "small", "0 MarketActions -1 151q 0q\n", 1,
       "MarketActions refused: the count is 0; it must be 1 or more"},
      {"a market action record of another code", "small", "0 MarketActions -1 999q 1q\n", 1,
       "MarketActions refused: the market action's code is 999; it must be one of 151 to 154"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayInput input = SampleInput(c.level, c.script);
    // Must exceed the latest tick used in the scripts, which is 3; otherwise the run would stop
    // before the refused line was issued.
    input.MaxTicks = 10;
    try {
      Play(input);
      ADD_FAILURE() << "accepted";
    } catch (const CommandRefusedException& e) {
      EXPECT_EQ(e.Line(), c.line);
      // Searching backwards from position 0 can match at the start alone, so this tests that the
      // reason begins with the expected text.
      EXPECT_EQ(e.Reason().rfind(c.reason, 0), 0u) << e.Reason();
    }
  }
}

TEST(LevelRunnerTest, LoanLimitRefusalExplainsItself) {
  std::string script;
  // Each loan has a line of its own, so the line number equals the number of the loan: 100 are
  // accepted and the 101st is refused.
  for (int i = 0; i < 101; ++i) script += "0 TakeLoan -1\n";
  PlayInput input = SampleInput("small", script);
  // One tick is the smallest limit that works. With 0 the run would stop before issuing the
  // commands of tick 0.
  input.MaxTicks = 1;
  try {
    Play(input);
    ADD_FAILURE() << "accepted";
  } catch (const CommandRefusedException& e) {
    EXPECT_EQ(e.Line(), 101);
    EXPECT_EQ(e.Reason().rfind("TakeLoan refused: ", 0), 0u) << e.Reason();
  }
}

// Money that would leave its range stops the run naming the line that would have taken it
// there.
TEST(LevelRunnerTest, AnOverflowNamesTheLineThatCausedIt) {
  std::string script;
  // 32767 is the largest whole number a FixedQ16 argument holds, so reaching the limit takes many
  // lines. The script has nine more than the 32771 needed, which shows that the run stops at the
  // line causing the overflow and not at the last one.
  for (int i = 0; i < 32780; ++i) script += "0 AddMoney -1 32767q\n";
  PlayInput input = SampleInput("small", script);
  // Chosen so that the limit falls between two additions: 1073691824 + 32770 x 32767 = 2147466414
  // is still below 2^31 = 2147483648, and another 32767 gives 2147499181.
  input.Setup.StartMoney = 1073691824;
  input.MaxTicks = 1;
  try {
    Play(input);
    ADD_FAILURE() << "accepted";
  } catch (const CommandRefusedException& e) {
    // 32770 additions fit below 2^31; the next does not.
    EXPECT_EQ(e.Line(), 32771);
    EXPECT_EQ(e.Reason().rfind("AddMoney: the level cannot go on: the money would leave", 0), 0u)
        << e.Reason();
  }
}

TEST(LevelRunnerTest, CommandsTheRunDoesNotReachAreCounted) {
  PlayInput input = SampleInput("small", "3 TakeLoan -1\n10 TakeLoan -1\n12 TakeLoan -1\n");
  input.MaxTicks = 10;
  const PlayResult result = Play(input);
  EXPECT_EQ(result.Simulation->Recorder()->Commands.size(), 1u);
  EXPECT_EQ(result.UnissuedCommands, 2u);
  EXPECT_EQ(result.FirstUnissuedLine, 2);
}

// The report prints each charge as it counts in the profit: the spill penalty (booked
// positive) subtracted, the contract's remainder added, the shortening fee (negative) added.
TEST(LevelRunnerTest, TheReportShowsEachChargeWithItsSignOnTheProfit) {
  PlayInput input = SampleInput("small", "");
  input.MaxTicks = 3;
  const PlayResult result = Play(input);
  // The amounts are written straight into the live statistics, because the report reads its
  // charges from there. This spares the test a game in which a spill and a shortened contract
  // really occur.
  simulation::LevelStatistics& statistics = *result.Simulation->Statistics();
  statistics.SpillPenalty = simulation::FixedQ32::FromInt(25);
  statistics.PeriodCloseAmount = simulation::FixedQ32::FromInt(300);
  statistics.PeriodCloseFee = simulation::FixedQ32::FromInt(-100);
  const std::string report = FormatLevelReport(
      *result.Simulation, simulation::RecordedLevelResults::Of(*result.Simulation));
  // The penalty is stored as 25 and must appear as -25.00, while the remainder and the fee keep
  // the sign they are stored with.
  EXPECT_NE(report.find("charges: spill penalty -25.00, contract remainder 300.00, shortening "
                        "fee -100.00\n"),
            std::string::npos)
      << report;
}

TEST(LevelRunnerTest, EstimatedEndTickIsTheContractedTimeInTicks) {
  PlayInput input = SampleInput("small", "");
  // With a limit of 0 Play builds the simulation and returns before the first tick, so the
  // estimate is taken from the starting state, without a command having run.
  input.MaxTicks = 0;
  const PlayResult result = Play(input);
  // 240 s of 1/16 s ticks; the level ends on the first tick past the time limit.
  EXPECT_EQ(EstimatedEndTick(*result.Simulation), 3841);
}

}  // namespace
}  // namespace levelsim
