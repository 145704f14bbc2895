// The level's world views in the game's level scene.
//
// BM_WorldViewsFrame/<recording>: a frame of 1/30 s of the headless game after a recorded level
// was resumed to its end (complete.level.json: tanks, depots and their join, wagons, markets,
// deposits and areas, rocks; pipes.level.json: a network of 96 pipes carrying their flow), every
// view live. Budget: under 2 ms. The counter earth_builds_per_frame is the earth cover's mesh
// builds per frame: views rebuild their meshes only on events, so a frame without reveals
// builds none.
//
// BM_RangeRingBuild/<radius>: a range ring's mesh made for the radius in world units (its
// segment count, the counter, grows with the radius up to RangeRing::kMaxSegments); two builds
// an iteration.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/level_bench_support.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/earth_cover_view.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/range_ring.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/transform.h"
#include "simulation/level/recorded_level.h"
#include "testing/simulation/sample_levels.h"

namespace world_views_bench {

namespace {

using frontend::LevelScript;
using frontend::SceneLoader;
using platform::engine::Engine;

constexpr double kFrame = 1.0 / 30.0;

constexpr const char* kUserFolder = "deposits-world-views-bench";

void BM_WorldViewsFrame(benchmark::State& state, const std::string& name) {
  const simulation::RecordedLevel recording = simulation::RecordedLevel::Read(
      simulation::testing_support::ReadText("data/replays/" + name + ".level.json"));
  std::unique_ptr<Engine> engine =
      bench_support::StartEngine(frontend::BuildLevelScene, kUserFolder);
  bench_support::LaunchRecordedLevel(recording);
  SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);
  for (int i = 0; i < 10; ++i) engine->Step(kFrame);
  LevelScript* level = LevelScript::Current();
  if (level == nullptr || level->HasFailed || level->Tick() < recording.EndTick) {
    state.SkipWithError("the level did not resume");
    return;
  }
  frontend::EarthCoverView& earth = frontend::EarthCoverView::For(*level);
  const int32_t builds = earth.MeshBuilds();
  int64_t frames = 0;
  for (auto _ : state) {
    engine->Step(kFrame);
    ++frames;
  }
  state.counters["earth_builds_per_frame"] =
      static_cast<double>(earth.MeshBuilds() - builds) / static_cast<double>(frames);
  state.counters["objects"] = static_cast<double>(
      platform::engine::Object::FindObjectsOfType<platform::engine::Transform>(true).size());
}

BENCHMARK_CAPTURE(BM_WorldViewsFrame, complete, std::string("complete"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldViewsFrame, pipes, std::string("pipes"))->Unit(benchmark::kMicrosecond);

void BM_RangeRingBuild(benchmark::State& state) {
  Engine engine(bench_support::BenchConfig(kUserFolder));
  platform::engine::SceneManager::RegisterScene("Empty", [](platform::engine::Scene&) {});
  engine.Boot("Empty");
  platform::engine::Ref<frontend::RangeRing> ring =
      platform::engine::GameObject::Create("Ring")->AddComponent<frontend::RangeRing>();
  // One world unit to the level unit, so the radius is in world units too.
  frontend::GridMath::SetScaleFactors(32.0f, 64.0f, 1.0f);
  const float radius = static_cast<float>(state.range(0));
  for (auto _ : state) {
    ring->SetRadius(radius + 0.5f);
    ring->SetRadius(radius);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["segments"] = frontend::RangeRing::SegmentCount(radius, ring->chordError);
}

BENCHMARK(BM_RangeRingBuild)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace world_views_bench
