/*
 * Checks how a LevelState starts out and what survives a move. The cases cover the configured
 * counts and empty lists, the generator handed in, a configuration that no grid can be built from,
 * and the addresses of owned objects after a move.
 */
#include "simulation/model/level_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "simulation/model/level_config.h"
#include "simulation/model/terrain_grid.h"
#include "testing/simulation/model_test_context.h"

namespace simulation {
namespace {

TEST(LevelStateTest, ANewStateIsEmptyWithTheConfiguredCounts) {
  LevelConfig config = ModelTestContext::SmallConfig();
  // Two different counts, so that swapping them in the constructor would show.
  config.InitialPeriodCount = 3;
  config.ExtensionCount = 2;
  const LevelState state(config, LcgRandom::Create(42));

  EXPECT_FALSE(state.IsFinished);
  EXPECT_EQ(state.StoredPeriod, 3);
  EXPECT_FALSE(state.IsGenerated);
  EXPECT_FALSE(state.Definition.has_value());
  EXPECT_FALSE(state.Setup.has_value());
  EXPECT_EQ(state.Tick, 0);
  EXPECT_EQ(state.TimeExtension, FixedQ16::Zero);
  EXPECT_EQ(state.Money, FixedQ32::Zero);
  EXPECT_EQ(state.Debt, FixedQ32::Zero);
  EXPECT_EQ(state.AccruedInterest, FixedQ32::Zero);
  EXPECT_EQ(state.ContractPrice, 0);
  EXPECT_EQ(state.ExtensionsLeft, 2);
  EXPECT_FALSE(state.ExtensionInUse);
  EXPECT_EQ(state.DepthLimit, FixedQ16::Zero);
  EXPECT_EQ(state.AreaMarker, nullptr);
  EXPECT_EQ(state.TierCounter, 0);

  EXPECT_TRUE(state.Markets.empty());
  EXPECT_TRUE(state.StorageAttachments.empty());
  EXPECT_TRUE(state.Depots.empty());
  EXPECT_TRUE(state.DepotJoins.empty());
  EXPECT_TRUE(state.Nodes.empty());
  EXPECT_TRUE(state.Links.empty());
  EXPECT_TRUE(state.TimedObjects.empty());
  EXPECT_TRUE(state.Walkers.empty());
  EXPECT_TRUE(state.MovingObjects.empty());
  EXPECT_TRUE(state.Stores.empty());
  EXPECT_TRUE(state.RockWells.empty());
  EXPECT_TRUE(state.LavaWells.empty());
  EXPECT_TRUE(state.Artifacts.empty());
  EXPECT_TRUE(state.BuriedItems.empty());
  EXPECT_TRUE(state.ScannedLavaZones.empty());
  EXPECT_TRUE(state.ScannedStores.empty());
  EXPECT_TRUE(state.RevealTimers.empty());

  // 200 wide and 80 deep in cells of 10.
  ASSERT_NE(state.TerrainGrid, nullptr);
  EXPECT_EQ(state.TerrainGrid->Width(), 20);
  EXPECT_EQ(state.TerrainGrid->Height(), 8);
}

TEST(LevelStateTest, TheGeneratorIsTheOnePassedIn) {
  LevelState state(ModelTestContext::SmallConfig(), LcgRandom::Create(42));
  // A second generator from the same seed serves as the reference. Equal states show that
  // construction drew nothing from the generator, and the three draws show that both continue
  // alike.
  LcgRandom same = LcgRandom::Create(42);
  EXPECT_EQ(state.Random.State(), same.State());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(state.Random.NextIntBelow(1000), same.NextIntBelow(1000));
  }
}

TEST(LevelStateTest, AConfigurationWithoutAGridFails) {
  LevelConfig config = ModelTestContext::SmallConfig();
  // A cell size of zero gives no usable grid, and the exception must come out of the LevelState
  // constructor, which creates the grid.
  config.TerrainCellSize = FixedQ16::Zero;
  EXPECT_THROW(LevelState(config, LcgRandom::Create(1)), std::invalid_argument);
}

// ScannedStores holds plain pointers into Stores, so a move must hand over the owned objects
// without relocating them; otherwise those pointers would dangle.
TEST(LevelStateTest, MovingAStateKeepsItsObjectsInPlace) {
  ModelTestContext context;
  ObservableStore& store =
      context.AddStore(FixedVector2(FixedQ16::Zero, FixedQ16::FromInt(40)), FixedQ16::FromInt(10));
  LevelState& state = context.State();
  state.ScannedStores.push_back(&store);
  // Taken before the move, which leaves the source's unique_ptr null.
  const simulation::TerrainGrid* grid = state.TerrainGrid.get();

  LevelState moved(std::move(state));
  EXPECT_EQ(moved.Stores.at(0).get(), &store);
  EXPECT_EQ(moved.ScannedStores.at(0), &store);
  EXPECT_EQ(moved.TerrainGrid.get(), grid);
}

}  // namespace
}  // namespace simulation
