// Whole levels: ticks per second of each sample level (a fresh simulation per benchmark run,
// recording off, statistics on, the ticks alone timed), and the time of a full replay of the
// recorded standard level (generation, commands and every tick until the level ends).

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "simulation/level/level_simulation.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/level_json.h"

namespace {

using namespace simulation;

std::string ReadData(const std::string& relative) {
  const std::string path = std::string(DEPOSITS_SOURCE_DIR) + "/data/" + relative;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Inputs {
  std::shared_ptr<const LevelConfig> config;
  LevelSetup setup;
};

Inputs SampleInputs(const std::string& name) {
  Inputs inputs;
  inputs.config = std::make_shared<const LevelConfig>(
      LevelConfig::FromJson(ReadData("levels/" + name + ".json")));
  inputs.setup = LevelSetupFromJson(LevelJson::parse(ReadData("levels/" + name + ".setup.json")),
                                    LevelSetup());
  inputs.setup.Seed = 1;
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
  const RecordedLevel recording = RecordedLevel::Read(ReadData("replays/standard.level.json"));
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
