// The level's HUD panels.
//
// BM_LevelHudFrame/<shown>: a frame of 1/30 s of the headless game with a free standard level
// (with a buried item, so that the time-extension panel shows) playing live at normal speed:
// shown 1 with every HUD panel up (period, time extension, both offers, both price indicators
// for a camera held deep underground, the storage marks, the focus mask framing a cell and the
// statistics overlay), shown 0 with the HUD panels' canvas switched off. The panels' own cost per
// frame is their difference. Budget: under 0.3 ms.
//
// BM_StatisticsChartShow: StatisticsChartPanel::Show of a level of 40 recorded periods (eight
// series in three charts, with grids, value labels and legend); the graphics a Show made are
// destroyed between iterations, outside the timing. Budget: under 2 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "frontend/app/scene_loader.h"
#include "frontend/level/cell_frame.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_hud_scene.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/statistics_chart_panel.h"
#include "frontend/level/statistics_overlay.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "simulation/model/level_statistics.h"
#include "testing/simulation/sample_levels.h"
#include "testing/source_tree/source_tree.h"

namespace level_hud_bench {

namespace {

using frontend::LevelScript;
using frontend::SceneLoader;
using platform::engine::Engine;
using platform::engine::GameObject;
using platform::engine::Ref;

constexpr double kFrame = 1.0 / 30.0;

std::unique_ptr<Engine> StartEngine() {
  platform::engine::EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  config.userRoot = std::filesystem::temp_directory_path() / "deposits-hud-bench";
  auto engine = std::make_unique<Engine>(config);
  platform::engine::SceneManager::RegisterScene(SceneLoader::kTitleScene,
                                                [](platform::engine::Scene&) {});
  platform::engine::SceneManager::RegisterScene(SceneLoader::kGameScene, frontend::BuildLevelScene);
  engine->Boot(SceneLoader::kTitleScene);
  engine->Step(kFrame);
  return engine;
}

void LaunchLevel() {
  SceneLoader::ResetLaunchState();
  simulation::LevelSetup setup = simulation::testing_support::LoadSetup("standard", 7);
  setup.HasBuriedItem = true;
  SceneLoader::SetLaunchData(setup, simulation::testing_support::LoadConfig("standard"), {}, 0);
  SceneLoader::State().RecordedCommands.reset();
  SceneLoader::State().HasLevelSetup = true;
  SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);
}

Ref<GameObject> Find(const char* path) {
  const Ref<GameObject> level = GameObject::Find(frontend::kLevelObjectName);
  const std::string relative =
      std::string(path).substr(std::string(frontend::kLevelObjectName).size() + 1);
  const Ref<platform::engine::Transform> t = level ? level->transform()->Find(relative) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// Every panel up: the camera deep underground (the price indicators), a framed cell, the
// overlay on; or the panels' canvas off.
void SetPanels(bool shown) {
  const Ref<GameObject> hud = GameObject::Find(frontend::level_hud_scene::kCanvasName);
  if (!hud) return;
  hud->SetActive(shown);
  if (!shown) return;
  if (const Ref<GameObject> overlay = Find("Level/HudPanels/StatisticsOverlay")) {
    overlay->SetActive(true);
  }
  if (const Ref<GameObject> mask = Find(frontend::level_hud_scene::kFocusMaskPath)) {
    mask->GetComponent<frontend::CellFrame>()->MoveTo(0, 15.0f);
  }
}

void BM_LevelHudFrame(benchmark::State& state) {
  const bool shown = state.range(0) != 0;
  std::unique_ptr<Engine> engine = StartEngine();
  LaunchLevel();
  engine->Step(kFrame);
  engine->Step(kFrame);
  if (LevelScript::Current() == nullptr) {
    state.SkipWithError("no level runs");
    return;
  }
  SetPanels(shown);
  const auto holdCameraDeep = [] {
    // The camera controller would bring the camera back: it stays, so the indicators show.
    if (const auto controller =
            platform::engine::Object::FindObjectOfType<frontend::LevelCameraController>()) {
      controller->SetEnabled(false);
      controller->transform()->SetPosition({0.0f, -40.0f, -10.0f});
    }
  };
  holdCameraDeep();
  for (auto _ : state) {
    engine->Step(kFrame);
    if (LevelScript::Current()->Query().IsFinished()) {
      state.PauseTiming();
      SceneLoader::LoadSceneDirect(SceneLoader::kTitleScene, false);
      engine->Step(kFrame);
      LaunchLevel();
      engine->Step(kFrame);
      engine->Step(kFrame);
      SetPanels(shown);
      holdCameraDeep();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_LevelHudFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

simulation::LevelStatistics FortyPeriods() {
  simulation::LevelStatistics s;
  constexpr int kPeriods = 40;
  s.LastRecordedPeriod = kPeriods - 1;
  const auto money = [](int32_t units) { return simulation::FixedQ32::FromInt(units); };
  s.MarketPriceByPeriod.assign(2, {});
  for (int day = 0; day < kPeriods; ++day) {
    s.StoredContentsByPeriod.push_back(money(50 * day));
    s.SpillByPeriod.push_back(money(3 * day));
    s.MoneyByPeriod.push_back(money(2000 + 600 * day));
    s.RevenueByPeriod.push_back(money(1000 * day));
    s.SpendingByPeriod.push_back(money(400 * day));
    s.NetWorthByPeriod.push_back(money(2000 + 500 * day - 30000));
    for (auto& prices : s.MarketPriceByPeriod) {
      prices.push_back(simulation::FixedQ16::FromDouble(0.5 + 0.01 * day));
    }
  }
  return s;
}

void BM_StatisticsChartShow(benchmark::State& state) {
  platform::engine::EngineConfig config;
  config.userRoot = std::filesystem::temp_directory_path() / "deposits-chart-bench";
  Engine engine(config);
  const Ref<GameObject> canvas = frontend::popup_parts::OverlayCanvas("Results", 0);
  const Ref<frontend::StatisticsChartPanel> chart =
      frontend::BuildStatisticsChart(canvas, {0.0f, 0.0f}, {1680.0f, 640.0f});
  engine.Step(1.0 / 64);
  const simulation::LevelStatistics statistics = FortyPeriods();
  for (auto _ : state) {
    chart->Show(statistics);
    state.PauseTiming();
    engine.Step(1.0 / 64);  // draws it; the next Show replaces these graphics
    state.ResumeTiming();
  }
  state.counters["series"] = static_cast<double>(chart->Series().size());
}
BENCHMARK(BM_StatisticsChartShow)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace level_hud_bench
