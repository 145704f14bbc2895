// The running level inside the engine.
//
// BM_LevelScriptResume/<recording>: a level left early and launched again, resumed through the
// level script: the frame in which the level starts, builds its views' subscriptions and runs
// the whole recorded level to its end tick at once (CommandReplayer::FinishAtTick), with a view
// subscribed to every notice of the relay so that every event's record is built and handed on.
// The replayer (the launch state's part, made before the level's scene) is made untimed. The
// scene is the game's own level scene, with every view a player's resume builds. Budget: one
// frame at 30 frames per second, 33 ms, for every sample recording, pipes.level.json (a network
// of 96 links) among them.
//
// BM_LevelScriptStart/<recording>: the same frame for the recording cut to tick 0: the level's
// set-up and views with nothing to restore. Both count the resume's page faults and system time
// ("faults", "sys_ms"): fresh memory the kernel hands out page by page shows there.
//
// BM_ResumeOverReplay/<recording>: the resume held against the bare replay (as
// BM_ReplayRecording runs it), with the level's start beside them, all three measured in turns
// in every iteration, so that a busy machine slows them alike; its "ratio" counter, the resume
// over the bare replay, is what bench_main bounds.
//
// BM_LiveLevelFrame and BM_EngineFrameWithoutLevel: a frame of 1/30 s of the headless game with
// a free standard level playing live at normal speed, and the same engine's frame with an empty
// game scene; the level's own cost per frame is their difference. Budget: under 0.2 ms.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/level_bench_support.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/scene_manager.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/command_recorder.h"
#include "testing/simulation/sample_levels.h"

namespace level_script_bench {

namespace {

using frontend::LevelScript;
using frontend::SceneLoader;
using platform::engine::Engine;

constexpr double kFrame = 1.0 / 30.0;

// A view of every notice: counts them.
class NoticeCounter final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(NoticeCounter);
  int64_t notices = 0;
  void Bind(LevelScript& level) {
#define BENCH_COUNT_NOTICE(Name, Args)                   \
  subscriptions_.push_back(level.Relay().Name.Subscribe( \
      [this](simulation::EventSender, const simulation::Args&) { ++notices; }));
    LEVEL_NOTICES(BENCH_COUNT_NOTICE)
#undef BENCH_COUNT_NOTICE
  }

 private:
  std::vector<base::Subscription> subscriptions_;
};

// The game's own level scene, every view the player's resume builds, with the counter beside
// the level script.
void BuildLevelWithCounter(platform::engine::Scene& scene) {
  frontend::BuildLevelScene(scene);
  auto script = platform::engine::Object::FindObjectOfType<LevelScript>();
  script->gameObject()->AddComponent<NoticeCounter>()->Bind(*script);
}

constexpr const char* kUserFolder = "deposits-level-bench";

// The frame in which a recorded level starts in the game's scene, resumed to its end tick, or
// (`toItsStart`) cut to tick 0: the same set-up and views with nothing to restore.
simulation::RecordedLevel ReadRecording(const std::string& name, bool toItsStart) {
  simulation::RecordedLevel recording = simulation::RecordedLevel::Read(
      simulation::testing_support::ReadText("data/replays/" + name + ".level.json"));
  if (toItsStart) {
    recording.Commands.clear();
    recording.EndTick = 0;
  }
  return recording;
}

void RunLevelStart(benchmark::State& state, const std::string& name, bool toItsStart) {
  const simulation::RecordedLevel recording = ReadRecording(name, toItsStart);
  std::unique_ptr<Engine> engine = bench_support::StartEngine(BuildLevelWithCounter, kUserFolder);
  int64_t notices = 0;
  double faults = 0.0, systemSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    bench_support::LaunchRecordedLevel(recording);
    SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);
    engine->Step(kFrame);  // the scene is built; the level starts in the next frame
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    state.ResumeTiming();
    engine->Step(kFrame);
    state.PauseTiming();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    faults += static_cast<double>(after.ru_minflt - before.ru_minflt);
    systemSeconds += static_cast<double>(after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(after.ru_stime.tv_usec - before.ru_stime.tv_usec);
    LevelScript* level = LevelScript::Current();
    if (level == nullptr || level->HasFailed || level->Tick() < recording.EndTick) {
      state.SkipWithError("the level did not resume");
      break;
    }
    notices += platform::engine::Object::FindObjectOfType<NoticeCounter>()->notices;
    SceneLoader::LoadSceneDirect(SceneLoader::kTitleScene, false);
    engine->Step(kFrame);
    state.ResumeTiming();
  }
  state.counters["ticks"] = recording.EndTick;
  state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
  state.counters["sys_ms"] =
      benchmark::Counter(systemSeconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["notices"] =
      benchmark::Counter(static_cast<double>(notices), benchmark::Counter::kAvgIterations);
}

void BM_LevelScriptResume(benchmark::State& state, const std::string& name) {
  RunLevelStart(state, name, false);
}
void BM_LevelScriptStart(benchmark::State& state, const std::string& name) {
  RunLevelStart(state, name, true);
}

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The process's CPU seconds of the frame in which the launched recording's level starts.
double TimeLevelFrame(Engine& engine, const simulation::RecordedLevel& recording, bool& ok) {
  bench_support::LaunchRecordedLevel(recording);
  SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);
  engine.Step(kFrame);
  const double start = ProcessSeconds();
  engine.Step(kFrame);
  const double seconds = ProcessSeconds() - start;
  const LevelScript* level = LevelScript::Current();
  ok = level != nullptr && !level->HasFailed && level->Tick() >= recording.EndTick;
  SceneLoader::LoadSceneDirect(SceneLoader::kTitleScene, false);
  engine.Step(kFrame);
  return seconds;
}

