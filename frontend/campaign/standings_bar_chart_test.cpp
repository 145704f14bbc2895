/*
 * Checks a campaign panel's block counts, its fill time and its restart, by setting three known
 * results and stepping engine time in steps around the 2.5 s mark. The prefabs are registered in
 * code and the campaign is read from a data file, so the session must be started before the chart
 * is shown. Owner, looks and clips stay unset, so the chart is exercised without them.
 */
#include "frontend/campaign/standings_bar_chart.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "frontend/app/game_session.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;

class StandingsBarChartTest : public platform::engine::EngineFixture {};

TEST_F(StandingsBarChartTest, ColumnsFillInTwoAndAHalfSecondsAndEveryShowingStartsAnew) {
  platform::engine::PrefabRegistry::Register("Test/Block",
                                             [] { return GameObject::Create("Block"); });
  platform::engine::PrefabRegistry::Register("Test/Row", [] {
    const Ref<GameObject> go = GameObject::Create("Row");
    go->AddComponent<StandingsBarRow>();
    return go;
  });
  std::ifstream file(::testing_support::SourcePath("data/campaigns/short.json"));
  const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  GameSession::StartNewGame(std::make_shared<const simulation::CampaignDefinition>(
                                simulation::ReadCampaignDefinitionJson(json)),
                            7, std::string());
  const auto campaign = GameSession::Campaign();
  ASSERT_EQ(campaign->Participants.size(), 3u);
  campaign->Participants[0]->LastResult = 1300.0f;
  campaign->Participants[1]->LastResult = 130.0f;
  campaign->Participants[2]->LastResult = -40.0f;
  const Ref<GameObject> go = GameObject::Create("Chart");
  // Inactive while it is set up, so that the chart's first showing finds its columns and prefabs
  // already assigned.
  go->SetActive(false);
  const Ref<StandingsBarChart> chart = go->AddComponent<StandingsBarChart>();
  for (int i = 0; i < 3; ++i) chart->columns.push_back(GameObject::Create("Column")->transform());
  chart->blockPrefab = platform::engine::Resources::Load<platform::engine::Prefab>("Test/Block");
  chart->rowPrefab = platform::engine::Resources::Load<platform::engine::Prefab>("Test/Row");
  go->SetActive(true);
  // Scaled to the best: 130 / 1300 * 13 = 1.3 gives 1 block, and the negative amount gives 0.
  EXPECT_EQ(chart->blockCounts, (std::vector<int32_t>{13, 1, 0}));
  StepSeconds(2.4);
  // 2.4 s is short of 1 s + 1.5 s; the next step brings the total to 2.7 s.
  EXPECT_LT(chart->finishedColumns, 3);
  StepSeconds(0.3);
  EXPECT_EQ(chart->finishedColumns, 3);
  StepFrames(1);
  EXPECT_EQ(chart->columns[0]->childCount(), 14);  // 13 blocks and the row
  EXPECT_EQ(chart->columns[2]->childCount(), 1);   // the row only
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(chart->blockCounts.size(), 3u);
  StepSeconds(3.0);
  // Still 14: blocks or a row left over from the first showing would raise the count.
  EXPECT_EQ(chart->columns[0]->childCount(), 14);
}

}  // namespace
}  // namespace frontend
