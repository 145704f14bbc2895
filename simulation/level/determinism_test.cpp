// Determinism of whole levels: the same inputs give the same state, tick for tick, on every
// run; a recorded level replays to the same state and statistics after it has gone through
// its file form; the recorded sample levels under data/replays reproduce the results they
// claim. The level digest stands for the state: the last test checks that it sees changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/command_type.h"
#include "simulation/model/terrain_grid.h"
#include "testing/simulation/sample_levels.h"
#include "testing/source_tree/source_tree.h"

namespace simulation {
namespace {

// One level to play: its configuration, its set-up and the plan that PlayToEnd follows. The
// configuration is shared and const, so two plays of the same SampleLevel start from the same
// inputs, and a difference between their digests comes from the simulation itself.
struct SampleLevel {
  std::string name;
  std::shared_ptr<const LevelConfig> config;
  LevelSetup setup;
  // Commands issued by the test's play, by tick (codes without arguments).
  std::vector<RecordedCommand> plan;
};

// The three sample levels with a plan each that takes loans, buys tiers, accepts an offer and
// changes how the level ends: an extension and a shortened contract (small), an extension
// (standard), an ending asked for early (large).
std::vector<SampleLevel> SampleLevels() {
  // Turns tick and code pairs into RecordedCommand entries in the order given. That order must
  // ascend by tick, as PlayToEnd looks only at the next entry; several entries may share a tick.
  const auto plan = [](std::vector<std::pair<int32_t, CommandType>> steps) {
    std::vector<RecordedCommand> commands;
    for (const auto& [tick, code] : steps)
      commands.emplace_back(tick, code, -1, std::vector<int32_t>{});
    return commands;
  };
  std::vector<SampleLevel> levels;
  for (const char* name : {"small", "standard", "large"}) {
    SampleLevel level;
    level.name = name;
    level.config = std::make_shared<const LevelConfig>(testing_support::LoadConfig(name));
    level.setup = testing_support::LoadSetup(name, 20240611);
    levels.push_back(std::move(level));
  }
  // The plans are assigned by position, so the indexes 0, 1 and 2 depend on the order of the names
  // in the loop above.
  levels[0].plan = plan({{0, CommandType::TakeLoan},
                         {40, CommandType::BuyNextTier},
                         {160, CommandType::AcceptOffer1},
                         {800, CommandType::ExtendTime},
                         {1000, CommandType::EndContract}});
  levels[1].plan = plan({{0, CommandType::TakeLoan},
                         {0, CommandType::TakeLoan},
                         {50, CommandType::BuyNextTier},
                         {100, CommandType::BuyNextTier},
                         {720, CommandType::AcceptOffer0},
                         {3000, CommandType::ExtendTime}});
  levels[2].plan = plan({{0, CommandType::TakeLoan},
                         {200, CommandType::BuyNextTier},
                         {4000, CommandType::AcceptOffer1},
                         {6000, CommandType::BeginEnding}});
  return levels;
}

// Carries out one plan step through the public command that matches its code. A failed ASSERT_TRUE
// or FAIL leaves only this function and the play goes on. The results of the other commands are
// not looked at here; a refused one leaves no entry in the recorder, so PlayToEnd notices it by
// the count.
void Issue(LevelSimulation& s, const RecordedCommand& c) {
  switch (static_cast<CommandType>(c.Code)) {
    case CommandType::EndContract:
      s.EndContractAtCurrentPeriod();
      return;
    case CommandType::BeginEnding:
      s.BeginEnding();
      return;
    case CommandType::TakeLoan:
      s.TakeLoan();
      return;
    case CommandType::BuyNextTier:
      ASSERT_TRUE(s.BuyNextTier()) << c.ToString();
      return;
    case CommandType::ExtendTime:
      ASSERT_TRUE(s.ExtendLevelTime()) << c.ToString();
      return;
    case CommandType::AcceptOffer0:
      s.AcceptMarketOffer(*s.LevelState().Markets.at(0));
      return;
    case CommandType::AcceptOffer1:
      s.AcceptMarketOffer(*s.LevelState().Markets.at(1));
      return;
    default:
      FAIL() << "no plan step for " << c.ToString();
  }
}

// The simulation is kept beyond the end of the play because the tests still read its recorder,
// level state and results.
struct PlayRun {
  std::unique_ptr<LevelSimulation> simulation;
  // The digest every 500 ticks, and at the end.
  std::vector<uint64_t> checkpoints;
};

// Live play with recording and statistics, the plan's commands issued before their ticks,
// until the level finishes.
PlayRun PlayToEnd(const SampleLevel& level) {
  PlayRun run;
  run.simulation = LevelSimulation::Create(level.config, LevelDefinition::CreateDefault(),
                                           level.setup, true, true, false);
  LevelSimulation& s = *run.simulation;
  std::size_t next = 0;
  while (!s.LevelState().IsFinished) {
    // Issues every step due at the current tick before that tick is simulated. In the standard
    // plan both loans of tick 0 are taken before the first Tick(). A step whose tick has already
    // passed would never match again and would hold back all the steps behind it, which the check
    // on next below reports.
    while (next < level.plan.size() && level.plan[next].Tick == s.LevelState().Tick) {
      Issue(s, level.plan[next++]);
    }
    s.Tick();
    // Tick has already advanced here, so the first checkpoint is taken at 500, not at 0. A level
    // that finishes on a multiple of 500 has its last digest in the list twice, the same way in
    // every run.
    if (s.LevelState().Tick % 500 == 0) run.checkpoints.push_back(LevelDigest(s));
  }
  run.checkpoints.push_back(LevelDigest(s));
  EXPECT_EQ(next, level.plan.size()) << "the level ended before the plan did";
  // Accepted commands are recorded and refused ones are not, so the small level, with five steps,
  // must end with five recorded commands.
  EXPECT_EQ(s.Recorder()->Commands.size(), level.plan.size()) << "a plan command was refused";
  return run;
}

TEST(DeterminismTest, TwoRunsOfEverySampleLevelAgreeTickForTick) {
  for (const SampleLevel& level : SampleLevels()) {
    SCOPED_TRACE(level.name);
    const PlayRun first = PlayToEnd(level);
    const PlayRun second = PlayToEnd(level);
    // Compares length and every entry, so the first differing index narrows down where the runs
    // part: index 2 means after tick 1000 and no later than tick 1500.
    EXPECT_EQ(first.checkpoints, second.checkpoints);
    EXPECT_EQ(RecordedLevelResults::Of(*first.simulation),
              RecordedLevelResults::Of(*second.simulation));
  }
}

TEST(DeterminismTest, RecordEncodeDecodeAndReplayReachTheSameLevel) {
  for (const SampleLevel& level : SampleLevels()) {
    SCOPED_TRACE(level.name);
    const PlayRun play = PlayToEnd(level);
    const RecordedLevelResults played = RecordedLevelResults::Of(*play.simulation);
    // Through the file form: the command log as gzip and Base64, the records as JSON.
    const std::string text =
        RecordedLevel::FromRecorder(*play.simulation->Recorder(), 0, played).Write();
    // From here on the test works with what was parsed from the text, so anything lost in writing
    // or reading shows up in the comparisons or in the replay.
    const RecordedLevel read = RecordedLevel::Read(text);
    EXPECT_EQ(read.Commands, play.simulation->Recorder()->Commands);
    EXPECT_EQ(read.EndTick, play.simulation->LevelState().Tick);

    const std::shared_ptr<LevelSimulation> replay = read.Replay();
    EXPECT_TRUE(replay->LevelState().IsFinished);
    const RecordedLevelResults replayed = RecordedLevelResults::Of(*replay);
    // The parts are compared one by one so that a failure names the one that differs. The whole is
    // then compared with the results read from the text, which also proves that these survived the
    // file form.
    EXPECT_EQ(replayed.Digest, played.Digest);
    EXPECT_EQ(replayed.Statistics, played.Statistics);
    EXPECT_EQ(replayed.Profit, played.Profit);
    EXPECT_EQ(replayed, read.Results);
  }
}

TEST(DeterminismTest, ReplayStopsWhereAnUnfinishedRecordingStopped) {
  SampleLevel level = SampleLevels()[1];
  auto s = LevelSimulation::Create(level.config, LevelDefinition::CreateDefault(), level.setup,
                                   true, true, false);
  s->TakeLoan();
  // Leaves the level at tick 300 and unfinished, so the replay has to stop by the recorded end
  // tick and not by IsFinished.
  for (int i = 0; i < 300; ++i) s->Tick();
  // Issued after the last tick: recorded with its number, applied by the replay at the end.
  s->TakeLoan();
  const RecordedLevel recorded =
      RecordedLevel::FromRecorder(*s->Recorder(), 0, RecordedLevelResults::Of(*s));
  const auto replay = RecordedLevel::Read(recorded.Write()).Replay();
  EXPECT_EQ(replay->LevelState().Tick, 300);
  // The second loan belongs to tick 300, which is never simulated. A replay that stopped on
  // reaching tick 300 without applying the commands left would miss that loan and give other
  // results.
  EXPECT_EQ(RecordedLevelResults::Of(*replay), recorded.Results);
}

TEST(DeterminismTest, GenerationDependsOnTheSeedAlone) {
  const SampleLevel level = SampleLevels()[1];
  // Plays a copy of the set-up in which only the seed differs, so unequal digests can come from
  // nothing but the seed.
  const auto digestAfter = [&](uint64_t seed, int ticks) {
    LevelSetup setup = level.setup;
    setup.Seed = seed;
    auto s = LevelSimulation::Create(level.config, LevelDefinition::CreateDefault(), setup, false,
                                     true, false);
    for (int i = 0; i < ticks; ++i) s->Tick();
    return LevelDigest(*s);
  };
  // With 0 ticks the digest covers the level as generated; with 200 it also covers the play that
  // follows.
  for (const int ticks : {0, 200}) {
    SCOPED_TRACE(ticks);
    EXPECT_EQ(digestAfter(1, ticks), digestAfter(1, ticks));
    EXPECT_EQ(digestAfter(UINT64_MAX, ticks), digestAfter(UINT64_MAX, ticks));
    EXPECT_NE(digestAfter(1, ticks), digestAfter(2, ticks));
    EXPECT_NE(digestAfter(1, ticks), digestAfter(UINT64_MAX, ticks));
  }
}

// Every committed recording under data/replays reproduces what it claims.
TEST(DeterminismTest, RecordedSampleLevelsVerify) {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(::testing_support::SourcePath("data/replays"))) {
    const std::string path = entry.path().string();
    if (path.size() > 11 && path.ends_with(".level.json")) files.push_back(path);
  }
  // The order of a directory_iterator is unspecified; sorting makes the files run in the same
  // order everywhere.
  std::sort(files.begin(), files.end());
  // Without this count an empty directory would pass, as the loop below would check nothing. The 7
  // are three sample levels plus four special recordings, so adding or removing a recording means
  // changing the number.
  EXPECT_EQ(files.size(), 7u) << "a recording per sample level, and the network, the surface "
                                 "agents, every command and the large pipe network on the "
                                 "standard one";
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const RecordedLevel level = RecordedLevel::Read(testing_support::ReadText(path));
    EXPECT_EQ(RecordedLevelResults::Of(*level.Replay()), level.Results)
        << "re-record it (data/replays/README.md) if the rules changed on purpose";
  }
}

