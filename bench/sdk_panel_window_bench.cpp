// An account SDK panel over a running level, as the player sees it in the game's window: a frame
// of the level scene in a real 1152 x 648 window drawn by SDL's software renderer (vsync off, one
// frame of 1/60 s, the Present included), without and then with the SDK's main login panel open
// over it (the backdrop greying the level under it), drawn by the phone layer's window backend.
// The level is the standard recording resumed at 60 % of its length and going on live; both
// variants step it alike before the timed frames, so that they time the same frames of it. The
// difference is the panel's cost; the budget is 2 ms a frame. Over a still scene instead (the
// empty title scene), a still panel costs about what the still scene costs: neither is drawn
// nor presented again ("unchanged frames" near 1 a frame).
//
// A window needs a display: run under xvfb-run. Without one the benchmarks skip. With
// DEPOSITS_BENCH_SHOTS=<folder> each keeps its last frame as <folder>/sdk_panel_<name>.png.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/view_manage.h"
#include "bench/level_bench_support.h"
#include "bench/window_bench_support.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/sdl/sdl_player.h"
#include "platform/engine/sdl/sdl_settings.h"
#include "platform/engine/sdl/sdl_window.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/sdl/phone_window_backend.h"
#include "simulation/level/recorded_level.h"
#include "testing/facade_fixture/facade_world.h"

namespace sdk_panel_window_bench {

namespace {

using frontend::LevelScript;
using frontend::SceneLoader;
using platform::engine::Engine;

constexpr double kFrame = bench_support::kWindowFrame;
constexpr const char* kUserFolder = "deposits-sdk-panel-bench";

// The phone layer's backend as the game composes it over the engine's frame.
class PhoneLayer final : public platform::engine::sdl::WindowLayer {
 public:
  PhoneLayer(platform::engine::sdl::Player& player, const std::vector<std::string>& fonts)
      : backend(player.window().window(), player.window().renderer(), fonts) {}
  bool TakeEvent(const SDL_Event& event) override { return backend.TakeEvent(event); }
  bool Prepare() override {
    platform::phone::MainRunLoop::Shared().Pump();
    return backend.Prepare();
  }
  void DrawOver(bool frameDrawn) override {
    if (frameDrawn) backend.DrawPrepared();
  }
  platform::phone::sdl::PhoneWindowBackend backend;
};

void BM_LevelFrameUnderSdkPanel(benchmark::State& state, bool panel, bool level) {
  if (!bench_support::WindowPossible(state)) return;
  // The SDK's world: a landscape game with its panel stack, on the phone layer.
  accountsdk::testing_support::FacadeWorldOptions options;
  options.landscape = true;
  accountsdk::testing_support::FacadeWorld world(options);
  accountsdk::FacadePanelFactory factory;

  const simulation::RecordedLevel recording = bench_support::CutRecording("standard", 0.6);
  auto engine = std::make_unique<Engine>(bench_support::BenchConfig(kUserFolder));
  platform::engine::SceneManager::RegisterScene(SceneLoader::kTitleScene,
                                                [](platform::engine::Scene&) {});
  platform::engine::SceneManager::RegisterScene(SceneLoader::kGameScene, frontend::BuildLevelScene);
  const platform::engine::sdl::SdlSettings settings =
      platform::engine::sdl::SdlSettings::Load(engine->config().dataRoot);
  auto player = std::make_unique<platform::engine::sdl::Player>(
      *engine, settings, bench_support::BenchWindow(settings));
  auto layer = std::make_unique<PhoneLayer>(*player, settings.fonts);
  player->SetLayer(layer.get());
  engine->Boot(SceneLoader::kTitleScene);
  bench_support::ShowTextsInEnglish();
  player->Frame(kFrame);

  auto start = [&] {
    bench_support::LaunchRecordedLevel(recording);
    SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);
    for (int i = 0; i < 30; ++i) player->Frame(kFrame);
    LevelScript* script = LevelScript::Current();
    return script != nullptr && !script->HasFailed;
  };
  if (level && !start()) {
    state.SkipWithError("the level did not start");
    return;
  }
  if (panel) accountsdk::ViewManage::ShareInstance().PushView(factory.MakeMainLoginView(false));
  for (int i = 0; i < 5; ++i) player->Frame(kFrame);
  if (panel && layer->backend.Elements().empty()) {
    state.SkipWithError("the login panel did not show");
    return;
  }
  const platform::engine::sdl::SdlRenderer::Stats before = player->renderer().stats();
  int64_t restarts = 0;
  for (auto _ : state) {
    player->Frame(kFrame);
    if (!level) continue;
    LevelScript* script = LevelScript::Current();
    if (script == nullptr || script->Query().IsFinished()) {
      state.PauseTiming();
      ++restarts;
      SceneLoader::LoadSceneDirect(SceneLoader::kTitleScene, false);
      player->Frame(kFrame);
      if (!start()) {
        state.SkipWithError("the level did not start again");
        break;
      }
      state.ResumeTiming();
    }
  }
  if (const char* folder = std::getenv("DEPOSITS_BENCH_SHOTS"); folder != nullptr && *folder) {
    const std::filesystem::path file =
        std::filesystem::path(folder) /
        (std::string("sdk_panel_") + (level ? "" : "still_") + (panel ? "open" : "none") + ".png");
    std::string why;
    player->renderer().SaveScreenshot(file, &why);
  }
  // Frames the engine found equal to the one shown (neither drawn nor presented again), and how
  // often the level ended and was started again (untimed), each over the timed frames.
  const platform::engine::sdl::SdlRenderer::Stats after = player->renderer().stats();
  state.counters["unchanged frames"] =
      benchmark::Counter(static_cast<double>(after.framesUnchanged - before.framesUnchanged),
                         benchmark::Counter::kAvgIterations);
  state.counters["restarts"] =
      benchmark::Counter(static_cast<double>(restarts), benchmark::Counter::kAvgIterations);
  const platform::phone::sdl::PhoneViewRenderer::Stats& stats = layer->backend.renderer().stats();
  state.counters["phone views"] = static_cast<double>(stats.views);
  // Frames the still panel drew from kept pixels, and how often they were taken.
  state.counters["kept frames"] = static_cast<double>(stats.keptFrames);
  state.counters["kept takes"] = static_cast<double>(stats.keptTakes);
  accountsdk::ViewManage::ShareInstance().ResetForTesting();
  player->SetLayer(nullptr);
  layer.reset();
  player.reset();
  engine.reset();
}

BENCHMARK_CAPTURE(BM_LevelFrameUnderSdkPanel, without_panel, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelFrameUnderSdkPanel, login_panel_open, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelFrameUnderSdkPanel, still_scene_without_panel, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelFrameUnderSdkPanel, still_scene_login_panel_open, true, false)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace sdk_panel_window_bench
