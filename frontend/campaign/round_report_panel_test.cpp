#include "frontend/campaign/round_report_panel.h"

#include <gtest/gtest.h>

#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_report_drivers.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/engine_fixture/log_capture.h"

namespace frontend {
namespace {

using platform::engine::Ref;

class RoundReportPanelTest : public platform::engine::EngineFixture {
 protected:
  void SetUp() override { RegisterCampaignPrefabs(); }
  Ref<RoundReportPanel> Report() {
    const Ref<RoundReportPanel> report = platform::engine::Object::Instantiate(
        platform::engine::Resources::Load<platform::engine::Prefab>(kRoundReportPrefab)
            ->As<RoundReportPanel>());
    report->gameObject()->SetActive(true);
    report->guyMapping = TestLooks();
    return report;
  }
};

TEST_F(RoundReportPanelTest, RowsBeyondTheParticipantsAreHiddenAndTabsSortTheirCanvases) {
  const Ref<RoundReportPanel> report = Report();
  report::ReportSource source;
  source.Participants = {{-1, 1, true, "Ada", "Ada"}, {-1, 0, false, "Player", "Me"}};
  report->Fill(source);
  StepFrames(1);  // the panel's start puts every tab canvas on its own sorting
  EXPECT_EQ(report->participantRows[0]->nameText->text(), "Me");
  EXPECT_EQ(report->participantRows[1]->nameText->text(), "Ada");
  EXPECT_FALSE(report->participantRows[2]->gameObject()->activeSelf());
  report->SelectTab(RoundReportPanel::kMoneyTab);
  EXPECT_EQ(report->tabCanvases[1]->sortingOrder(), 50);
  EXPECT_EQ(report->tabCanvases[0]->sortingOrder(), 25);
  EXPECT_EQ(report->tabRendererA->sortingOrder(), 51);
  EXPECT_EQ(report->tabRendererB->sortingOrder(), 25);
  EXPECT_TRUE(report->moneyGraph->lines->gameObject()->activeSelf());
  EXPECT_FALSE(report->shareChart->lines->gameObject()->activeSelf());
  platform::engine::LogCapture logs;
  report->SelectTab(4);
  EXPECT_TRUE(logs.Contains(platform::engine::LogType::Warning, "no such tab"));
  EXPECT_EQ(report->selectedTab, RoundReportPanel::kMoneyTab);
}

TEST_F(RoundReportPanelTest, TheItemTooltipShowsOnlyItsOwnEntries) {
  const Ref<RoundReportPanel> report = Report();
  PurchaseHistoryView& view = *report->purchaseHistory;
  const auto anchor = report->transform();
  view.ShowItemsTooltip(anchor, {nullptr, nullptr, nullptr}, {"a", "b"}, 0.0f, -34.0f);
  EXPECT_EQ(view.itemsContainer->childCount(), 2);
  EXPECT_FLOAT_EQ(view.itemsTooltip->EnsureRectTransform()->pivot().y, 1.0f);  // opens downward
  StepFrames(1);
  view.ShowItemsTooltip(anchor, {nullptr}, {"c"}, 0.0f, 34.0f);
  ASSERT_EQ(view.itemsContainer->childCount(), 1);
  EXPECT_EQ(view.itemsContainer->GetChild(0)->GetComponent<ItemTooltipEntry>()->label->text(), "c");
}

TEST_F(RoundReportPanelTest, TheTestDriversFillEveryTab) {
  platform::engine::Scene scene;
  BuildRoundReportTestScene(scene);
  StepFrames(2);
  const auto report = platform::engine::Object::FindObjectOfType<RoundReportPanel>();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->roundHistory->content->childCount(), 12);
  EXPECT_EQ(report->moneyGraph->valueLabelContainer->childCount(), 6);
  EXPECT_EQ(report->moneyGraph->lines->series.size(), 4u);
  EXPECT_EQ(report->shareChart->lines->series.size(), 4u);
  EXPECT_EQ(report->shareChart->columnContainer->childCount(), 12);
}

}  // namespace
}  // namespace frontend
