/*
 * Checks what a recorder holds after construction, that Add appends well-formed commands and
 * refuses malformed ones, and how commands and codes turn into text. The refusal cases send one
 * command through both ShapeFault and Add, so the explanation and the exception are held to the
 * same rule. Message texts and code numbers are spelled out here, so changing either in the
 * command manifest breaks these tests.
 */
#include "simulation/model/command_recorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "simulation/model/command_type.h"
#include "simulation/model/recorded_command.h"

namespace simulation {
namespace {

TEST(CommandRecorderTest, ConstructorsAndAdd) {
  CommandRecorder empty;
  EXPECT_EQ(empty.RulesVersion, -1);
  EXPECT_EQ(empty.EndTick, 0);
  EXPECT_TRUE(empty.Commands.empty());

  LevelSetup setup(uint64_t{9}, 2000, 0, 0, 0, 0, "bg", false, "key");
  CommandRecorder live(13, LevelConfig(), setup, LevelDefinition::CreateDefault());
  EXPECT_EQ(live.RulesVersion, 13);
  EXPECT_EQ(live.Setup, setup);
  EXPECT_EQ(live.Definition, LevelDefinition::CreateDefault());
  EXPECT_TRUE(live.Commands.empty());
  // Both commands carry tick 3: a tick may hold several commands, and their order within it is the
  // order of the Add calls.
  live.Add({3, CommandType::TakeLoan, -1, {}});
  live.Add({3, CommandType::PlaceDepot, -1, {42}});
  ASSERT_EQ(live.Commands.size(), 2u);
  // The expected value uses the plain code 200, which ties PlaceDepot to that number as well as
  // checking its place in the list.
  EXPECT_EQ(live.Commands[1], RecordedCommand(3, 200, -1, {42}));

  // This constructor takes a finished command list and its end tick, 480, directly, with no Add
  // calls.
  CommandRecorder stored(11, LevelConfig(), setup, LevelDefinition(), live.Commands, 480);
  EXPECT_EQ(stored.RulesVersion, 11);
  EXPECT_EQ(stored.EndTick, 480);
  EXPECT_EQ(stored.Commands, live.Commands);
}

TEST(CommandRecorderTest, AddRefusesACommandOutsideItsLineOfTheManifest) {
  struct Case {
    const char* name;
    RecordedCommand command;
    const char* fault;  // empty: the command fits
  };
  const Case cases[] = {
      {"a loan", {3, CommandType::TakeLoan, -1, {}}, ""},
      {"a link from node 0", {3, CommandType::BuildLink, 0, {1, 2}}, ""},
      {"a loan with a target",
       {3, CommandType::TakeLoan, 2, {}},
       "TakeLoan takes no target (-1), not 2"},
      {"an unlock without a target",
       {3, CommandType::UnlockStorageAttachment, -1, {}},
       "UnlockStorageAttachment takes a storage attachment's index as its target, not -1"},
      {"money without an amount",
       {3, CommandType::AddMoney, -1, {}},
       "AddMoney takes 1 argument (amount: a FixedQ16), not 0"},
      {"a point of three values",
       {3, CommandType::PlaceAreaMarker, -1, {1, 2, 3}},
       "PlaceAreaMarker takes 2 arguments (x y: a point (FixedQ16 values)), not 3"},
      {"an undefined code", {3, 777, -1, {}}, "code 777 names no command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recorder per case keeps the size checks below independent of earlier cases.
    CommandRecorder recorder;
    if (std::string(c.fault).empty()) {
      EXPECT_EQ(c.command.ShapeFault(), std::nullopt);
      recorder.Add(c.command);
      EXPECT_EQ(recorder.Commands.size(), 1u);
    } else {
      EXPECT_EQ(c.command.ShapeFault(), std::string(c.fault));
      EXPECT_THROW(recorder.Add(c.command), std::invalid_argument);
      // The throw has to come before the command is stored, so a refused command leaves the
      // recorder as it was.
      EXPECT_TRUE(recorder.Commands.empty());
    }
  }
}

TEST(CommandRecorderTest, CommandTextNamesTheCommand) {
  EXPECT_EQ(RecordedCommand(5, 300, 2, {1, 2}).ToString(), "tick 5: BuildLink target 2 [1, 2]");
  EXPECT_EQ(RecordedCommand(0, 905, -1, {}).ToString(), "tick 0: ToggleFullDepth target -1 []");
  // A code that names no member shows as its number.
  EXPECT_EQ(RecordedCommand(1, 777, 0, {-3}).ToString(), "tick 1: 777 target 0 [-3]");

  struct Case {
    int32_t code;
    const char* name;
  };
  const Case cases[] = {{0, "EndContract"},
                        {50, "PlaceWalker"},
                        {156, "MarketActions"},
                        {202, "JoinDepots"},
                        {402, "PlaceRevealTimer"},
                        {611, "AcceptOffer1"},
                        {904, "AddMarket1SecondContent"},
                        {3, "3"},
                        {-1, "-1"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CommandTypeName(c.code), c.name);
    // The expected flag is derived from the name: code 3 is listed as "3", equal to its decimal
    // text, so it must be undefined, while 0 is listed as "EndContract" and must be defined.
    EXPECT_EQ(IsDefinedCommandType(c.code), std::string(c.name) != std::to_string(c.code));
  }
}

}  // namespace
}  // namespace simulation
