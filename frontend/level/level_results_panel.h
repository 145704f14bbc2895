#pragma once

// LevelResultsPanel: the screen after a level. A money summary (revenue, spending, the extra
// income and cost lines that are not zero, then the profit or loss), the per-market sales
// table, the level's screenshot, the five result tabs and the buttons to go on and to play the
// same level again. It unlocks the result achievements (not for a level that replayed recorded
// commands). It lives in the level-end scene, or as an overlay over the campaign screen (its
// object in kOverlayScene), where Continue only closes it.
//
//   SceneLoader::RunAfterLevel(statistics);   // the level-end scene: the panel shows them
//   LevelResultsPanel::Instance()->Continue();
//
// The statistics come from the launch state (SceneLoader::State().LevelStatistics), or from
// the running campaign in level-end-scene mode. Amounts are the statistics' fixed-point values
// as floats; the result is the profit (LevelStatistics::ComputeProfit) less the campaign entry
// value. The summary's lines, in order (shown when not zero, except the first two):
//   revenue, spending (cost), interest (cost), campaign entry (cost, campaign mode), period
//   closing, period fee, first and second depletion bonus, no-spill bonus (a fixed label),
//   clearance bonus, spill penalty (cost), the offer income of each market.
// The achievements, each inclusive: a result of 10,000, 25,000, 50,000 and 100,000; a first
// depletion bonus above 0; a spill penalty of 10,000.
//
// The screenshot is the level's picture that LevelStatistics::Snapshot carries: PNG bytes
// (AttachScreenshot). The panel owns the texture and sprite it makes of them. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/platform_helpers.h"
#include "frontend/level/level_colours.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/level_statistics.h"

