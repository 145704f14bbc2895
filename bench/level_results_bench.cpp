// The level-end results panel filled from the statistics of a level of 40 periods and 12
// markets: every summary line present (the 12 markets' offer incomes among them), the sales
// table and the result line. The rows the panel made are destroyed between iterations, outside
// the timing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "frontend/app/scene_loader.h"
#include "frontend/level/level_end_scene.h"
#include "frontend/level/level_results_panel.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/transform.h"
#include "simulation/model/level_statistics.h"

namespace level_results_bench {

namespace {

using namespace platform::engine;
using simulation::FixedQ32;

constexpr int kPeriods = 40;
constexpr int kMarkets = 12;

std::shared_ptr<simulation::LevelStatistics> FortyPeriodsTwelveMarkets() {
  auto s = std::make_shared<simulation::LevelStatistics>();
  const auto money = [](int32_t units) { return FixedQ32::FromInt(units); };
  for (int day = 0; day < kPeriods; ++day) {
    s->RevenueByPeriod.push_back(money(1000 * day));
    s->SpendingByPeriod.push_back(money(400 * day));
    s->MoneyByPeriod.push_back(money(2000 + 600 * day));
    s->NetWorthByPeriod.push_back(money(2000 + 500 * day));
  }
  s->RevenueByMarket = {money(31'000), money(12'500)};
  s->QuantityByMarket = {money(15'400), money(5'100)};
  for (int market = 0; market < kMarkets; ++market) s->OfferIncomeByMarket.push_back(money(250));
  s->TotalSpending = money(16'000);
  s->InterestTotal = money(900);
  s->PeriodCloseAmount = money(300);
  s->PeriodCloseFee = money(120);
  s->FirstDepletionBonus = money(1'000);
  s->SecondDepletionBonus = money(500);
  s->NoSpillBonus = money(750);
  s->ClearanceBonus = money(2'000);
  s->SpillPenalty = money(80);
  return s;
}

void BM_LevelResultsPanelFill(benchmark::State& state) {
  // The panel's achievements save the profile: into a folder of its own, not the working
  // directory.
  EngineConfig config;
  config.userRoot = std::filesystem::temp_directory_path() / "deposits-results-bench";
  Engine engine(config);
  // The results window places the spending ring from its prefab.
  frontend::RegisterPopupPrefabs();
  const auto statistics = FortyPeriodsTwelveMarkets();
  frontend::SceneLoader::State().LevelStatistics = statistics;
  Scene scene = SceneManager::GetActiveScene();
  frontend::BuildLevelEndScene(scene);
  engine.Step(1.0 / 64);
  const Ref<frontend::LevelResultsPanel> panel = frontend::LevelResultsPanel::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    const Ref<Transform> rows = panel->rowsParent;
    for (int32_t i = 0; i < rows->childCount(); ++i) {
      Object::Destroy(Ref<Object>(rows->GetChild(i)->gameObject()));
    }
    engine.Step(1.0 / 64);
    state.ResumeTiming();
    panel->Fill(statistics, 0.0f);
    benchmark::DoNotOptimize(panel->Result());
  }
  state.counters["rows"] = static_cast<double>(panel->rowsParent->childCount());
}
BENCHMARK(BM_LevelResultsPanelFill)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace level_results_bench
