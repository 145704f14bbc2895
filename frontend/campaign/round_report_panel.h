#pragma once

// The round report: the tabbed panel that the campaign screen opens between levels, with one row
// per participant and four tabs: the round history (a column per round of the participants
// stacked by where they stood), the money graph (a line per participant), the share chart
// (columns of the rounds' best results topped by the winner's badge, and the running shares)
// and the purchase history (what each participant bought in each round, with tooltips).
//
//   report->ShowReport(source);    // ShowLevelInfo: the rows, then every tab from the source
//   report->SelectTab(RoundReportPanel::kMoneyTab);
//
// The views only lay out what the builders of round_report_data.h return, so their rules are
// tested there; what these components add is instantiation, placement and the tooltips. The
// scatter of the history and the share icons uses the engine's shared random generator. Main
// thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frontend/campaign/round_report_data.h"
#include "frontend/menus/character_select_panel.h"
#include "frontend/ui/widgets/line_chart_renderer.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace simulation {
class Campaign;
class CampaignDefinition;
}  // namespace simulation

namespace frontend {

class ParticipantRow;

// The fixed texts of the report (localisation keys).
namespace report_text {
inline constexpr const char* kTitleKey = "report.title";
inline constexpr const char* kHistoryTabKey = "report.tab.history";
inline constexpr const char* kMoneyTabKey = "report.tab.money";
inline constexpr const char* kShareTabKey = "report.tab.share";
inline constexpr const char* kPurchaseTabKey = "report.tab.purchases";
inline constexpr const char* kCloseKey = "report.close";
inline constexpr const char* kHistoryRowLabelKey = "report.history.row";
inline constexpr const char* kShareAxisSuffix = "%";
inline constexpr const char* kUnknownTabWarning = "RoundReportPanel: there is no such tab";
inline constexpr const char* kSeriesMismatchError =
    "RoundReport: the numbers of series and colours differ; the lines stay as they were";
inline constexpr const char* kSortingLayer = "Default";
}  // namespace report_text

// The looks of the campaign's participants: key = name, colour = the row colour of its place.
platform::engine::Ref<GuyMapping> ReportLooks(const simulation::Campaign& campaign);
// The first entry of that key, else the empty record.
GuyMap FindLook(const platform::engine::Ref<GuyMapping>& mapping, const std::string& key);
// The report's source of the running campaign and its saved round records.
report::ReportSource RunningReportSource();
report::Suffixes ReportSuffixes();
// The report as text (the headless game's --report); empty without a running campaign.
std::string DescribeRunningReport();
// Keeps the record of the round the campaign has just finished in the running saved game (once
// per round; nothing in round 1 or without a campaign).
void RecordFinishedRound();

class RoundHeader final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RoundHeader);
  platform::engine::Ref<platform::engine::GameObject> background;
  platform::engine::Ref<platform::engine::Text> yearText;
};

class HistoryItemView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(HistoryItemView);
  platform::engine::Ref<platform::engine::Text> valueText;
  platform::engine::Ref<ParticipantRow> row;
  platform::engine::Ref<platform::engine::Image> stageImage;
};

class RoundHistoryView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RoundHistoryView);
  platform::engine::Ref<platform::engine::Transform> content;
  platform::engine::Ref<platform::engine::Prefab> roundHeaderPrefab;
  platform::engine::Ref<platform::engine::Prefab> moneyLabelPrefab;
  platform::engine::Ref<platform::engine::Prefab> itemPrefab;
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>> sameAmountSprites;
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>> lastOfAmountSprites;
  // Without sprites the backdrop takes these tints.
  platform::engine::Color sameAmountTint{0.30f, 0.34f, 0.40f, 1.0f};
  platform::engine::Color lastOfAmountTint{0.42f, 0.46f, 0.30f, 1.0f};
  platform::engine::Ref<GuyMapping> guyMapping;
  report::HistorySettings settings;

  void Fill(const report::ReportSource& source);
  void Build(const report::ReportSource& source, std::vector<report::RoundRow> rows);
};

class MoneyGraphView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MoneyGraphView);
  int32_t yLabelCount = 6;
  int32_t yearLabelCount = 10;
  platform::engine::Ref<platform::engine::Transform> yearLabelContainer;
  platform::engine::Ref<platform::engine::Transform> valueLabelContainer;
  platform::engine::Ref<LineChartRenderer> lines;
  platform::engine::Ref<platform::engine::Prefab> yearLabelPrefab;
  platform::engine::Ref<platform::engine::Prefab> valueLabelPrefab;
  platform::engine::Ref<GuyMapping> guyMapping;

  void Show();
  void Hide();
  void Fill(const report::ReportSource& source);
  void BuildGraph(const std::vector<std::vector<float>>& series,
                  const std::vector<platform::engine::Color>& colours);

 protected:
  void Start() override;
};