namespace frontend {

class LevelResultsPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelResultsPanel);

  // ---- Values chosen once (documented here) ----
  // The scene of the overlay over the campaign screen.
  static constexpr std::string_view kOverlayScene = "Campaign";
  // Localisation keys: the title (overlay, level-end scene), the five tabs, the summary lines,
  // the result line, the sales table and the two placeholders.
  static constexpr std::string_view kOverlayTitleKey = "level.results.title.campaign";
  static constexpr std::string_view kTitleKey = "level.results.title";
  static constexpr std::array<std::string_view, 5> kTabKeys = {
      "level.results.tab.summary", "level.results.tab.sales", "level.results.tab.spending",
      "level.results.tab.chart", "level.results.tab.statistics"};
  static constexpr std::string_view kRevenueKey = "level.results.revenue";
  static constexpr std::string_view kSpendingKey = "level.results.spending";
  static constexpr std::string_view kInterestKey = "level.results.interest";
  static constexpr std::string_view kCampaignEntryKey = "level.results.campaign_entry";
  static constexpr std::string_view kPeriodCloseKey = "level.results.period_close";
  static constexpr std::string_view kPeriodFeeKey = "level.results.period_fee";
  static constexpr std::string_view kFirstDepletionKey = "level.results.first_depletion_bonus";
  static constexpr std::string_view kSecondDepletionKey = "level.results.second_depletion_bonus";
  // Shown as it is, without localisation.
  static constexpr std::string_view kNoSpillLabel = "No-spill bonus";
  static constexpr std::string_view kClearanceKey = "level.results.clearance_bonus";
  static constexpr std::string_view kSpillPenaltyKey = "level.results.spill_penalty";
  static constexpr std::string_view kFirstOfferKey = "level.results.offer_income.first";
  static constexpr std::string_view kLaterOfferKey = "level.results.offer_income.other";
  static constexpr std::string_view kProfitKey = "level.results.profit";
  static constexpr std::string_view kLossKey = "level.results.loss";
  // The sales table's texts take one parameter, kValueParam.
  static constexpr std::string_view kQuantityKey = "level.results.quantity";
  static constexpr std::string_view kMarketRevenueKey = "level.results.market_revenue";
  static constexpr std::string_view kPriceKey = "level.results.average_price";
  static constexpr std::string_view kValueParam = "value";
  static constexpr std::string_view kNoSalesKey = "level.results.no_sales";
  static constexpr std::string_view kNoScreenshotKey = "level.results.no_screenshot";
  // The prefix of a cost's value: the money format's own negative sign ("-¥400", as a negative
  // amount reads everywhere else).
  static constexpr std::string_view kCostPrefix = PlatformHelpers::kNegativeSign;
  // The sales table's number formats: decimals of a quantity, a revenue, an average price.
  static constexpr int32_t kQuantityDecimals = 0;
  static constexpr int32_t kRevenueDecimals = 0;
  static constexpr int32_t kPriceDecimals = 2;
  // The achievements: the profit thresholds and their ids, the bonus's and the penalty's.
  static constexpr std::array<float, 4> kProfitThresholds = {10'000.0f, 25'000.0f, 50'000.0f,
                                                             100'000.0f};
  static constexpr std::array<std::string_view, 4> kProfitAchievements = {
      "level.profit_10000", "level.profit_25000", "level.profit_50000", "level.profit_100000"};
  static constexpr std::string_view kBonusAchievement = "level.first_depletion_bonus";
  static constexpr float kSpillPenaltyThreshold = 10'000.0f;
  static constexpr std::string_view kSpillPenaltyAchievement = "level.spill_penalty";

  // ---- Fields (the scene sets them) ----
  platform::engine::Ref<platform::engine::Image> screenshotImage;
  platform::engine::Ref<platform::engine::Transform> rowsParent;
  std::array<platform::engine::Ref<platform::engine::Text>, 5> tabLabels;
  // One summary row is one label and one value.
  platform::engine::PrefabRef<platform::engine::Text> rowLabelPrefab;
  platform::engine::PrefabRef<platform::engine::Text> rowValuePrefab;
  // The result line: a spacer, an empty label, then the result's label and value.
  platform::engine::PrefabRef<platform::engine::GameObject> spacerPrefab;
  platform::engine::PrefabRef<platform::engine::Text> resultLabelPrefab;
  platform::engine::PrefabRef<platform::engine::Text> resultValuePrefab;
  // Quantity, revenue and average price.
  std::array<platform::engine::Ref<platform::engine::Text>, 3> firstMarketTexts;
  std::array<platform::engine::Ref<platform::engine::Text>, 3> totalsTexts;
  std::array<platform::engine::Ref<platform::engine::Text>, 3> secondMarketTexts;
  platform::engine::Ref<platform::engine::Text> noSalesText;
  platform::engine::Ref<LevelColours> colours;
  // Played when the tab changes.
  platform::engine::Ref<platform::engine::AudioClip> clickClip;
  platform::engine::Ref<platform::engine::Text> noScreenshotText;
  platform::engine::Ref<platform::engine::Text> titleText;
  // The sales table's row names (first market, second market, both), in the markets' colours;
  // hidden with the table when nothing was sold.
  std::array<platform::engine::Ref<platform::engine::Text>, 3> marketNameTexts;
  // The statistics line: the level's spending, labelled.
  platform::engine::Ref<platform::engine::Text> statisticsLineText;
  // Active only when the launch state holds recorded commands; inactive then.
  std::vector<platform::engine::Ref<platform::engine::GameObject>> argumentOnlyObjects;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> argumentHiddenObjects;
  // Hidden over the campaign screen (kOverlayScene), where only Continue (closing) is offered.
  std::vector<platform::engine::Ref<platform::engine::GameObject>> overlayHiddenObjects;
  platform::engine::Vector3 highlightScale = {1.1f, 1.1f, 1.1f};
  // Found on the object at start when not set.
  platform::engine::Ref<platform::engine::AudioSource> audioSource;

  // The panel that woke up last (not cleared when it goes: test it before use).
  static platform::engine::Ref<LevelResultsPanel> Instance();

  // ---- What the panel shows (runtime) ----
  const std::shared_ptr<const simulation::LevelStatistics>& Statistics() const {
    return statistics_;
  }
  float EntryValue() const { return entryValue_; }
  float TotalSpending() const { return totalSpending_; }
  float TotalRevenue() const { return totalRevenue_; }
  float Result() const { return result_; }
  const platform::engine::Ref<platform::engine::Text>& CurrentTab() const { return currentTab_; }

  // The summary, sales table and screenshot of the statistics (Start's filling step, with the
  // campaign entry value of campaign mode).
  void Fill(std::shared_ptr<const simulation::LevelStatistics> statistics, float entryValue);
  // Unlocks the achievements that the result and the statistics reach.
  void UnlockAchievements() const;

  void HighlightTab(const platform::engine::Ref<platform::engine::Text>& tab);
  void SelectTab(const platform::engine::Ref<platform::engine::Text>& tab);
  // The overlay closes; in the level-end scene the player leaves the level (SceneLoader).
  void Continue();
  // The launch state's level again: its set-up, configuration, recorded commands, launch slot
  // and launch record. Without a set-up or configuration nothing happens (logged).
  static void PlayAgain();

  // The level's picture in its statistics: PNG bytes.
  static void AttachScreenshot(simulation::LevelStatistics& statistics, std::vector<uint8_t> png);
  // Null when the statistics carry none.
  static std::shared_ptr<const std::vector<uint8_t>> ScreenshotOf(
      const simulation::LevelStatistics& statistics);

  // The sales table's texts of one market (or the totals): quantity, revenue, average price;
  // the price is 0 when it is not a number (no quantity).
  static std::array<std::string, 3> MarketTexts(float quantity, float revenue);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool InOverlayScene() const;
  void AddRow(std::string label, std::string_view prefix, float value,
              platform::engine::Color colour);
  void FillSummary();
  void FillMarkets();
  void ShowScreenshot(bool loadBytes);
  platform::engine::Color RowColor(int index) const;

  std::shared_ptr<const simulation::LevelStatistics> statistics_;
  float entryValue_ = 0.0f;
  float totalSpending_ = 0.0f;
  float totalRevenue_ = 0.0f;
  float result_ = 0.0f;
  platform::engine::Ref<platform::engine::Text> currentTab_;
  // What the panel made of the screenshot bytes: freed with the panel.
  platform::engine::Ref<platform::engine::Sprite> screenshotSprite_;
};

}  // namespace frontend
