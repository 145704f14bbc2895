// The campaign's level generators: one run of each kind over the sample campaign that uses it
// (data/campaigns: the short one has stage points, the full one shared points), as
// Campaign::Create makes the map of a new campaign.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/level_map_generator.h"
#include "testing/simulation/sample_campaigns.h"

namespace campaign_generators_bench {

namespace {

using namespace simulation;

// items/s is level slots made per second.
void BM_GenerateLevelMap(benchmark::State& state, const char* campaign) {
  const auto definition = simulation::testing_support::LoadCampaign(campaign);
  const LevelMapGenerator& generator = definition->GetLevelGenerator();
  state.SetLabel(definition->GeneratorSettings->Kind);
  uint64_t seed = 1;
  std::size_t slots = 0;
  for (auto _ : state) {
    std::vector<CampaignLevel> levels = generator.Generate(seed++);
    slots += levels.size();
    benchmark::DoNotOptimize(levels.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(slots));
}
BENCHMARK_CAPTURE(BM_GenerateLevelMap, short_stage_points, "short");
BENCHMARK_CAPTURE(BM_GenerateLevelMap, full_shared_points, "full");

}  // namespace

}  // namespace campaign_generators_bench
