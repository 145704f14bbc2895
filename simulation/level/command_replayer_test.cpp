// The command replayer over the small sample level: when it applies which command, how it
// refuses logs it cannot replay faithfully, the hand-over to live play, and a recorded level
// replayed to the same statistics and state.

#include "simulation/level/command_replayer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/command_manifest.h"
#include "simulation/model/command_recorder.h"
#include "simulation/model/command_type.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/model_exceptions.h"
#include "testing/simulation/fixed_literals.h"
#include "testing/simulation/sample_levels.h"
#include "testing/simulation/untouched.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::Q32;
using testing_support::StatisticsBytes;

// The setup is generated from this one fixed seed, so a live level and its replay start alike and
// can be compared down to the state of their random generator.
constexpr uint64_t kSeed = 77031;
// The price is not part of the recorder: the factories take it as a separate argument, and a test
// that plays a level live sets it on the level state itself before the first tick, or its replay
// would run under another price.
constexpr int32_t kContractPrice = 1200;

// Loaded at the first call and then kept for the life of the program, so the returned reference
// stays valid. The simulations share the one configuration, which is why it is held as const.
const std::shared_ptr<const LevelConfig>& SmallConfig() {
  static const auto config =
      std::make_shared<const LevelConfig>(testing_support::LoadConfig("small"));
  return config;
}

const LevelSetup& SmallSetup() {
  static const LevelSetup setup = testing_support::LoadSetup("small", kSeed);
  return setup;
}

// The log is checked inside Create, so a log that cannot be replayed throws from this helper,
// before there is a replayer to step. Tests of bad logs therefore put the call itself inside their
// try block. The end tick is 0 here, whatever the ticks of the commands.
CommandReplayer Replay(std::vector<RecordedCommand> commands,
                       int32_t rulesVersion = LevelSimulation::CurrentRulesVersion) {
  return CommandReplayer::Create(rulesVersion, SmallConfig(), LevelDefinition::CreateDefault(),
                                 SmallSetup(), std::move(commands), kContractPrice, false);
}

// For tests that need an end tick of their own, as FinishAtTick does, or that keep the pointer to
// watch the log grow after the hand-over. With the default version the replay runs under the
// simulation's own rules.
std::shared_ptr<CommandRecorder> MakeRecorder(
    std::vector<RecordedCommand> commands, int32_t endTick,
    int32_t rulesVersion = CommandRecorder::NoRulesVersion) {
  return std::make_shared<CommandRecorder>(rulesVersion, *SmallConfig(), SmallSetup(),
                                           LevelDefinition::CreateDefault(), std::move(commands),
                                           endTick);
}

// The target is -1, for commands that take none. Arguments are raw fixed-point values, so an
// amount of 10 is passed as Q16(10).raw, which is 10 * 65536 = 655360; a bare 1 is the smallest
// fraction, not one unit.
RecordedCommand Cmd(int32_t tick, CommandType code, std::vector<int32_t> args = {}) {
  return {tick, code, -1, std::move(args)};
}

FixedQ32 Money(const CommandReplayer& r) { return r.Simulation()->LevelState().Money; }

// --- building ---

TEST(CommandReplayerTest, FactoriesBuildAStrictNonRecordingSimulationWithStatistics) {
  auto replayer = Replay({});
  const auto& sim = *replayer.Simulation();
  EXPECT_TRUE(sim.IsStrict());
  // Recording has to be off during a replay: the recorder installed here is the one being read, so
  // recorded commands would be appended to the very list they came from.
  EXPECT_FALSE(sim.IsRecording());
  EXPECT_TRUE(sim.HasStatistics());
  EXPECT_EQ(sim.LevelState().ContractPrice, kContractPrice);
  // This compares pointers: both hold the same recorder object. The hand-over relies on it, since
  // live commands must land in the log that was replayed.
  EXPECT_EQ(sim.Recorder(), replayer.Recorder());
  EXPECT_EQ(replayer.Tick(), 0);
  EXPECT_EQ(replayer.EndTick(), 0);
}

