/*
 * Fills the views of a round report with made-up rounds and builds a scene that shows them.
 * BuildRoundReportTestScene creates the panel under its own canvas, hands the panel's views and a
 * set of looks to two driver components, and their Start methods make the data and call the same
 * Build methods the real report uses. The drivers read the views assigned after they are added, so
 * their Start has to run later than those assignments.
 */
#include "frontend/campaign/round_report_drivers.h"

#include <algorithm>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/resources.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/core/lcg_random.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Random;
using platform::engine::Ref;

namespace {

// Finds the definition by its name and returns null if it is not loaded. The callers then leave
// out the purchases and the stages, or use 12 rounds.
std::shared_ptr<const simulation::CampaignDefinition> TestDefinition() {
  for (const auto& definition : GameSession::Definitions()) {
    if (definition && definition->Name == kTestDefinitionName) return definition;
  }
  return nullptr;
}

// The four participants are computers with id -1, so no online data is requested for them, and
// each key doubles as the name. StageOfRound holds its own shared pointer to the definition, which
// keeps it alive as long as the source is; without a definition the function stays empty.
report::ReportSource TestSource(int32_t roundCount) {
  report::ReportSource source;
  for (std::size_t i = 0; i < kTestKeys.size(); ++i) {
    source.Participants.push_back({-1, static_cast<int32_t>(i), true, kTestKeys[i], kTestKeys[i]});
  }
  source.RoundCount = roundCount;
  if (const auto definition = TestDefinition()) {
    source.StageOfRound = [definition](int32_t round) {
      return definition->GetStageOfRound(round);
    };
  }
  return source;
}

}  // namespace

// Colours go by the position of the key, the same way ReportLooks colours the participants of a
// real campaign.
Ref<GuyMapping> TestLooks() {
  const Ref<GuyMapping> mapping = platform::engine::ScriptableObject::CreateInstance<GuyMapping>();
  for (std::size_t i = 0; i < kTestKeys.size(); ++i) {
    GuyMap entry;
    entry.key = kTestKeys[i];
    entry.itemColor = ParticipantRow::ColourOf(i);
    mapping->entries.push_back(entry);
  }
  return mapping;
}

Color RoundReportTestDriver::GetColor(const std::string& key) const {
  return FindLook(guyMapping, key).itemColor;
}

void RoundReportTestDriver::Start() {
  FillPurchases();
  FillMoneyGraph();
  FillHistory();
}

// Makes 16 rounds, but passes the definition's own round count, which limits the columns drawn. An
// empty shop is refused at the start because there would be nothing to pick an item from.
void RoundReportTestDriver::FillPurchases() {
  const auto definition = TestDefinition();
  if (!purchaseHistory || !definition || definition->ShopItems.empty()) return;
  std::vector<report::RoundEntry> records;
  for (int32_t u = 0; u < 16; ++u) {
    report::RoundEntry entry;
    entry.Round = u + 1;
    for (int32_t p = 0; p < 4; ++p) {
      report::RoundItem item;
      item.Slot = p;
      const int32_t count = Random::Range(0, 12);
      for (int32_t k = 0; k < count; ++k) {
        // The result is used directly as an index, so this relies on the integer Range leaving out
        // its upper bound. The same item can be picked more than once.
        const int32_t pick = Random::Range(0, static_cast<int32_t>(definition->ShopItems.size()));
        item.BoughtIds.push_back(definition->ShopItems[static_cast<std::size_t>(pick)].Id);
      }
      entry.Items.push_back(item);
    }
    records.push_back(entry);
  }
  // The catalogue set on the view is kept if there is one. Otherwise the shop's ids are listed
  // without icons.
  if (purchaseHistory->itemCatalogue.empty()) {
    for (const simulation::ShopItem& item : definition->ShopItems) {
      purchaseHistory->itemCatalogue.push_back({item.Id, nullptr});
    }
  }
  // The looks must be in place before Build, which reads them while it makes the cards.
  purchaseHistory->guyMapping = guyMapping;
  purchaseHistory->Build({kTestKeys.begin(), kTestKeys.end()}, *definition, records,
                         definition->RoundCount());
}

void RoundReportTestDriver::FillMoneyGraph() {
  if (!moneyGraph || !guyMapping) return;
  std::vector<std::vector<float>> series(4);
  std::vector<Color> colours;
  for (std::size_t s = 0; s < 4; ++s) {
    // The range goes below zero so that the graph is also seen with negative money.
    for (int32_t i = 0; i < 12; ++i) series[s].push_back(Random::Range(-1000.0f, 100000.0f));
    colours.push_back(GetColor(kTestKeys[s]));
  }
  moneyGraph->yearLabelCount = 12;
  moneyGraph->BuildGraph(series, colours);
}

