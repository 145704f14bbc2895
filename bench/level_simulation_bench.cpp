// Whole levels: ticks per second of each sample level (a fresh simulation per benchmark run,
// recording off, statistics on, the ticks alone timed), and the time of a full replay of each
// recorded sample level, its regular ticks and its ending apart.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "simulation/level/command_replayer.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/recorded_level.h"
#include "testing/simulation/sample_levels.h"

namespace level_simulation_bench {

namespace {

using namespace simulation;

struct Inputs {
  std::shared_ptr<const LevelConfig> config;
  LevelSetup setup;
};

Inputs SampleInputs(const std::string& name) {
  Inputs inputs;
  inputs.config =
      std::make_shared<const LevelConfig>(simulation::testing_support::LoadConfig(name));
  inputs.setup = simulation::testing_support::LoadSetup(name, 1);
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

// A full replay of each recorded sample level, as the front end restores a level in progress:
// generation, every tick and every command, to the recording's end. The counters split one
// replay into the regular ticks (up to the tick that sets the ending up, generation and
// commands included) and the ending's ticks: milliseconds per replay, and microseconds per
// tick of each.
void BM_ReplayRecording(benchmark::State& state, const char* name) {
  const RecordedLevel recording = RecordedLevel::Read(
      simulation::testing_support::ReadText(std::string("data/replays/") + name + ".level.json"));
  using Clock = std::chrono::steady_clock;
  Clock::duration regular{};
  Clock::duration ending{};
  int64_t regularTicks = 0;
  int64_t endingTicks = 0;
  bool checked = false;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    CommandReplayer replayer = CommandReplayer::FromReplayData(
        std::make_shared<CommandRecorder>(recording.ToRecorder()), recording.ContractPrice);
    const LevelSimulation& simulation = *replayer.Simulation();
    const LevelState& level = simulation.LevelState();
    Clock::time_point endingStart = start;
    int32_t endingFrom = -1;
    while (!level.IsFinished && level.Tick < recording.EndTick) {
      replayer.StepOnce();
      if (endingFrom < 0 && simulation.IsEndingSetUp()) {
        endingFrom = level.Tick;
        endingStart = Clock::now();
      }
    }
    replayer.ApplyCommandsForTick();
    const Clock::time_point end = Clock::now();
    if (endingFrom < 0) {
      regular += end - start;
      regularTicks += level.Tick;
    } else {
      regular += endingStart - start;
      ending += end - endingStart;
      regularTicks += endingFrom;
      endingTicks += level.Tick - endingFrom;
    }
    benchmark::DoNotOptimize(level.Money);
    // The first replay, untimed, must end as recorded: a build that measures a different
    // game measures nothing.
    if (!checked) {
      state.PauseTiming();
      checked = true;
      if (!(RecordedLevelResults::Of(simulation) == recording.Results)) {
        state.SkipWithError("the replay does not reproduce the recorded results");
      }
      state.ResumeTiming();
    }
  }
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  const double runs = static_cast<double>(state.iterations());
  state.counters["regular_ms"] = ms(regular) / runs;
  state.counters["ending_ms"] = ms(ending) / runs;
  state.counters["regular_us_per_tick"] =
      regularTicks > 0 ? ms(regular) * 1000.0 / static_cast<double>(regularTicks) : 0.0;
  state.counters["ending_us_per_tick"] =
      endingTicks > 0 ? ms(ending) * 1000.0 / static_cast<double>(endingTicks) : 0.0;
  state.SetItemsProcessed(regularTicks + endingTicks);
}
BENCHMARK_CAPTURE(BM_ReplayRecording, small, "small")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplayRecording, standard, "standard")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplayRecording, large, "large")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplayRecording, network, "network")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplayRecording, agents, "agents")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplayRecording, complete, "complete")->Unit(benchmark::kMillisecond);
// A network of 96 links below one attachment: the flow step over many links dominates.
BENCHMARK_CAPTURE(BM_ReplayRecording, pipes, "pipes")->Unit(benchmark::kMillisecond);

// The replay's set-up alone: the simulation built from a recording (generation, the index and
// grid arrays) and then destroyed, as every replay pays once. Time is the creation and the
// destruction together; destroy_us is the destruction's share.
void BM_ReplayCreation(benchmark::State& state, const char* name) {
  const RecordedLevel recording = RecordedLevel::Read(
      simulation::testing_support::ReadText(std::string("data/replays/") + name + ".level.json"));
  using Clock = std::chrono::steady_clock;
  Clock::duration destroy{};
  for (auto _ : state) {
    std::optional<CommandReplayer> replayer = CommandReplayer::FromReplayData(
        std::make_shared<CommandRecorder>(recording.ToRecorder()), recording.ContractPrice);
    benchmark::DoNotOptimize(replayer->Simulation()->LevelState().Money);
    const Clock::time_point start = Clock::now();
    replayer.reset();
    destroy += Clock::now() - start;
  }
  state.counters["destroy_us"] = std::chrono::duration<double, std::micro>(destroy).count() /
                                 static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_ReplayCreation, small, "small")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReplayCreation, standard, "standard")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReplayCreation, large, "large")->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace level_simulation_bench