TEST(CommandReplayerTest, RulesVersion) {
  // The version stored in the log and the one the simulation must then run under. A log without a
  // version leaves the simulation on its own, 13; the others are taken over as they are.
  const struct {
    int32_t stored;
    int32_t running;
  } cases[] = {{CommandRecorder::NoRulesVersion, 13}, {12, 12}, {13, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    auto fromData = CommandReplayer::FromReplayData(MakeRecorder({}, 0, c.stored), 0);
    EXPECT_EQ(fromData.Simulation()->RulesVersion(), c.running);
    // The replay does not write the version it chose back into the recorder: a log stored with
    // NoRulesVersion still says so afterwards, although it ran under 13.
    EXPECT_EQ(fromData.RulesVersion(), c.stored);
    EXPECT_EQ(Replay({}, c.stored).Simulation()->RulesVersion(), c.running);
  }
}

TEST(CommandReplayerTest, AContractPriceOutsideTheFixedQ16WholeNumbersIsAnArgumentError) {
  // The first two values are the nearest ones outside the range. A whole number is stored times
  // 65536 in 32 signed bits: 32767 gives 2147418112, which fits, while 32768 gives 2147483648, one
  // more than the largest value. On the negative side -32768 still fits exactly.
  for (const int32_t price : {-32769, 32768, 40000}) {
    SCOPED_TRACE(price);
    EXPECT_THROW(CommandReplayer::FromReplayData(MakeRecorder({}, 0), price),
                 std::invalid_argument);
  }
  for (const int32_t price : {-32768, 32767}) {
    EXPECT_EQ(CommandReplayer::FromReplayData(MakeRecorder({}, 0), price)
                  .Simulation()
                  ->LevelState()
                  .ContractPrice,
              price);
  }
}

TEST(CommandReplayerTest, NullArgumentsAreArgumentErrors) {
  EXPECT_THROW(CommandReplayer::FromReplayData(nullptr, 0), std::invalid_argument);
  // The version and the empty command list are valid here, so the null configuration is the one
  // thing left to refuse.
  EXPECT_THROW(CommandReplayer::Create(13, nullptr, LevelDefinition::CreateDefault(), SmallSetup(),
                                       {}, 0, false),
               std::invalid_argument);
}

// --- stepping ---

TEST(CommandReplayerTest, AnEmptyListOnlyAdvancesTheTicks) {
  auto replayer = Replay({});
  // Two counters have to move together: the replayer's, advanced when the commands of a tick are
  // applied, and the level's, advanced by the simulation tick. The dispatcher does nothing once
  // they differ, so a step that moved just one would silently stop the replay.
  for (int32_t i = 1; i <= 3; ++i) {
    replayer.StepOnce();
    EXPECT_EQ(replayer.Tick(), i);
    EXPECT_EQ(replayer.Simulation()->LevelState().Tick, i);
  }
  // The sample level starts with 1500, and the first ticks do not change it. The sums in the tests
  // below build on this.
  EXPECT_EQ(Money(replayer), Q32(1500));
}

TEST(CommandReplayerTest, CommandsOfOneTickApplyInListOrder) {
  // The tier needs 300 of the 1500: bought first it is affordable, after the payment not.
  auto replayer =
      Replay({Cmd(0, CommandType::BuyNextTier), Cmd(0, CommandType::AddMoney, {Q16(-1300).raw})});
  replayer.StepOnce();
  // The tier leaves 1500 - 300 = 1200, and the payment of 1300 then takes the money to -100:
  // AddMoney may go below zero, whereas a purchase needs the money to be there.
  EXPECT_EQ(replayer.Simulation()->LevelState().TierCounter, 1);
  EXPECT_EQ(Money(replayer), Q32(-100));

  auto reversed =
      Replay({Cmd(0, CommandType::AddMoney, {Q16(-1300).raw}), Cmd(0, CommandType::BuyNextTier)});
  // Here the payment leaves 200, less than the tier's 300. The exception is the rule's own, thrown
  // in strict mode, not the replayer's LevelModelException.
  EXPECT_THROW(reversed.StepOnce(), InvalidCommandException);
}

TEST(CommandReplayerTest, CommandsApplyAtTheirTicks) {
  auto replayer = Replay(
      {Cmd(3, CommandType::AddMoney, {Q16(10).raw}), Cmd(5, CommandType::AddMoney, {Q16(20).raw})});
  // Entry n is the money after the step that applied tick n, so the command of tick 3 shows in the
  // fourth entry (1500 + 10) and that of tick 5 in the sixth (1510 + 20).
  const int32_t expected[] = {1500, 1500, 1500, 1510, 1510, 1530, 1530};
  for (int32_t tick = 0; tick < 7; ++tick) {
    SCOPED_TRACE(tick);
    replayer.StepOnce();
    EXPECT_EQ(Money(replayer), Q32(expected[tick]));
  }
  // One past the last command: the index counts applied commands, and the pending count is the
  // list's size less this index, 2 - 2.
  EXPECT_EQ(replayer.NextCommandIndex(), 2u);
  EXPECT_EQ(replayer.PendingCommandCount(), 0u);
}

TEST(CommandReplayerTest, RunUntilZeroAppliesTickZeroAndRunsOneTick) {
  auto replayer = Replay({Cmd(0, CommandType::TakeLoan), Cmd(1, CommandType::TakeLoan)});
  // The bound is inclusive, so this is one step, not none. The loan of tick 1 stays pending
  // without an error, because the check at the end of the run covers only ticks up to the bound;
  // the debt is one loan, 500, not two.
  replayer.RunUntil(0);
  EXPECT_EQ(replayer.Simulation()->LevelState().Tick, 1);
  EXPECT_EQ(replayer.Tick(), 1);
  EXPECT_EQ(replayer.Simulation()->LevelState().Debt, Q32(500));
  EXPECT_EQ(replayer.PendingCommandCount(), 1u);
}

TEST(CommandReplayerTest, DispatchesEveryEconomyAndDebugCommand) {
  // The four market amounts differ, 1 to 4, so that a dispatch mixing up the markets or the first
  // and second content shows in the checks below. The commands share tick 0, so one call of the
  // dispatcher applies the whole list.
  auto replayer = Replay({
      Cmd(0, CommandType::TakeLoan),
      Cmd(0, CommandType::AddMoney, {Q16(5).raw}),
      Cmd(0, CommandType::AddMarket0FirstContent, {Q16(1).raw}),
      Cmd(0, CommandType::AddMarket1FirstContent, {Q16(2).raw}),
      Cmd(0, CommandType::AddMarket0SecondContent, {Q16(3).raw}),
      Cmd(0, CommandType::AddMarket1SecondContent, {Q16(4).raw}),
      Cmd(0, CommandType::ToggleFullDepth),
      Cmd(0, CommandType::ExtendTime),
      Cmd(0, CommandType::AcceptOffer1),
      Cmd(0, CommandType::BuyNextTier),
      Cmd(0, CommandType::EndContract),
      Cmd(0, CommandType::BeginEnding),
  });
  // Watch the market contents before the tick sells them.
  replayer.ApplyCommandsForTick();
  const auto& sim = *replayer.Simulation();
  const auto& state = sim.LevelState();
  EXPECT_EQ(state.Debt, Q32(500));
  EXPECT_EQ(state.Money, Q32(1500 + 500 + 5 + 300 - 300));
  EXPECT_EQ(state.Markets[0]->Delivered.First, Q32(1));
  EXPECT_EQ(state.Markets[1]->Delivered.First, Q32(2));
  EXPECT_EQ(state.Markets[0]->Delivered.Second, Q32(3));
  EXPECT_EQ(state.Markets[1]->Delivered.Second, Q32(4));
  EXPECT_TRUE(sim.IsFullDepthOverride());
  EXPECT_TRUE(state.ExtensionInUse);
  EXPECT_TRUE(state.Markets[1]->OfferAccepted);
  EXPECT_EQ(state.TierCounter, 1);
  EXPECT_EQ(state.StoredPeriod, 1);
  EXPECT_TRUE(sim.IsEndingRequested());
  // Applying the commands moves the replayer's counter alone; the level's waits for the simulation
  // tick that StepOnce would run next. Until then the two differ, and a second call of the
  // dispatcher would do nothing.
  EXPECT_EQ(replayer.Tick(), 1);
  EXPECT_EQ(state.Tick, 0);
  // Nothing is recorded again while replaying.
  EXPECT_EQ(replayer.Recorder()->Commands.size(), 12u);
}

// --- refusals and errors ---

TEST(CommandReplayerTest, RefusedCommandsThrow) {
  struct Case {
    const char* name;
    std::vector<RecordedCommand> commands;
    bool levelModel;  // else InvalidCommandException
  };
  // In each case the refused command is the last of the list. The checks below depend on that:
  // they look for the name of the last command in the message and expect the index to equal the
  // list's size.
  const std::vector<Case> cases = {
      {"a second extension",
       {Cmd(0, CommandType::ExtendTime), Cmd(0, CommandType::ExtendTime)},
       true},
      {"a tier beyond the limit",
       {Cmd(0, CommandType::BuyNextTier), Cmd(0, CommandType::BuyNextTier)},
       true},
      {"a tier without money",
       {Cmd(0, CommandType::AddMoney, {Q16(-1400).raw}), Cmd(0, CommandType::BuyNextTier)},
       false},
      // Live play throws a general error for it; a log that holds it is refused as a log.
      {"a third distinct market action in a tick",
       {Cmd(0, CommandType::PlaceTimedObject, {Q16(0).raw}),
        Cmd(0, CommandType::PlaceTimedObject, {Q16(40).raw}), Cmd(0, CommandType::SendToMarket0),
        Cmd(0, CommandType::SendToMarket1), Cmd(0, CommandType::CallBackFromMarket0)},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto replayer = Replay(c.commands);
    if (c.levelModel) {
      // The replayer turns these refusals into a LevelModelException naming the command, so the
      // message is checked as well as the type.
      try {
        replayer.StepOnce();
        ADD_FAILURE() << "no exception";
      } catch (const LevelModelException& e) {
        EXPECT_NE(std::string(e.what()).find(CommandTypeName(c.commands.back().Code)),
                  std::string::npos)
            << e.what();
      }
    } else {
      EXPECT_THROW(replayer.StepOnce(), InvalidCommandException);
    }
    // The replay stops at the refused command, which counts as consumed.
    EXPECT_EQ(replayer.NextCommandIndex(), c.commands.size());
  }
}

TEST(CommandReplayerTest, CodesNotImplementedAreRefusedBeforeTheReplayNamingTheCode) {
  const struct {
    RecordedCommand command;
    const char* name;
  } cases[] = {
      {{3, 777, -1, {}}, "777"},
      {{3, 157, -1, {}}, "157"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The loan in front is valid and due earlier, at tick 0, yet the error comes while the
      // replayer is being built: no command is applied before the whole list has been checked.
      Replay({Cmd(0, CommandType::TakeLoan), c.command});
      ADD_FAILURE() << "no exception";
    } catch (const CommandNotImplementedException& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
    // A tool that applies the command directly learns the same.
    auto replayer = Replay({});
    // ApplyCommand does not go through ValidateLog, so the dispatch has to refuse an unknown code
    // by itself.
    EXPECT_THROW(CommandReplayer::ApplyCommand(*replayer.Simulation(), c.command),
                 CommandNotImplementedException);
  }
}

// A market-action record (156) of an action other than 151 to 154, or repeated 0 times or
// fewer, is a well-formed command its rule refuses: the reason says which, both for a log
// (before the replay) and for a tool that applies the command directly.
TEST(CommandReplayerTest, MarketActionRecordsOutsideTheirRangeAreRefusedWithTheReason) {
  // 150 and 155 are the neighbours of the range 151 to 154, and -151 would pass if the sign were
  // dropped. The last two rows pair a valid action with a bad count, so the reason must come from
  // the count.
  const struct {
    int32_t code;
    int32_t count;
    CommandRefusal reason;
    const char* text;  // names the value given
  } cases[] = {
      {155, 1, CommandRefusal::UnknownMarketAction,
       "the market action's code is 155; it must be one of 151 to 154"},
      {150, 1, CommandRefusal::UnknownMarketAction, "the market action's code is 150;"},
      {-151, 1, CommandRefusal::UnknownMarketAction, "the market action's code is -151;"},
      {151, 0, CommandRefusal::NoMarketActionCount, "the count is 0; it must be 1 or more"},
      {154, -3, CommandRefusal::NoMarketActionCount, "the count is -3; it must be 1 or more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " x " + std::to_string(c.count));
    // The arguments are the action's code and its count, in that order, both whole numbers in
    // fixed-point form like other amounts.
    const RecordedCommand command(3, CommandType::MarketActions, -1,
                                  {Q16(c.code).raw, Q16(c.count).raw});
    try {
      Replay({Cmd(0, CommandType::TakeLoan), command});
      ADD_FAILURE() << "no exception";
    } catch (const LevelModelException& e) {
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
    }
    // A result of 0 from rfind with start 0 means that the description begins with the text. Most
    // rows give only the beginning, up to the value that was refused.
    EXPECT_EQ(CommandReplayer::DescribeRefusal(command, c.reason).rfind(c.text, 0), 0u);
    auto replayer = Replay({});
    const FixedQ32 money = Money(replayer);
    const CommandResult result = CommandReplayer::ApplyCommand(*replayer.Simulation(), command);
    // Although the simulation is strict, the refusal comes back as a result: strict mode throws
    // only for the refusals a rule marks so. A tool that applies commands directly must therefore
    // look at the result as well as catch exceptions.
    EXPECT_EQ(result.Refusal(), c.reason);
    EXPECT_EQ(Money(replayer), money);
  }
}

TEST(CommandReplayerTest, TheDispatchReachesTheRuleOfEveryLineOfTheManifest) {
  // The loop runs over the manifest itself, so a command added there without a branch in the
  // dispatch fails here with no change to this test.
  for (const CommandInfo& info : AllCommands()) {
    SCOPED_TRACE(info.Name);
    EXPECT_TRUE(info.IsBuilt);
    // Well-shaped arguments (whole numbers, a market action's code first); a target that names
    // nothing yet is the rule's range error, never "not implemented".
    std::vector<int32_t> args(static_cast<std::size_t>(info.ArgCount()), Q16(1).raw);
    // A first argument of 1 would name no market action; 151 with a count of 1 is a record the
    // rule accepts as well formed.
    if (info.Args == CommandArgs::MarketActions) args[0] = Q16(151).raw;
    const RecordedCommand command(0, info.Code, info.Target == CommandTarget::None ? -1 : 0, args);
    auto replayer = Replay({});
    // The order of the handlers matters: CommandNotImplementedException is itself a std::exception
    // and has to be caught first. Other exceptions are dropped on purpose, since a rule that
    // refuses the command or finds no such target has been reached, which is what is tested.
    try {
      CommandReplayer::ApplyCommand(*replayer.Simulation(), command);
    } catch (const CommandNotImplementedException& e) {
      ADD_FAILURE() << e.what();
    } catch (const std::exception&) {
    }
  }
}

TEST(CommandReplayerTest, CommandsOutsideTheirShapeAreRefusedBeforeTheReplay) {
  const struct {
    const char* name;
    RecordedCommand command;
    const char* named;  // a part of the message
  } cases[] = {
      {"a target on a loan",
       {0, CommandType::TakeLoan, 4, {}},
       "TakeLoan takes no target (-1), not 4"},
      {"an argument on a loan", {0, CommandType::TakeLoan, -1, {7}}, "takes 0 arguments"},
      {"money without an amount", {0, CommandType::AddMoney, -1, {}}, "takes 1 argument"},
      {"two amounts", {0, CommandType::AddMarket1FirstContent, -1, {1, 2}}, "not 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The valid command in front puts the faulty one at position 1. Messages count commands from
      // 0, so "command 1" is the second of the list.
      Replay({Cmd(0, CommandType::ExtendTime), c.command});
      ADD_FAILURE() << "no exception";
    } catch (const LevelModelException& e) {
      EXPECT_NE(std::string(e.what()).find("command 1"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

TEST(CommandReplayerTest, MissingArgumentsAppliedDirectlyAreRangeErrors) {
  for (CommandType code : {CommandType::AddMoney, CommandType::AddMarket1FirstContent,
                           CommandType::AddMarket0SecondContent}) {
    SCOPED_TRACE(CommandTypeName(code));
    auto replayer = Replay({});
    // Cmd without arguments skips the check of the log, so the missing amount is noticed only when
    // it is read. That has to happen before the rule changes the level, hence the unchanged 1500
    // below.
    EXPECT_THROW(CommandReplayer::ApplyCommand(*replayer.Simulation(), Cmd(0, code)),
                 std::out_of_range);
    EXPECT_EQ(Money(replayer), Q32(1500));
  }
}

// An end tick below the last command's tick is no fault of a log: the last check passes commands
// up to tick 9 with end tick 0. It has to be so, because Create gives its recorder end tick 0
// whatever the list holds.
TEST(CommandReplayerTest, BothFactoriesRefuseLogsTheyCannotReplay) {
  struct Case {
    const char* name;
    std::vector<RecordedCommand> commands;
    int32_t endTick;
    const char* named;  // a part of the message
  };
  // Each log has a single fault. The AddMoney commands carry the one argument they need, so the
  // tick is what is refused: -1 at position 1, and 4 after 5 at position 2.
  const std::vector<Case> cases = {
      {"a negative tick",
       {Cmd(0, CommandType::TakeLoan), Cmd(-1, CommandType::AddMoney, {1})},
       0,
       "command 1"},
      {"out of tick order",
       {Cmd(2, CommandType::TakeLoan), Cmd(5, CommandType::ExtendTime),
        Cmd(4, CommandType::AddMoney, {1})},
       10,
       "command 2"},
      {"a negative end tick", {}, -3, "end tick -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      CommandReplayer::FromReplayData(MakeRecorder(c.commands, c.endTick), 0);
      ADD_FAILURE() << "FromReplayData accepted the log";
    } catch (const LevelModelException& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
    // Create takes no end tick, so the case with the negative one can be tried through
    // FromReplayData only.
    if (c.endTick >= 0) {
      EXPECT_THROW(Replay(c.commands), LevelModelException);
    }
  }
  // Equal ticks are in order.
  EXPECT_NO_THROW(CommandReplayer::ValidateLog(
      {Cmd(0, CommandType::TakeLoan), Cmd(0, CommandType::TakeLoan), Cmd(9, CommandType::TakeLoan)},
      0));
}

TEST(CommandReplayerTest, RunToEndReportsCommandsLeftAfterTheFinish) {
  // The requested ending finishes the level after half the ending window: 160 ticks.
  auto replayer = Replay({Cmd(0, CommandType::BeginEnding), Cmd(5000, CommandType::TakeLoan),
                          Cmd(6000, CommandType::TakeLoan)});
  try {
    replayer.RunToEnd();
    ADD_FAILURE() << "no exception";
  } catch (const LevelModelException& e) {
    const std::string message = e.what();
    // The message gives the number of commands left and the tick of the first of them: both loans
    // are pending, and the earlier is due at 5000.
    EXPECT_NE(message.find("2 recorded command(s) from tick 5000"), std::string::npos) << message;
    EXPECT_NE(message.find("finished"), std::string::npos) << message;
  }
  // The check comes after the run, so the level has been played to its end even though the call
  // throws.
  EXPECT_TRUE(replayer.Simulation()->LevelState().IsFinished);
}

TEST(CommandReplayerTest, RunUntilReportsCommandsItCouldNotApply) {
  // The level finishes before the target tick.
  auto finished = Replay({Cmd(0, CommandType::BeginEnding), Cmd(400, CommandType::TakeLoan)});
  // The level ends after 160 ticks, so the loan of tick 400 is never reached although it lies
  // within the bound of 500.
  EXPECT_THROW(finished.RunUntil(500), LevelModelException);
  // Commands after the target tick are not due yet.
  auto early = Replay({Cmd(0, CommandType::BeginEnding), Cmd(400, CommandType::TakeLoan)});
  // The level is still running at tick 100, and a loan due at 400 lies beyond the bound, so
  // leaving it pending is correct.
  EXPECT_NO_THROW(early.RunUntil(100));

  // The replayer's tick and the level's disagree: the command of tick 2 can never apply.
  auto skewed = Replay({Cmd(2, CommandType::TakeLoan)});
  // The level still stands at tick 0. While the counters differ the dispatcher applies nothing,
  // and without the check at the end the run would pass as good with the loan missing.
  skewed.SetTick(5);
  try {
    skewed.RunUntil(3);
    ADD_FAILURE() << "no exception";
  } catch (const LevelModelException& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("1 recorded command(s) from tick 2"), std::string::npos) << message;
    EXPECT_NE(message.find("replayer is at tick 5"), std::string::npos) << message;
  }
}

// --- hand-over to live play ---

TEST(CommandReplayerTest, FinishAtTickHandsOverToLivePlay) {
  auto recorder = MakeRecorder(
      {Cmd(4, CommandType::TakeLoan), Cmd(10, CommandType::AddMoney, {Q16(1).raw})}, 10);
  auto replayer = CommandReplayer::FromReplayData(recorder, kContractPrice);
  replayer.FinishAtTick();
  auto& sim = *replayer.Simulation();
  // Where the level was left: ten ticks run, and the commands given after the tenth applied.
  EXPECT_EQ(sim.LevelState().Tick, 10);
  EXPECT_EQ(recorder->EndTick, 10);
  EXPECT_EQ(sim.LevelState().Debt, Q32(500));
  // The starting 1500, the loan's 500 and the 1 added at tick 10. A hand-over straight after the
  // tenth tick, without the commands of the end tick, would show 2000.
  EXPECT_EQ(sim.LevelState().Money, Q32(2001));
  EXPECT_TRUE(sim.IsRecording());
  EXPECT_FALSE(sim.IsStrict());

  sim.ExtendLevelTime();
  ASSERT_EQ(recorder->Commands.size(), 3u);
  // The live command carries tick 10, the same as the last replayed one. Equal ticks are in order,
  // so the extended log can be replayed again.
  EXPECT_EQ(recorder->Commands.back(), Cmd(10, CommandType::ExtendTime));
  sim.Tick();
  EXPECT_EQ(recorder->EndTick, 11);
  // Refusals no longer throw.
  sim.LevelState().Debt = Q32(500) * 100;
  // With the debt set to 100 loans, 50000, another loan is refused. A refused command is not
  // recorded either, so the log keeps its 3 commands.
  EXPECT_NO_THROW(sim.TakeLoan());
  EXPECT_EQ(recorder->Commands.size(), 3u);
  // The replay is over: stepping it again would apply the live commands a second time.
  EXPECT_THROW(replayer.StepOnce(), std::logic_error);
  EXPECT_THROW(replayer.ApplyCommandsForTick(), std::logic_error);
  EXPECT_THROW(replayer.RunToEnd(), std::logic_error);
  // Both counters stand at 11: the replayer's moved on when the commands of tick 10 were applied,
  // the level's with the live tick. The comparison of the counters would thus let a further step
  // through, and it is the hand-over flag that stops it.
  EXPECT_EQ(sim.LevelState().Tick, 11);
  EXPECT_EQ(replayer.Tick(), 11);
}

// A level resumed, played on and left again resumes again where it was left the second time.
TEST(CommandReplayerTest, ALevelSavedRightAfterItsHandOverResumesAgain) {
  auto recorder = MakeRecorder({Cmd(4, CommandType::TakeLoan)}, 10);
  auto replayer = CommandReplayer::FromReplayData(recorder, kContractPrice);
  replayer.FinishAtTick();
  auto& sim = *replayer.Simulation();
  ASSERT_EQ(sim.LevelState().Tick, 10);
  EXPECT_EQ(recorder->EndTick, 10);
  // Given after the tenth tick, the loan is recorded at tick 10, which is also the end tick. A
  // resume that stopped at the commands of tick 9 would lose it.
  sim.TakeLoan();
  ASSERT_EQ(recorder->Commands.back(), Cmd(10, CommandType::TakeLoan));

  // A copy, because the resumed level records into its own recorder after the hand-over and must
  // not append to the list of the first level.
  auto saved = std::make_shared<CommandRecorder>(*recorder);
  auto resumed = CommandReplayer::FromReplayData(saved, kContractPrice);
  ASSERT_NO_THROW(resumed.FinishAtTick());
  EXPECT_EQ(resumed.Simulation()->LevelState().Debt, sim.LevelState().Debt);
  EXPECT_EQ(resumed.Simulation()->LevelState().Tick, 10);
}

// A level left between two ticks with a market action queued (saved with it, as the level's
// records are) resumes in the same state: on its tick, the action queued again rather than
// recorded twice, so that a second action of the tick joins it and both levels record the same.
TEST(CommandReplayerTest, AResumeEndsOnTheTickItWasLeftAtWithItsMarketActionsQueued) {
  std::shared_ptr<LevelSimulation> live =
      LevelSimulation::Create(SmallConfig(), LevelDefinition::CreateDefault(), SmallSetup(),
                              /*isRecording=*/true, /*withStatistics=*/true, false);
  live->LevelState().ContractPrice = kContractPrice;
  ASSERT_TRUE(live->PlaceTimedObject(Q16(0)));
  ASSERT_TRUE(live->PlaceTimedObject(Q16(40)));
  // The action is queued after these 20 ticks and waits for the next one, so the level's own log
  // does not hold it yet.
  for (int i = 0; i < 20; ++i) live->Tick();
  ASSERT_TRUE(
      live->QueueMarketAction(*live->LevelState().Markets[0], LevelSimulation::MarketSendMode));
  auto saved = std::make_shared<CommandRecorder>(*live->Recorder());
  // The saved log ends with a record of the queued action, while the live recorder stays without
  // it. The resume must undo exactly this difference.
  saved->Commands = live->RecordedCommandsWithQueued();

  auto replayer = CommandReplayer::FromReplayData(saved, kContractPrice);
  replayer.FinishAtTick();
  const std::shared_ptr<LevelSimulation> resumed = replayer.Simulation();
  EXPECT_EQ(resumed->LevelState().Tick, 20);
  EXPECT_EQ(saved->EndTick, 20);
  // One entry with a count of 1: the action was replayed into the queue and its record taken out
  // of the log. Had the record stayed, the next tick would write the action a second time.
  ASSERT_EQ(resumed->QueuedMarketActions().size(), 1u);
  EXPECT_EQ(resumed->QueuedMarketActions()[0].Count, 1);
  for (const auto& s : {live, resumed}) {
    ASSERT_TRUE(s->QueueMarketAction(*s->LevelState().Markets[0], LevelSimulation::MarketSendMode));
    s->Tick();
  }
  // The logs can be compared only after the tick, since that is when the queue is written to them.
  EXPECT_EQ(saved->Commands, live->Recorder()->Commands);
  EXPECT_EQ(saved->EndTick, 21);
  EXPECT_EQ(StatisticsBytes(*resumed->Statistics()), StatisticsBytes(*live->Statistics()));
  EXPECT_EQ(LevelDigest(*resumed), LevelDigest(*live));
}

TEST(CommandReplayerTest, WithoutASimulationNothingSteps) {
  // This constructor only stores the recorder, so there is no simulation until SetSimulation is
  // called.
  CommandReplayer replayer(MakeRecorder({Cmd(0, CommandType::TakeLoan)}, 5));
  EXPECT_THROW(replayer.StepOnce(), std::logic_error);
  EXPECT_THROW(replayer.ApplyCommandsForTick(), std::logic_error);
  EXPECT_THROW(replayer.RunUntil(5), std::logic_error);
  EXPECT_THROW(replayer.RunToEnd(), std::logic_error);
  EXPECT_THROW(replayer.FinishAtTick(), std::logic_error);
  // The check for a simulation comes before other work, so the five failed calls have used up
  // neither a tick nor a command.
  EXPECT_EQ(replayer.Tick(), 0);
  EXPECT_EQ(replayer.NextCommandIndex(), 0u);
}

TEST(CommandReplayerTest, FinishAtTickRefusesToLeaveCommandsBehind) {
  // The log itself is valid, as its ticks are in order and the end tick is not negative. That the
  // second loan lies beyond the end tick shows only in FinishAtTick.
  auto recorder = MakeRecorder({Cmd(4, CommandType::TakeLoan), Cmd(30, CommandType::TakeLoan)}, 10);
  auto replayer = CommandReplayer::FromReplayData(recorder, kContractPrice);
  try {
    replayer.FinishAtTick();
    ADD_FAILURE() << "no exception";
  } catch (const LevelModelException& e) {
    EXPECT_NE(std::string(e.what()).find("from tick 30"), std::string::npos) << e.what();
  }
  // The error comes before the hand-over, so the level has not gone live. Otherwise new commands
  // of tick 10 would follow the one of tick 30 and put the log out of order.
  EXPECT_FALSE(replayer.Simulation()->IsRecording());
  EXPECT_TRUE(replayer.Simulation()->IsStrict());
}

// --- debug commands ---

TEST(CommandReplayerTest, ContainsDebugCommands) {
  // The function looks at the codes alone, so 899 and 906, just outside the range, can be passed
  // although a factory might not take such a list. The "money" case has its debug command second:
  // the search must not end at the first command.
  const struct {
    const char* name;
    std::vector<RecordedCommand> commands;
    bool debug;
  } cases[] = {
      {"empty", {}, false},
      {"economy only", {Cmd(0, CommandType::TakeLoan), Cmd(3, CommandType::AcceptOffer1)}, false},
      {"neighbours of the range", {{0, 899, -1, {}}, {0, 906, -1, {}}}, false},
      {"money", {Cmd(0, CommandType::TakeLoan), Cmd(1, CommandType::AddMoney, {1})}, true},
      {"market content", {Cmd(0, CommandType::AddMarket1SecondContent, {1})}, true},
      {"full depth", {Cmd(0, CommandType::ToggleFullDepth)}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CommandReplayer::ContainsDebugCommands(c.commands), c.debug);
  }
}

// --- record, then replay ---

TEST(CommandReplayerTest, ARecordedLevelReplaysToTheSameStatisticsAndState) {
  auto live = LevelSimulation::Create(SmallConfig(), LevelDefinition::CreateDefault(), SmallSetup(),
                                      /*isRecording=*/true, /*withStatistics=*/true, false);
  live->LevelState().ContractPrice = kContractPrice;
  auto& state = live->LevelState();
  // Commands at chosen ticks; the level then runs to its end.
  while (!state.IsFinished) {
    // The commands are given before the tick runs, so each is recorded with the tick of its case
    // label, and since every pass ends with a tick, each case runs once.
    switch (state.Tick) {
      case 0:
        live->TakeLoan();
        live->AddMoney(FixedQ16::FromInt(25));
        break;
      case 40:
        live->BuyNextTier();
        live->AddMarketFirstContent(0, FixedQ16::FromInt(60));
        break;
      case 90:
        live->ToggleFullDepth();
        live->AddMarketSecondContent(1, FixedQ16::FromInt(30));
        break;
      case 150:
        live->AcceptMarketOffer(*state.Markets[1]);
        live->ExtendLevelTime();
        break;
      case 700:
        live->EndContractAtCurrentPeriod();
        live->TakeLoan();
        break;
      case 1500:
        live->BeginEnding();
        break;
      default:
        break;
    }
    live->Tick();
  }
  const CommandRecorder& recorded = *live->Recorder();
  // Two commands at each of five ticks and one at 1500. Refused commands are not recorded, so this
  // count also shows that the level accepted all of them; otherwise the comparison below would
  // cover less than it seems to.
  ASSERT_EQ(recorded.Commands.size(), 11u);
  EXPECT_EQ(recorded.EndTick, state.Tick);
  EXPECT_EQ(recorded.RulesVersion, 13);

  auto replayer =
      CommandReplayer::FromReplayData(std::make_shared<CommandRecorder>(recorded), kContractPrice);
  // The run stops when the level finishes, not at the recorded end tick, so the equal ticks below
  // are a result of the replay and not given to it.
  replayer.RunToEnd();
  const LevelSimulation& again = *replayer.Simulation();
  const auto& replayed = again.LevelState();
  // The statistics are compared as bytes, which covers them as a whole. The single values that
  // follow make it easier to see what has drifted when a replay differs.
  EXPECT_EQ(StatisticsBytes(*again.Statistics()), StatisticsBytes(*live->Statistics()));
  EXPECT_EQ(replayed.Tick, state.Tick);
  EXPECT_EQ(replayed.Money, state.Money);
  EXPECT_EQ(replayed.Debt, state.Debt);
  EXPECT_EQ(replayed.AccruedInterest, state.AccruedInterest);
  EXPECT_EQ(replayed.TierCounter, state.TierCounter);
  EXPECT_EQ(replayed.StoredPeriod, state.StoredPeriod);
  EXPECT_EQ(replayed.TimeExtension, state.TimeExtension);
  EXPECT_EQ(replayed.ExtensionsLeft, state.ExtensionsLeft);
  EXPECT_EQ(replayed.DepthLimit, state.DepthLimit);
  EXPECT_EQ(replayed.IsFinished, state.IsFinished);
  // An assertion, not an expectation: the loop below indexes both lists by the size of one.
  ASSERT_EQ(replayed.Markets.size(), state.Markets.size());
  for (std::size_t i = 0; i < state.Markets.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(replayed.Markets[i]->Delivered.First, state.Markets[i]->Delivered.First);
    EXPECT_EQ(replayed.Markets[i]->Delivered.Second, state.Markets[i]->Delivered.Second);
    EXPECT_EQ(replayed.Markets[i]->Premium, state.Markets[i]->Premium);
    EXPECT_EQ(replayed.Markets[i]->Price, state.Markets[i]->Price);
    EXPECT_EQ(replayed.Markets[i]->OfferAccepted, state.Markets[i]->OfferAccepted);
  }
  EXPECT_EQ(again.IsEndingRequested(), live->IsEndingRequested());
  EXPECT_EQ(again.EndTime(), live->EndTime());
  EXPECT_EQ(again.IsFullDepthOverride(), live->IsFullDepthOverride());
  // The generator's state shows a draw too many or too few even where it has not yet changed a
  // value compared above.
  EXPECT_EQ(replayed.Random.State(), state.Random.State());
}

}  // namespace
}  // namespace simulation