class ShareChartView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ShareChartView);
  int32_t axisLabelCount = 5;
  int32_t yearLabelCount = 10;
  report::ColumnSettings columns;
  float lineAlpha = 0.5f;
  float badgeSize = 0.5f;
  platform::engine::Ref<platform::engine::Transform> valueLabelContainer;
  platform::engine::Ref<platform::engine::Transform> axisLabelContainer;
  platform::engine::Ref<platform::engine::Transform> yearLabelContainer;
  platform::engine::Ref<LineChartRenderer> lines;
  platform::engine::Ref<platform::engine::Transform> columnContainer;
  platform::engine::Ref<platform::engine::Prefab> badgePrefab;
  platform::engine::Ref<platform::engine::Prefab> labelPrefab;
  platform::engine::Ref<platform::engine::Prefab> axisLabelPrefab;
  platform::engine::Ref<platform::engine::Prefab> iconPrefab;
  platform::engine::Ref<platform::engine::Prefab> columnPrefab;
  platform::engine::Ref<GuyMapping> guyMapping;

  void Show();
  void Hide();
  void Fill(const report::ReportSource& source);
  void BuildColumns(const report::ReportSource& source, const std::vector<float>& best,
                    const std::vector<std::string>& winnerKeys);
  void BuildShareLines(const std::vector<std::vector<float>>& series,
                       const std::vector<platform::engine::Color>& colours);

 protected:
  void Start() override;
};

class ItemTooltipEntry final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ItemTooltipEntry);
  platform::engine::Ref<platform::engine::Image> icon;
  platform::engine::Ref<platform::engine::Text> label;
};

class PurchaseCardView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PurchaseCardView);
  platform::engine::Ref<platform::engine::Text> moneyText;
  platform::engine::Ref<platform::engine::Image> pictureImage;
  std::vector<platform::engine::Ref<platform::engine::Image>> itemIcons;
};

// One purchasable item of the catalogue: its id and icon.
struct PurchaseCatalogueItem {
  std::string id;
  platform::engine::Ref<platform::engine::Sprite> icon;
};

class PurchaseHistoryView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PurchaseHistoryView);
  static constexpr float kTooltipRowOffset = -34.42801f;
  platform::engine::Ref<platform::engine::Prefab> cardPrefab;
  platform::engine::Ref<platform::engine::Prefab> yearHeaderPrefab;
  std::vector<platform::engine::Ref<platform::engine::Transform>> participantRows;
  platform::engine::Ref<platform::engine::Transform> yearHeaderContainer;
  platform::engine::Ref<platform::engine::Text> tooltip;
  platform::engine::Ref<platform::engine::GameObject> itemsTooltip;
  platform::engine::Ref<platform::engine::Prefab> itemEntryPrefab;
  platform::engine::Ref<platform::engine::Transform> itemsContainer;
  std::vector<platform::engine::Ref<platform::engine::Sprite>> pictureSprites;
  platform::engine::Ref<platform::engine::Sprite> moreItemsSprite;
  platform::engine::Ref<GuyMapping> guyMapping;
  std::vector<PurchaseCatalogueItem> itemCatalogue;

  void Fill(const report::ReportSource& source, const simulation::CampaignDefinition& definition);
  void Build(const std::vector<std::string>& keys, const simulation::CampaignDefinition& definition,
             const std::vector<report::RoundEntry>& rounds, int32_t roundCount);
  void HideTextTooltip();
  void HideItemsTooltip();
  void ShowTextTooltip(const platform::engine::Ref<platform::engine::Transform>& parent,
                       const std::string& text, platform::engine::TextAnchor alignment,
                       platform::engine::Vector3 at);
  void ShowItemsTooltip(const platform::engine::Ref<platform::engine::Transform>& anchor,
                        const std::vector<platform::engine::Ref<platform::engine::Sprite>>& sprites,
                        const std::vector<std::string>& texts, float offsetX, float offsetY);

 protected:
  void Start() override;
};

class RoundReportPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RoundReportPanel);
  static constexpr int32_t kHistoryTab = 0;
  static constexpr int32_t kMoneyTab = 1;
  static constexpr int32_t kShareTab = 2;
  static constexpr int32_t kPurchaseTab = 3;
  // The row label's prefix of a participant whose name is not known yet.
  static constexpr const char* kFallbackNamePrefix = "campaign.participant.";

  platform::engine::Ref<ShareChartView> shareChart;
  platform::engine::Ref<PurchaseHistoryView> purchaseHistory;
  platform::engine::Ref<MoneyGraphView> moneyGraph;
  platform::engine::Ref<RoundHistoryView> roundHistory;
  std::vector<platform::engine::Ref<ParticipantRow>> participantRows;
  platform::engine::Ref<GuyMapping> guyMapping;
  std::vector<platform::engine::Ref<platform::engine::Canvas>> tabCanvases;
  // The line meshes drawn over their tab's canvas (each on a canvas of its own).
  platform::engine::Ref<platform::engine::Canvas> tabRendererA;
  platform::engine::Ref<platform::engine::Canvas> tabRendererB;
  int32_t tabRendererATab = kMoneyTab;
  int32_t tabRendererBTab = kShareTab;
  std::string sortingLayerName = report_text::kSortingLayer;
  platform::engine::Ref<platform::engine::Button> closeButton;
  int32_t selectedTab = kHistoryTab;

  void SetUpCanvases();
  void SelectTab(int32_t tab);
  void Fill(const report::ReportSource& source);
  // The rows, then the money graph, the share chart, the purchases and the history.
  void ShowReport(const report::ReportSource& source);
  // Hides the report; the campaign screen's hints go on.
  void Close();

 protected:
  void Start() override { SetUpCanvases(); }
};

// The report's prefabs (registered with the campaign screen's).
inline constexpr const char* kRoundReportPrefab = "Campaign/RoundReport";
void RegisterRoundReportPrefabs();

}  // namespace frontend
