// Whole levels: ticks per second of each sample level (a fresh simulation per benchmark run,
// recording off, statistics on, the ticks alone timed), and the time of a full replay of the
// recorded standard level (generation, commands and every tick until the level ends).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "simulation/level/level_simulation.h"
#include "simulation/level/recorded_level.h"
#include "testing/simulation/sample_levels.h"

namespace {

using namespace simulation;

struct Inputs {
  std::shared_ptr<const LevelConfig> config;
  LevelSetup setup;
};

Inputs SampleInputs(const std::string& name) {
  Inputs inputs;
  inputs.config =
      std::make_shared<const LevelConfig>(testing_support::LoadConfig(name, DEPOSITS_SOURCE_DIR));
  inputs.setup = testing_support::LoadSetup(name, 1, DEPOSITS_SOURCE_DIR);
  return inputs;
}

std::unique_ptr<LevelSimulation> NewLevel(const Inputs& inputs) {
  return LevelSimulation::Create(inputs.config, LevelDefinition::CreateDefault(), inputs.setup,
                                 /*isRecording=*/false, /*withStatistics=*/true,
                                 /*reducedMode=*/false);
}

// items/s is ticks per second. A level that finishes is replaced by a new one, untimed, so
// that every timed tick does a tick's work.
void BM_LevelTicks(benchmark::State& state, const char* name) {
  const Inputs inputs = SampleInputs(name);
  std::unique_ptr<LevelSimulation> level = NewLevel(inputs);
  for (auto _ : state) {
    if (level->LevelState().IsFinished) {
      state.PauseTiming();
      level = NewLevel(inputs);
      state.ResumeTiming();
    }
    level->Tick();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_LevelTicks, small, "small");
BENCHMARK_CAPTURE(BM_LevelTicks, standard, "standard");
BENCHMARK_CAPTURE(BM_LevelTicks, large, "large");

void BM_ReplayStandardRecording(benchmark::State& state) {
  const RecordedLevel recording = RecordedLevel::Read(testing_support::ReadText(
      std::string(DEPOSITS_SOURCE_DIR) + "/data/replays/standard.level.json"));
  int64_t ticks = 0;
  for (auto _ : state) {
    const std::shared_ptr<LevelSimulation> replay = recording.Replay();
    ticks += replay->LevelState().Tick;
    benchmark::DoNotOptimize(replay->LevelState().Money);
  }
  state.SetItemsProcessed(ticks);
}
BENCHMARK(BM_ReplayStandardRecording)->Unit(benchmark::kMillisecond);

}  // namespace