TEST(DeterminismTest, DigestSeesEveryKindOfChange) {
  const SampleLevel level = SampleLevels()[1];
  // Builds a new level for each change, so that changes never add up and each digest differs from
  // the base by one change alone.
  const auto fresh = [&] {
    auto s = LevelSimulation::Create(level.config, LevelDefinition::CreateDefault(), level.setup,
                                     false, true, false);
    for (int i = 0; i < 50; ++i) s->Tick();
    return s;
  };
  const uint64_t base = LevelDigest(*fresh());
  // Each entry alters one value directly, past the commands and their checks, mostly by a single
  // raw unit, the smallest step a fixed-point value can take. The at() indexes need a level that
  // has at least two markets, a walker, a store and a node after 50 ticks.
  const std::vector<std::pair<const char*, std::function<void(LevelSimulation&)>>> changes = {
      {"money by one raw", [](LevelSimulation& s) { s.LevelState().Money.raw += 1; }},
      {"the generator", [](LevelSimulation& s) { s.LevelState().Random.Step(); }},
      {"one terrain cover",
       [](LevelSimulation& s) { s.LevelState().TerrainGrid->LeftLayer()(3, 4).raw -= 1; }},
      {"a market's premium",
       [](LevelSimulation& s) { s.LevelState().Markets.at(1)->Premium.raw += 1; }},
      {"a walker's wait",
       [](LevelSimulation& s) { s.LevelState().Walkers.at(0)->WaitTimer.raw += 1; }},
      {"a deposit's contents",
       [](LevelSimulation& s) { s.LevelState().Stores.at(0)->Contents.Second.raw += 1; }},
      {"a node's flag", [](LevelSimulation& s) { s.LevelState().Nodes.at(0)->CanDigRock ^= true; }},
      {"the set-up", [](LevelSimulation& s) { s.LevelState().Setup->BackgroundName += "x"; }},
      {"a queued market action",
       [](LevelSimulation& s) {
         // The entry only waits in the queue and has not touched the level yet, so the digest must
         // cover pending actions too.
         s.QueuedMarketActions().push_back(QueuedMarketAction{151, 1});
       }},
      {"the tick", [](LevelSimulation& s) { s.LevelState().Tick += 1; }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    auto s = fresh();
    change(*s);
    EXPECT_NE(LevelDigest(*s), base);
  }
  // An untouched level must still give the base digest. If a change had leaked into the shared
  // configuration or set-up, later levels would differ for that reason, and the checks above would
  // prove nothing.
  EXPECT_EQ(LevelDigest(*fresh()), base);
}

TEST(DeterminismTest, DigestTextRoundTrips) {
  for (const uint64_t digest :
       {uint64_t{0}, uint64_t{1}, uint64_t{0xcbf29ce484222325u}, UINT64_MAX}) {
    const std::string text = LevelDigestText(digest);
    // A 64-bit digest takes 16 hexadecimal digits, and small values are padded with zeros: 0xab
    // becomes fourteen zeros and "ab".
    EXPECT_EQ(text.size(), 16u);
    EXPECT_EQ(ParseLevelDigestText(text), digest);
  }
  EXPECT_EQ(LevelDigestText(0xab), "00000000000000ab");
  // Text is written in lower case, but reading takes upper case as well.
  EXPECT_EQ(ParseLevelDigestText("00000000000000AB"), 0xabu);
  // The last two have the full 16 characters, so they must be refused for their content: an "x"
  // among the digits, and a leading space, which library parsers such as strtoull would skip.
  for (const char* bad : {"", "ab", "00000000000000abc", "0000000000000x0a", " 000000000000000"}) {
    EXPECT_FALSE(ParseLevelDigestText(bad)) << bad;
  }
}

}  // namespace
}  // namespace simulation
