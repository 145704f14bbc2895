// The level as the player sees it: a frame of the game's level scene (every view, the HUD, the
// tool bar) in a real 1152 x 648 window drawn by SDL's software renderer, vsync off, one frame
// of 1/60 s: the engine's step (the level's ticks, its views, the UI, the draw lists and their
// drawing) and the Present that shows it. The level is a sample recording resumed at 60 % of its
// recorded length (the rest of its commands dropped), so that it goes on live from a network in
// progress; fast play is held, as a player watching the level unfold does, and a level that
// ends is launched again, untimed. The budget is 60 frames a second (16.7 ms) on one core.
//
// A window needs a display: run under xvfb-run. Without one the benchmarks skip. With
// DEPOSITS_BENCH_SHOTS=<folder> each keeps its last frame as <folder>/window_<name>.png;
// DEPOSITS_BENCH_DRIVER=<name> draws with another of SDL's renderer drivers (opengl, ...) to
// compare them; DEPOSITS_BENCH_FULL_DRAW=1 draws every frame in full, item by item (the window
// backend keeps nothing that did not change), to compare with what it keeps.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bench/level_bench_support.h"
#include "bench/window_bench_support.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu.h"
#include "frontend/level/tutorial_controller.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/sdl/sdl_player.h"
#include "platform/engine/sdl/sdl_settings.h"
#include "platform/engine/sdl/sdl_window.h"
#include "simulation/level/recorded_level.h"
#include "testing/simulation/sample_levels.h"

namespace level_window_bench {

namespace {

using frontend::LevelScript;
using frontend::SceneLoader;
using platform::engine::Engine;

constexpr double kFrame = bench_support::kWindowFrame;
constexpr int32_t kHeight = bench_support::kWindowHeight;
constexpr const char* kUserFolder = "deposits-window-bench";

// The engine with the window's player installed before it boots (texts measure with the
// window's font), on an empty title scene.
struct WindowGame {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<platform::engine::sdl::Player> player;

  explicit WindowGame(platform::engine::SceneManager::Builder title) {
    engine = std::make_unique<Engine>(bench_support::BenchConfig(kUserFolder));
    platform::engine::SceneManager::RegisterScene(SceneLoader::kTitleScene, std::move(title));
    platform::engine::SceneManager::RegisterScene(SceneLoader::kGameScene,
                                                  frontend::BuildLevelScene);
    const platform::engine::sdl::SdlSettings settings =
        platform::engine::sdl::SdlSettings::Load(engine->config().dataRoot);
    platform::engine::sdl::WindowOptions window = bench_support::BenchWindow(settings);
    if (const char* d = std::getenv("DEPOSITS_BENCH_DRIVER")) window.renderDriver = d;
    player = std::make_unique<platform::engine::sdl::Player>(*engine, settings, window);
    if (const char* full = std::getenv("DEPOSITS_BENCH_FULL_DRAW");
        full != nullptr && *full == '1') {
      player->renderer().SetKeepsUnchanged(false);
    }
    engine->Boot(SceneLoader::kTitleScene);
    bench_support::ShowTextsInEnglish();
    player->Frame(kFrame);
  }
  ~WindowGame() {
    player.reset();
    engine.reset();
  }

