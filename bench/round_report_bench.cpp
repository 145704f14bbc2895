// The round report's builders over eight participants and thirty recorded rounds (history
// columns, money series and labels, share columns and lines, the purchase table), and the line
// chart's mesh of four series of a hundred values.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/campaign/round_report_data.h"
#include "frontend/ui/widgets/line_chart_renderer.h"
#include "platform/engine/core/engine.h"
#include "simulation/campaign/campaign_definition.h"
#include "testing/source_tree/source_tree.h"

namespace round_report_bench {

namespace {

using namespace frontend;

// Fills both halves of the input: the shop items go into the caller's definition, and the returned
// source holds purchases that name them. All values come from arithmetic on round and slot, so
// each run builds the same report. A slot buys (r + p) % 5 items, at most four, so the bought ids
// stop at item3 and are found among the twelve.
report::ReportSource MakeSource(simulation::CampaignDefinition& definition) {
  for (int32_t i = 0; i < 12; ++i) {
    simulation::ShopItem item;
    item.Id = "item" + std::to_string(i);
    item.Price = 100 * (i + 1);
    definition.ShopItems.push_back(item);
  }
  report::ReportSource source;
  for (int32_t p = 0; p < 8; ++p) {
    source.Participants.push_back({-1, p, p != 0, "guy" + std::to_string(p), ""});
  }
  source.RoundCount = 30;
  // Rounds 1 to 14 are on one stage and 15 to 30 on the other, so the history holds a single
  // change of stage.
  source.StageOfRound = [](int32_t round) {
    return std::optional<std::string>(round < 15 ? "meadow" : "ridge");
  };
  for (int32_t r = 1; r <= 30; ++r) {
    report::RoundEntry entry;
    entry.Round = r;
    entry.Prize = r % 7;
    for (int32_t p = 0; p < 8; ++p) {
      report::RoundItem item;
      item.Slot = p;
      // Within a round the eight slots get eight different amounts, because 3p leaves a different
      // remainder modulo 11 for each p from 0 to 7. Round 1, slot 2: (7 + 6) % 11 = 2, so 2000,
      // and GraphValue becomes 2100.
      item.Amount = 1000 * ((r * 7 + p * 3) % 11);
      // The remainder is taken before the multiplication: round 10, slot 0 gives 130 % 97 = 33,
      // hence 3300.
      item.Score = (r * 13 + p * 5) % 97 * 100;
      item.GraphValue = item.Amount + r * 100;
      // The same link goes into Parts and ValueRecords below, so it must be set before both. Links
      // stay distinct only while kLinkStride is larger than the highest slot, 7.
      item.PartLink = r * report::kLinkStride + p;
      item.Parts.push_back({p, item.PartLink});
      for (int32_t k = 0; k < (r + p) % 5; ++k)
        item.BoughtIds.push_back("item" + std::to_string(k));
      source.ValueRecords.push_back({item.PartLink, 1000 * ((r + p) % 90)});
      entry.Items.push_back(item);
    }
    source.Rounds.push_back(entry);
  }
  return source;
}

void BM_RoundReportBuild(benchmark::State& state) {
  platform::engine::EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  config.userRoot = std::filesystem::temp_directory_path() / "deposits-round-report-bench";
  platform::engine::Engine engine(config);
  simulation::CampaignDefinition definition;
  const report::ReportSource source = MakeSource(definition);
  // Answers with the lower bound of the range, so that the planned layout does not vary between
  // iterations.
  const report::RangeFn still = [](float min, float) { return min; };
  const auto look = [](const std::string&) { return platform::engine::Color(0.3f, 0.5f, 0.2f, 1); };
  std::vector<std::string> keys;
  std::vector<report::CatalogueEntry> catalogue;
  for (const auto& p : source.Participants) keys.push_back(p.GuyKey);
  for (const auto& item : definition.ShopItems) catalogue.push_back({item.Id});
  for (auto _ : state) {
    auto columns = report::PlanHistory(source, report::BuildRoundRows(source), {}, still);
    // Neither money nor shares is handed to DoNotOptimize itself; their results feed labels and
    // plan, which are.
    const report::Series money = report::CollectMoneySeries(source, look);
    auto labels = report::MoneyValueLabels(report::MaxOf(money.Values), 6, {});
    const report::ShareData shares = report::CollectShares(source, look, 0.5f);
    auto plan = report::PlanColumns(shares.Best, shares.WinnerKeys, 30, {}, {}, still);
    auto table = report::PlanPurchases(keys, definition, source.Rounds, 30, 3, catalogue);
    benchmark::DoNotOptimize(columns);
    benchmark::DoNotOptimize(labels);
    benchmark::DoNotOptimize(plan);
    benchmark::DoNotOptimize(table);
  }
  std::filesystem::remove_all(config.userRoot);
}
BENCHMARK(BM_RoundReportBuild)->Unit(benchmark::kMicrosecond);

void BM_LineChartBuildMesh(benchmark::State& state) {
  LineChartInput input;
  input.Corners = {platform::engine::Vector3(0, 0, 0), platform::engine::Vector3(0, 600, 0),
                   platform::engine::Vector3(1200, 600, 0), platform::engine::Vector3(1200, 0, 0)};
  for (int32_t s = 0; s < 4; ++s) {
    std::vector<float> values;
    // 37 and 101 share no factor, so a series has 100 different values between 0 and 100, which is
    // why RangeMax is 100. Series 0 starts 0, 37, 74, 10 (111 % 101), a steep zigzag.
    for (int32_t i = 0; i < 100; ++i) values.push_back(static_cast<float>((i * 37 + s * 11) % 101));
    input.Series.push_back(values);
    input.Colours.push_back(platform::engine::Color(1, 0, 0, 1));
  }
  input.RangeMax = 100.0f;
  for (auto _ : state) {
    auto mesh = BuildLineChartMesh(input);
    benchmark::DoNotOptimize(mesh);
  }
}
BENCHMARK(BM_LineChartBuildMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace round_report_bench
