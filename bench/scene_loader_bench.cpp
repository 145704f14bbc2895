// The launch of a watched replay (SceneLoader::LaunchReplay) whose command log holds 10,000 and
// 100,000 commands: the log's bounded decode and check, the level's set-up, the challenge
// campaign's configuration with its upgrades, and the direct scene request; one engine frame per
// launch takes the request. The engine reads the source tree's data folder.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_manager.h"
#include "simulation/model/binary_record_io.h"
#include "testing/source_tree/source_tree.h"

namespace scene_loader_bench {

namespace {

using frontend::SceneLoader;

frontend::StoredReplay ReplayOf(int64_t commandCount) {
  std::vector<simulation::RecordedCommand> commands;
  commands.reserve(static_cast<std::size_t>(commandCount));
  for (int64_t i = 0; i < commandCount; ++i) {
    simulation::RecordedCommand command;
    command.Tick = static_cast<int32_t>(i / 4);
    command.Code = 900;  // debug money: one argument
    command.TargetId = -1;
    command.Args = {static_cast<int32_t>(i % 1000)};
    commands.push_back(command);
  }
  frontend::StoredReplay replay;
  replay.Caption = "bench";
  replay.CommandLog = simulation::BinaryRecordIO::EncodeCommandLog(commands);
  replay.Seed = 1'000'000'123;
  replay.LevelName = "small";
  replay.ValueA = 6000;
  replay.ValueB = 2400;
  return replay;
}

void BM_SceneLoaderLaunchReplay(benchmark::State& state) {
  platform::engine::EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  platform::engine::Engine engine(config);
  platform::engine::SceneManager::RegisterScene(SceneLoader::kTitleScene,
                                                [](platform::engine::Scene&) {});
  platform::engine::SceneManager::RegisterScene(SceneLoader::kGameScene,
                                                [](platform::engine::Scene&) {});
  engine.Boot(SceneLoader::kTitleScene);
  engine.Step(1.0 / 64);
  SceneLoader::State().Presets = std::vector<frontend::ReplayPreset>{{"small", {"survey-team"}}};
  if (!frontend::GameSession::FindDefinition(SceneLoader::kChallengeDefinitionName)) {
    state.SkipWithError("the challenge campaign is not in data/campaigns");
    return;
  }
  const frontend::StoredReplay replay = ReplayOf(state.range(0));
  for (auto _ : state) {
    if (!SceneLoader::LaunchReplay(replay)) {
      state.SkipWithError("the replay did not launch");
      return;
    }
    engine.Step(1.0 / 64);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoaderLaunchReplay)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace scene_loader_bench