  void Shot(const std::string& name) {
    const char* folder = std::getenv("DEPOSITS_BENCH_SHOTS");
    if (folder == nullptr || *folder == '\0') return;
    std::string why;
    const std::filesystem::path file = std::filesystem::path(folder) / ("window_" + name + ".png");
    if (!player->renderer().SaveScreenshot(file, &why)) {
      std::fprintf(stderr, "level_window_bench: %s: %s\n", file.c_str(), why.c_str());
    }
  }
};

// Launches the cut recording and runs frames until the level has resumed and settled.
bool StartLevel(WindowGame& game, const simulation::RecordedLevel& recording) {
  bench_support::LaunchRecordedLevel(recording);
  SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);
  for (int i = 0; i < 30; ++i) game.player->Frame(kFrame);
  LevelScript* level = LevelScript::Current();
  if (level == nullptr || level->HasFailed) return false;
  LevelScript::SetFastForwardLatched(true);
  return true;
}

// Once the level has ended, starts it again from the cut recording, untimed; false (with the
// benchmark's error set) when it does not resume.
bool KeepLevelGoing(benchmark::State& state, WindowGame& game,
                    const simulation::RecordedLevel& recording) {
  LevelScript* level = LevelScript::Current();
  if (level != nullptr && !level->Query().IsFinished()) return true;
  state.PauseTiming();
  SceneLoader::LoadSceneDirect(SceneLoader::kTitleScene, false);
  game.player->Frame(kFrame);
  if (!StartLevel(game, recording)) {
    state.SkipWithError("the level did not resume again");
    return false;
  }
  state.ResumeTiming();
  return true;
}

// The level camera's own control, or null without a level camera.
frontend::LevelCameraController* CameraControlOf(
    const platform::engine::Ref<platform::engine::Camera>& camera) {
  return camera ? camera->gameObject()->GetComponent<frontend::LevelCameraController>().get()
                : nullptr;
}

// Zooms the level camera in about its middle, as a player does to pan (zoomed out the whole
// width shows and the height is fixed), and runs frames until its layer is steady again; false
// (with the benchmark's error set) without a level camera.
bool ZoomInToPan(benchmark::State& state, WindowGame& game) {
  const platform::engine::Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
  auto* control = CameraControlOf(camera);
  if (control == nullptr) {
    state.SkipWithError("no level camera");
    return false;
  }
  control->zoomDuration = 0.05f;
  const platform::engine::Vector3 at = camera->transform()->position();
  control->ZoomTo(platform::engine::Vector2(at.x, at.y));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (control->IsAnimating() && std::chrono::steady_clock::now() < until) {
    game.player->Frame(kFrame);
  }
  for (int i = 0; i < 40; ++i) game.player->Frame(kFrame);  // the layer steady again
  return true;
}

void BM_LevelWindowFrame(benchmark::State& state, const std::string& name) {
  if (!bench_support::WindowPossible(state)) return;
  const simulation::RecordedLevel recording = bench_support::CutRecording(name, 0.6);
  WindowGame game([](platform::engine::Scene&) {});
  if (!StartLevel(game, recording)) {
    state.SkipWithError("the level did not resume");
    return;
  }
  const int64_t uploads = game.player->renderer().stats().textureUploads;
  for (auto _ : state) {
    game.player->Frame(kFrame);
    if (!KeepLevelGoing(state, game, recording)) break;
  }
  game.Shot(name);
  LevelScript::SetFastForwardLatched(false);
  if (LevelScript* level = LevelScript::Current()) state.counters["tick"] = level->Tick();
  state.counters["resumed at"] = recording.EndTick;
  const auto frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["uploads/frame"] =
      static_cast<double>(game.player->renderer().stats().textureUploads - uploads) / frames;
}

// The same level with the pause menu open over it (its first page, as the pause button opens
// it), once the page has slid in and the level stands still: nothing under the menu moves, so
// that the window backend finds each frame equal to the one shown and neither draws nor presents
// it again ("unchanged frames" near 1 a frame; the CPU time is what a still paused level costs).
// With `tutorialFrames` the tutorial's highlight frames (which turn and pulse) point at the middle
// of the view as the page opens.
void BM_LevelWindowPaused(benchmark::State& state, const std::string& name,
                          bool tutorialFrames = false) {
  if (!bench_support::WindowPossible(state)) return;
  const simulation::RecordedLevel recording = bench_support::CutRecording(name, 0.6);
  WindowGame game([](platform::engine::Scene&) {});
  if (!StartLevel(game, recording)) {
    state.SkipWithError("the level did not resume");
    return;
  }
  LevelScript::SetFastForwardLatched(false);
  const platform::engine::Ref<platform::engine::GameObject> at =
      platform::engine::GameObject::Find("Level/Hud/PauseMenu");
  const platform::engine::Ref<frontend::PauseMenu> menu =
      at ? at->GetComponent<frontend::PauseMenu>() : platform::engine::Ref<frontend::PauseMenu>();
  if (!menu || menu->pages.empty()) {
    state.SkipWithError("no pause menu");
    return;
  }
  if (tutorialFrames) {
    const platform::engine::Ref<frontend::TutorialController> tutorial =
        platform::engine::Object::FindObjectOfType<frontend::TutorialController>();
    if (!tutorial) {
      state.SkipWithError("no tutorial");
      return;
    }
    tutorial->mobile = false;
    // The middle of the view, in the overlay's units.
    const float half = 0.5f / tutorial->canvasScale;
    tutorial->ShowHighlightAt(static_cast<float>(platform::engine::Screen::width()) * half,
                              static_cast<float>(platform::engine::Screen::height()) * half, 60.0f);
  }
  menu->OpenPage(menu->pages.front());
  for (int i = 0; i < 120; ++i) game.player->Frame(kFrame);  // the page in place
  const platform::engine::sdl::SdlRenderer::Stats before = game.player->renderer().stats();
  for (auto _ : state) game.player->Frame(kFrame);
  game.Shot(name + (tutorialFrames ? "_paused_tutorial" : "_paused"));
  const platform::engine::sdl::SdlRenderer::Stats after = game.player->renderer().stats();
  state.counters["unchanged frames"] =
      benchmark::Counter(static_cast<double>(after.framesUnchanged - before.framesUnchanged),
                         benchmark::Counter::kAvgIterations);
}

// The same while the player, zoomed in, pans the camera left and back right, 16 pixels a frame
// (about as fast as the arrow keys pan it) for 20 frames each way. "moved px/frame" is how far
// the camera went on average, as the level's own camera control lets it.
void BM_LevelWindowPan(benchmark::State& state, const std::string& name) {
  if (!bench_support::WindowPossible(state)) return;
  const simulation::RecordedLevel recording = bench_support::CutRecording(name, 0.6);
  WindowGame game([](platform::engine::Scene&) {});
  if (!StartLevel(game, recording)) {
    state.SkipWithError("the level did not resume");
    return;
  }
  if (!ZoomInToPan(state, game)) return;
  constexpr float kPixelsAFrame = 16.0f;
  constexpr int32_t kFramesEachWay = 20;
  int32_t frame = 0;
  double moved = 0.0;
  for (auto _ : state) {
    const platform::engine::Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
    if (camera == nullptr) {
      state.SkipWithError("no camera");
      break;
    }
    const float unitsAPixel = 2.0f * camera->orthographicSize() / static_cast<float>(kHeight);
    const bool left = (frame++ / kFramesEachWay) % 2 == 0;
    const platform::engine::Ref<platform::engine::Transform> at = camera->transform();
    const platform::engine::Vector3 before = at->position();
    at->SetPosition(before + platform::engine::Vector3(1.0f, 0.0f, 0.0f) *
                                 ((left ? -kPixelsAFrame : kPixelsAFrame) * unitsAPixel));
    game.player->Frame(kFrame);
    moved += std::abs(at->position().x - before.x) / unitsAPixel;
    if (!KeepLevelGoing(state, game, recording)) break;
  }
  game.Shot(name + "_pan");
  LevelScript::SetFastForwardLatched(false);
  const auto frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["moved px/frame"] = moved / std::max(1.0, frames);
}

// The same while the player zooms in at the middle of the view and back out, again and again,
// each zoom the camera's own animation (zoomDuration, 1 s): every frame of the zooms and of the
// stops between them. "frames/zoom" is how many frames each zoom took on average.
void BM_LevelWindowZoom(benchmark::State& state, const std::string& name) {
  if (!bench_support::WindowPossible(state)) return;
  const simulation::RecordedLevel recording = bench_support::CutRecording(name, 0.6);
  WindowGame game([](platform::engine::Scene&) {});
  if (!StartLevel(game, recording)) {
    state.SkipWithError("the level did not resume");
    return;
  }
  for (int i = 0; i < 40; ++i) game.player->Frame(kFrame);  // the layer steady
  int64_t zooms = 0;
  int64_t frames = 0;
  bool zoomingIn = true;
  for (auto _ : state) {
    const platform::engine::Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
    auto* control = CameraControlOf(camera);
    if (control == nullptr) {
      state.SkipWithError("no level camera");
      break;
    }
    if (!control->IsAnimating()) {
      if (zoomingIn) {
        const platform::engine::Vector3 at = camera->transform()->position();
        control->ZoomTo(platform::engine::Vector2(at.x, at.y - 0.25f * camera->orthographicSize()));
      } else {
        control->ZoomBack();
      }
      zoomingIn = !zoomingIn;
      ++zooms;
    }
    game.player->Frame(kFrame);
    ++frames;
    if (!KeepLevelGoing(state, game, recording)) break;
  }
  game.Shot(name + "_zoom");
  LevelScript::SetFastForwardLatched(false);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["frames/zoom"] =
      static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(1, zooms));
}

