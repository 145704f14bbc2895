// The node views of a level late in its game: its recording resumed to its end in the
// game's level scene (every view made from the registered prefabs), the level paused so that no
// tick runs, and a finger dragging a link from one node (each frame the preview looks for a node
// near the finger, FindNodeNear, and asks the command's test and the cost).
//
// Two recordings: the large level (its network is small: a few nodes) and the pipes level (96
// links below one attachment: the most node views of the recordings).
// BM_NodeViewsFrameWithLinkDrag: one engine frame of 1/30 s like that, the finger moving.
// BM_PausedLevelFrameWithoutNodeViews: the same frame with every node view disabled and no
// finger: the difference is what the node views and their drag cost per frame. Budget: node
// views and pointer under 0.3 ms a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/level_bench_support.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_views.h"
#include "frontend/level/node_view.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "simulation/level/recorded_level.h"
#include "testing/simulation/sample_levels.h"

namespace node_views_bench {

namespace {

using frontend::LevelScript;
using frontend::SceneLoader;
using namespace platform::engine;

constexpr double kFrame = 1.0 / 30.0;

std::unique_ptr<Engine> StartLateLevel(const std::string& name) {
  std::unique_ptr<Engine> engine =
      bench_support::StartEngine(frontend::BuildLevelScene, "deposits-node-views-bench");
  const simulation::RecordedLevel recording = simulation::RecordedLevel::Read(
      simulation::testing_support::ReadText("data/replays/" + name + ".level.json"));
  bench_support::LaunchRecordedLevel(recording);
  SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);
  engine->Step(kFrame);
  engine->Step(kFrame);
  frontend::PauseState::SetPaused(true, false, false);
  engine->Step(kFrame);
  return engine;
}

void RunFrames(benchmark::State& state, const std::string& name, bool withNodeViews) {
  std::unique_ptr<Engine> engine = StartLateLevel(name);
  LevelScript* level = LevelScript::Current();
  if (level == nullptr || level->HasFailed) {
    state.SkipWithError("the large level did not resume");
    return;
  }
  frontend::LevelViews& views = frontend::LevelViews::For(*level);
  if (views.NodeViews.empty()) {
    state.SkipWithError("the level has no node views");
    return;
  }
  Vector2 from;
  if (withNodeViews) {
    const Ref<Camera> camera = Camera::main();
    const Vector3 s = camera->WorldToScreenPoint(views.NodeViews[0]->transform()->position());
    from = Vector2(s.x, s.y);
    engine->input().TouchBegin(0, from);
    engine->Step(kFrame);
    engine->input().TouchMove(0, from + Vector2(0, -200));
    engine->Step(kFrame);
    if (!views.NodeViews[0]->IsLinkDragActive()) {
      state.SkipWithError("no link drag runs");
      return;
    }
  } else {
    for (const Ref<frontend::NodeView>& view : views.NodeViews) {
      if (view) view->SetEnabled(false);
    }
  }
  float dy = -200.0f;
  for (auto _ : state) {
    if (withNodeViews) {
      dy = dy < -600.0f ? -200.0f : dy - 7.0f;
      engine->input().TouchMove(0, from + Vector2(13.0f, dy));
    }
    engine->Step(kFrame);
  }
  state.counters["node_views"] = static_cast<double>(views.NodeViews.size());
  frontend::PauseState::SetPaused(false, false, false);
}

void BM_NodeViewsFrameWithLinkDrag(benchmark::State& state, const std::string& name) {
  RunFrames(state, name, true);
}
BENCHMARK_CAPTURE(BM_NodeViewsFrameWithLinkDrag, large, std::string("large"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeViewsFrameWithLinkDrag, pipes, std::string("pipes"))
    ->Unit(benchmark::kMicrosecond);

void BM_PausedLevelFrameWithoutNodeViews(benchmark::State& state, const std::string& name) {
  RunFrames(state, name, false);
}
BENCHMARK_CAPTURE(BM_PausedLevelFrameWithoutNodeViews, large, std::string("large"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PausedLevelFrameWithoutNodeViews, pipes, std::string("pipes"))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace node_views_bench
