#include "simulation/model/command_recorder.h"

#include <gtest/gtest.h>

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
  live.Add({3, CommandType::TakeLoan, -1, {}});
  live.Add({3, CommandType::PlaceDepot, -1, {42}});
  ASSERT_EQ(live.Commands.size(), 2u);
  EXPECT_EQ(live.Commands[1], RecordedCommand(3, 200, -1, {42}));

  CommandRecorder stored(11, LevelConfig(), setup, LevelDefinition(), live.Commands, 480);
  EXPECT_EQ(stored.RulesVersion, 11);
  EXPECT_EQ(stored.EndTick, 480);
  EXPECT_EQ(stored.Commands, live.Commands);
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
    EXPECT_EQ(IsDefinedCommandType(c.code), std::string(c.name) != std::to_string(c.code));
  }
}

}  // namespace
}  // namespace simulation