// The process's CPU seconds of a bare replay: the level made from its setup, every tick and
// command to the recorded end.
double TimeBareReplay(const simulation::RecordedLevel& recording) {
  const double start = ProcessSeconds();
  simulation::CommandReplayer replayer = simulation::CommandReplayer::FromReplayData(
      std::make_shared<simulation::CommandRecorder>(recording.ToRecorder()),
      recording.ContractPrice);
  const auto& level = replayer.Simulation()->LevelState();
  while (!level.IsFinished && level.Tick < recording.EndTick) replayer.StepOnce();
  replayer.ApplyCommandsForTick();
  return ProcessSeconds() - start;
}

void BM_ResumeOverReplay(benchmark::State& state, const std::string& name) {
  const simulation::RecordedLevel recording = ReadRecording(name, false);
  const simulation::RecordedLevel atItsStart = ReadRecording(name, true);
  std::unique_ptr<Engine> engine = bench_support::StartEngine(BuildLevelWithCounter, kUserFolder);
  double replay = 0.0, start = 0.0, resume = 0.0;
  for (auto _ : state) {
    bool started = false, resumed = false;
    replay += TimeBareReplay(recording);
    start += TimeLevelFrame(*engine, atItsStart, started);
    resume += TimeLevelFrame(*engine, recording, resumed);
    if (!started || !resumed) {
      state.SkipWithError("the level did not start or resume");
      break;
    }
  }
  const auto perIteration = [&](double seconds) {
    return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
  };
  state.counters["replay_ms"] = perIteration(replay);
  state.counters["start_ms"] = perIteration(start);
  state.counters["resume_ms"] = perIteration(resume);
  state.counters["ratio"] = replay > 0.0 ? resume / replay : 0.0;
}

#define LEVEL_START_BENCHMARKS(Name)                                                               \
  BENCHMARK_CAPTURE(BM_LevelScriptResume, Name, std::string(#Name))                                \
      ->Unit(benchmark::kMillisecond);                                                             \
  BENCHMARK_CAPTURE(BM_LevelScriptStart, Name, std::string(#Name))->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_ResumeOverReplay, Name, std::string(#Name))->Unit(benchmark::kMillisecond);
LEVEL_START_BENCHMARKS(small)
LEVEL_START_BENCHMARKS(standard)
LEVEL_START_BENCHMARKS(large)
LEVEL_START_BENCHMARKS(network)
LEVEL_START_BENCHMARKS(agents)
LEVEL_START_BENCHMARKS(complete)
LEVEL_START_BENCHMARKS(pipes)
#undef LEVEL_START_BENCHMARKS

void LaunchFreeLevel() {
  SceneLoader::ResetLaunchState();
  SceneLoader::SetLaunchData(simulation::testing_support::LoadSetup("standard", 7),
                             simulation::testing_support::LoadConfig("standard"), {}, 0);
  frontend::LaunchState& launch = SceneLoader::State();
  launch.RecordedCommands.reset();
  launch.HasLevelSetup = true;
  SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);
}

void RunFrames(benchmark::State& state, platform::engine::SceneManager::Builder game,
               bool withLevel) {
  std::unique_ptr<Engine> engine = bench_support::StartEngine(std::move(game), kUserFolder);
  LaunchFreeLevel();
  engine->Step(kFrame);
  engine->Step(kFrame);
  if (withLevel && LevelScript::Current() == nullptr) {
    state.SkipWithError("no level runs");
    return;
  }
  for (auto _ : state) {
    engine->Step(kFrame);
    if (withLevel && LevelScript::Current()->Query().IsFinished()) {
      state.PauseTiming();
      SceneLoader::LoadSceneDirect(SceneLoader::kTitleScene, false);
      engine->Step(kFrame);
      LaunchFreeLevel();
      engine->Step(kFrame);
      engine->Step(kFrame);
      state.ResumeTiming();
    }
  }
}

void BM_LiveLevelFrame(benchmark::State& state) {
  RunFrames(state, frontend::BuildLevelScene, true);
}
BENCHMARK(BM_LiveLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameWithoutLevel(benchmark::State& state) {
  RunFrames(
      state, [](platform::engine::Scene&) {}, false);
}
BENCHMARK(BM_EngineFrameWithoutLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace level_script_bench