// Makes 12 rows of four participants. The amounts start at 2000 and grow by 0 to 5 thousand per
// place, for instance 2000, 5000, 5000, 9000, so they are already in ascending order and equal
// neighbours turn up to form runs.
void RoundReportTestDriver::FillHistory() {
  if (!roundHistory || !guyMapping) return;
  simulation::LcgRandom random = simulation::LcgRandom::CreateFromInt(Random::Range(0, 2147483647));
  std::vector<report::RoundRow> rows;
  for (int32_t r = 0; r < 12; ++r) {
    std::vector<int32_t> free = {0, 1, 2, 3};
    int32_t amount = 2;
    report::RoundRow row;
    for (int32_t u = 0; u < 4; ++u) {
      row.Amounts.push_back(amount * 1000);
      row.Values.push_back(random.NextInt(15.0f, 95.0f));
      // The range ends at the last index of the free keys. As each drawn key is erased below, no
      // participant appears twice in a row, and the last draw can only give 0.
      const int32_t at = random.NextInt(0.0f, static_cast<float>(free.size() - 1));
      row.Keys.push_back(kTestKeys[static_cast<std::size_t>(free[static_cast<std::size_t>(at)])]);
      free.erase(free.begin() + at);
      amount += random.NextInt(0.0f, 5.0f);
    }
    row.Round = r + 1;
    rows.push_back(row);
  }
  roundHistory->guyMapping = guyMapping;
  const auto definition = TestDefinition();
  roundHistory->Build(TestSource(definition ? definition->RoundCount() : 12), rows);
}

void ShareChartTestDriver::Start() {
  if (!shareChart) return;
  // At least one round is kept, since the draws below index prizes by a number under this count.
  const auto rounds = static_cast<std::size_t>(std::max(1, roundCount));
  std::vector<std::vector<float>> series(4, std::vector<float>(rounds, 0.0f));
  std::vector<float> prizes(rounds, 0.0f);
  // One hundred single units fall on random rounds, so the prizes add up to 100 and the final
  // values of the four lines do too.
  for (int32_t i = 0; i < 100; ++i) {
    prizes[static_cast<std::size_t>(Random::Range(0, static_cast<int32_t>(rounds)))] += 1.0f;
  }
  std::vector<std::string> winners;
  for (std::size_t i = 0; i < rounds; ++i) {
    const auto w = static_cast<std::size_t>(Random::Range(0, 4));
    // The prize counts from its round to the end, which makes each line a running total. If the
    // same participant wins 8 in the first round and 5 in the second, its line reads 8, 13 and
    // stays there until the next win.
    for (std::size_t k = i; k < rounds; ++k) series[w][k] += prizes[i];
    winners.push_back(FindLook(guyMapping, kTestKeys[w]).key);
  }
  std::vector<Color> colours;
  for (const char* key : kTestKeys) {
    colours.push_back(report::LineColour(FindLook(guyMapping, key).itemColor, lineAlpha));
  }
  shareChart->guyMapping = guyMapping;
  // Set before both Build calls: the lines take their year labels from this count and the columns
  // their label setting.
  shareChart->yearLabelCount = roundCount;
  shareChart->BuildShareLines(series, colours);
  std::vector<float> best;
  for (std::size_t i = 0; i < rounds; ++i) best.push_back(Random::Range(minBest, maxBest));
  shareChart->BuildColumns(TestSource(roundCount), best, winners);
}

void BuildRoundReportTestScene(platform::engine::Scene&) {
  if (!platform::engine::PrefabRegistry::Contains(kRoundReportPrefab)) RegisterCampaignPrefabs();
  // The report draws on a screen canvas as the campaign screen's is (without one it is not
  // drawn at all).
  const Ref<platform::engine::GameObject> canvas = popup_parts::OverlayCanvas("RoundReportTest", 0);
  const Ref<RoundReportPanel> report = platform::engine::Object::Instantiate(
      platform::engine::Resources::Load<platform::engine::Prefab>(kRoundReportPrefab)
          ->As<RoundReportPanel>(),
      canvas->transform());
  // Without the panel there is nothing to attach the drivers to, and the scene keeps just its
  // canvas.
  if (!report) return;
  const Ref<GuyMapping> looks = TestLooks();
  report->guyMapping = looks;
  report->gameObject()->SetActive(true);
  // Fills the participant rows alone. The tabs get their data from the two drivers, so the looks
  // are given to the panel first and to the drivers afterwards.
  report->Fill(TestSource(12));
  const Ref<RoundReportTestDriver> driver =
      report->gameObject()->AddComponent<RoundReportTestDriver>();
  driver->purchaseHistory = report->purchaseHistory;
  driver->moneyGraph = report->moneyGraph;
  driver->roundHistory = report->roundHistory;
  driver->guyMapping = looks;
  const Ref<ShareChartTestDriver> share =
      report->gameObject()->AddComponent<ShareChartTestDriver>();
  share->shareChart = report->shareChart;
  share->guyMapping = looks;
}

}  // namespace frontend