// The first frame of a zoom that starts right after a pan (a turn of the wheel while the arrow
// keys move the camera), timed alone: zoomed in as for the pan, the camera pans 16 pixels a
// frame for four frames (alternately left and right), then zooms in a step about the view's
// middle, as a turn of the wheel does (timed), and a step back out. Only the timed frame counts.
void BM_LevelWindowZoomAfterPan(benchmark::State& state, const std::string& name) {
  if (!bench_support::WindowPossible(state)) return;
  const simulation::RecordedLevel recording = bench_support::CutRecording(name, 0.6);
  WindowGame game([](platform::engine::Scene&) {});
  if (!StartLevel(game, recording)) {
    state.SkipWithError("the level did not resume");
    return;
  }
  if (!ZoomInToPan(state, game)) return;
  constexpr float kPixelsAFrame = 16.0f;
  constexpr float kWheelStep = 0.95f;
  bool left = true;
  for (auto _ : state) {
    state.PauseTiming();
    const platform::engine::Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
    auto* control = CameraControlOf(camera);
    if (control == nullptr) {
      state.SkipWithError("no level camera");
      break;
    }
    const float unitsAPixel = 2.0f * camera->orthographicSize() / static_cast<float>(kHeight);
    for (int i = 0; i < 4; ++i) {
      const platform::engine::Ref<platform::engine::Transform> at = camera->transform();
      at->SetPosition(at->position() + platform::engine::Vector3(1.0f, 0.0f, 0.0f) *
                                           ((left ? -kPixelsAFrame : kPixelsAFrame) * unitsAPixel));
      game.player->Frame(kFrame);
    }
    left = !left;
    const float size = camera->orthographicSize();
    camera->SetOrthographicSize(size * kWheelStep);
    state.ResumeTiming();
    game.player->Frame(kFrame);
    state.PauseTiming();
    camera->SetOrthographicSize(size);
    game.player->Frame(kFrame);
    const bool going = KeepLevelGoing(state, game, recording);
    state.ResumeTiming();
    if (!going) break;
  }
  game.Shot(name + "_zoom_after_pan");
  LevelScript::SetFastForwardLatched(false);
}

BENCHMARK_CAPTURE(BM_LevelWindowFrame, standard, std::string("standard"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowFrame, large, std::string("large"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowFrame, pipes, std::string("pipes"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowPaused, standard, std::string("standard"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowPaused, large, std::string("large"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowPaused, pipes, std::string("pipes"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowPaused, standard_tutorial, std::string("standard"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowPan, standard, std::string("standard"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowPan, large, std::string("large"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowPan, pipes, std::string("pipes"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowZoom, standard, std::string("standard"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowZoom, large, std::string("large"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowZoom, pipes, std::string("pipes"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowZoomAfterPan, standard, std::string("standard"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowZoomAfterPan, large, std::string("large"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelWindowZoomAfterPan, pipes, std::string("pipes"))
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace level_window_bench
