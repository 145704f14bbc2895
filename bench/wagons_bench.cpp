// Wagons: ticks per second of the large level with 0, 10 and its maximum of 14 wagons at work
// (six storage attachments that fill, two depots, half the wagons sent to the markets), and
// the wagon step alone when every wagon decides in every tick (the decision interval 0, so
// each one plans and parks anew), from 10 up to 400 wagons: with the running plan of the step,
// and with the plan and parking counts computed afresh over every wagon for each decision.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "testing/simulation/network_fixture.h"

namespace wagons_bench {

namespace {

using namespace simulation;
using namespace simulation::testing_support;

LevelConfig BenchConfig(int32_t maxWagons) {
  LevelConfig c = LoadConfig("large");
  c.InitialWalkerCount = FixedQ16::Zero;
  c.DepthStartFraction = FixedQ16::One;
  c.MaxWagons = FixedQ16::FromInt(maxWagons);
  return c;
}

// Six attachments and two depots on the large level (markets at -515 and 515), `wagons`
// wagons spread across it, every other one sent to a market.
std::unique_ptr<LevelSimulation> WagonLevel(int32_t wagons, LevelConfig config) {
  NetworkLevel level(std::move(config));
  level.AddMarket(I(-515));
  level.AddMarket(I(515));
  auto s = level.Build(M(1000000));
  for (const int32_t x : {-400, -240, -80, 80, 240, 400}) PlaceAttachment(*s, I(x));
  s->PlaceDepot(I(-160));
  s->PlaceDepot(I(160));
  auto& markets = s->LevelState().Markets;
  for (int32_t i = 0; i < wagons; ++i) {
    s->PlaceTimedObject(I(-450 + (900 * i) / (wagons > 1 ? wagons - 1 : 1)));
    if (i % 2 == 1) {
      s->PerformMarketAction(*markets[static_cast<std::size_t>(i / 2 % 2)],
                             LevelSimulation::MarketSendMode, true);
    }
  }
  return s;
}

// Content arrives at the attachments as a network would bring it.
void Feed(LevelSimulation& s) {
  for (const auto& a : s.LevelState().StorageAttachments) {
    a->Contents.First = a->Contents.First + FixedQ32::FromDouble(0.5);
  }
}

// items/s is ticks per second. A level that finishes is replaced by a new one, untimed.
void BM_WagonLevelTicks(benchmark::State& state) {
  const auto wagons = static_cast<int32_t>(state.range(0));
  const auto start = [wagons] {
    auto s = WagonLevel(wagons, BenchConfig(14));
    for (int i = 0; i < 200; ++i) s->Tick();  // under way
    return s;
  };
  auto s = start();
  for (auto _ : state) {
    if (s->LevelState().IsFinished) {
      state.PauseTiming();
      s = start();
      state.ResumeTiming();
    }
    Feed(*s);
    s->Tick();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WagonLevelTicks)->Arg(0)->Arg(10)->Arg(14);

// items/s is wagon decisions per second.
void BM_WagonStepAllDeciding(benchmark::State& state, bool planFromScratch) {
  const auto wagons = static_cast<int32_t>(state.range(0));
  LevelConfig config = BenchConfig(wagons);
  config.WagonDecisionInterval = FixedQ16::Zero;
  // Nothing scores above 0, so every wagon stays without a target and decides each tick.
  config.WagonBaseScore = FixedQ16::Zero;
  config.UnloadScoreBase = FixedQ16::Zero;
  config.LoadScoreBase = FixedQ16::Zero;
  config.MarketScorePerFill = FixedQ16::Zero;
  config.WagonShareWeight = FixedQ16::Zero;
  auto s = WagonLevel(wagons, config);
  for (auto _ : state) LevelSimulationInternals::StepTimedObjects(*s, planFromScratch);
  state.SetItemsProcessed(state.iterations() * wagons);
}
BENCHMARK_CAPTURE(BM_WagonStepAllDeciding, running_plan, false)
    ->Arg(10)
    ->Arg(14)
    ->Arg(100)
    ->Arg(400);
BENCHMARK_CAPTURE(BM_WagonStepAllDeciding, plan_afresh, true)->Arg(10)->Arg(14)->Arg(100)->Arg(400);

}  // namespace

}  // namespace wagons_bench
