// The campaign rounds: the full sample campaign (12 rounds, four participants) advanced from
// its first round to its last with computed results and no level played, as the front end does
// between levels: slots handed out, opponents' purchases, the parcel awarded, the round advanced.
// Logging is off (bench_main.cpp), so the figure is the rules' own cost. The creation (level
// generation) is outside the timing; the generators have their own benchmarks.

#include <benchmark/benchmark.h>

#include <memory>

#include "simulation/campaign/campaign.h"
#include "testing/simulation/sample_campaigns.h"

namespace simulation::campaign_bench {
namespace {

void BM_FullCampaignWithComputedResults(benchmark::State& state) {
  const auto definition = testing_support::LoadCampaign("full");
  const int32_t rounds = definition->RoundCount();
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Campaign> campaign = Campaign::Create(definition, seed++);
    state.ResumeTiming();
    for (int32_t round = 0; round < rounds; ++round) {
      testing_support::AdvanceRoundWithComputedResults(*campaign);
    }
    benchmark::DoNotOptimize(campaign->Round);
    state.PauseTiming();
    campaign.reset();
    state.ResumeTiming();
  }
  state.counters["round"] = benchmark::Counter(
      static_cast<double>(rounds),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullCampaignWithComputedResults)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace simulation::campaign_bench
