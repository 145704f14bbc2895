/*
 * Turns the statistics of a finished level into rows, a sales table and a picture on the results
 * screen. Start picks the statistics and hands them to Fill, which first stores the totals and the
 * result as members; the summary, the table and the achievements then read those members, so none
 * of them may run before it. Rows are instantiated from prefabs under one parent, while the table
 * writes into texts the scene already holds. The tab, continue and replay methods act afterwards,
 * on the current tab or on SceneLoader's launch state.
 */
#include "frontend/level/level_results_panel.h"

#include <cmath>
#include <numeric>
#include <utility>

#include "frontend/app/achievements.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Text;
using simulation::FixedQ32;
using simulation::LevelStatistics;

namespace {

// Awake writes this slot and Instance reads it; both reach it through EngineLocal, so they must
// name the same type.
struct PanelStatics {
  Ref<LevelResultsPanel> instance;
};

// Each value is converted before it is added, so the total is a float sum and not a fixed-point
// one. An empty list gives 0.
float Sum(const std::vector<FixedQ32>& values) {
  float sum = 0.0f;
  for (const FixedQ32 value : values) sum += value.ToFloat();
  return sum;
}

// A level with fewer markets than the table has rows reads as 0 for the missing ones instead of
// reading past the end.
float At(const std::vector<FixedQ32>& values, std::size_t index) {
  return index < values.size() ? values[index].ToFloat() : 0.0f;
}

// Text fields the scene left unset are skipped, so callers need no test of their own.
void SetText(const Ref<Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

std::string WithValue(std::string_view key, std::string value) {
  return Localization::GetWithParams(
      key, {std::string(LevelResultsPanel::kValueParam), std::move(value)});
}

}  // namespace

Ref<LevelResultsPanel> LevelResultsPanel::Instance() {
  return platform::engine::EngineLocal<PanelStatics>::Get().instance;
}

// With several panels alive, the one that wakes later replaces the earlier one here.
void LevelResultsPanel::Awake() {
  platform::engine::EngineLocal<PanelStatics>::Get().instance = Ref<LevelResultsPanel>(this);
}

// Texture and sprite are separate engine objects, so each needs its own Destroy. The texture goes
// first because it is reached through the sprite. Clearing the image afterwards keeps it from
// pointing at a destroyed sprite.
void LevelResultsPanel::OnDestroy() {
  if (screenshotSprite_) {
    if (screenshotSprite_->texture()) {
      Object::Destroy(Ref<Object>(screenshotSprite_->texture()));
    }
    Object::Destroy(Ref<Object>(screenshotSprite_));
  }
  screenshotSprite_ = nullptr;
  if (screenshotImage) screenshotImage->SetSprite(nullptr);
}

// Decided by the name of the scene that holds the object, not by a flag. The title, the hidden
// objects and what Continue does all follow from it.
bool LevelResultsPanel::InOverlayScene() const {
  return gameObject()->scene().name() == kOverlayScene;
}

void LevelResultsPanel::Start() {
  const bool withCommands = SceneLoader::HasRecordedCommands();
  // These objects are set both ways, whereas the hidden lists below are only ever switched off and
  // otherwise keep the state the scene gave them.
  for (const Ref<GameObject>& object : argumentOnlyObjects) {
    if (object) object->SetActive(withCommands);
  }
  if (withCommands) {
    for (const Ref<GameObject>& object : argumentHiddenObjects) {
      if (object) object->SetActive(false);
    }
  }
  // Runs after the recorded-command step, so an object that is in both argumentOnlyObjects and
  // overlayHiddenObjects ends up inactive.
  if (InOverlayScene()) {
    for (const Ref<GameObject>& object : overlayHiddenObjects) {
      if (object) object->SetActive(false);
    }
  }
  SetText(titleText, Localization::Get(InOverlayScene() ? kOverlayTitleKey : kTitleKey));
  if (!audioSource) audioSource = GetComponent<platform::engine::AudioSource>();

  const LaunchState& launch = SceneLoader::State();
  std::shared_ptr<const LevelStatistics> statistics;
  if (launch.LevelEndSceneMode) {
    if (const auto campaign = GameSession::Campaign()) statistics = campaign->Statistics;
  } else {
    statistics = launch.LevelStatistics;
  }
  for (std::size_t i = 0; i < tabLabels.size(); ++i)
    SetText(tabLabels[i], Localization::Get(kTabKeys[i]));
  // No tab is current yet, so this first selection plays no click and has no earlier tab to shrink
  // back.
  HighlightTab(tabLabels[0]);
  SelectTab(tabLabels[0]);
  // Fill dereferences the statistics, so a missing set must stop here. The title and tab labels
  // are already in place by then, and no achievement is tested.
  if (!statistics) {
    platform::engine::Debug::LogError("LevelResultsPanel: no statistics to show",
                                      Ref<Object>(this));
    return;
  }
  // The entry's income the level's end booked (Fill counts it in campaign mode only).
  Fill(std::move(statistics), static_cast<float>(GameSession::CampaignEntryIncome()));
  if (!withCommands) UnlockAchievements();
}

// The statistics must not be null. The members are set before the Fill steps that read them. A
// profit of 12,000 with an entry value of -319 gives a result of 12,319; outside campaign mode the
// entry value counts as 0. Summary rows are added and not replaced, so a second call on the same
// panel would append another set.
void LevelResultsPanel::Fill(std::shared_ptr<const LevelStatistics> statistics, float entryValue) {
  statistics_ = std::move(statistics);
  entryValue_ = SceneLoader::IsCampaignMode() ? entryValue : 0.0f;
  totalSpending_ = statistics_->TotalSpending.ToFloat();
  totalRevenue_ = Sum(statistics_->RevenueByMarket);
  result_ = static_cast<float>(statistics_->ComputeProfit()) - entryValue_;
  FillSummary();
  FillMarkets();
  if (statisticsLineText) {
    statisticsLineText->SetText(Localization::Get(kSpendingKey) + ": " +
                                PlatformHelpers::FormatMoney(false, totalSpending_));
    statisticsLineText->SetColor(RowColor(0));
  }
  // In level-end-scene mode no bytes are decoded, and the image keeps whatever sprite it already
  // has.
  ShowScreenshot(!SceneLoader::State().LevelEndSceneMode);
}

// Black stands in when no colours are set. The index is not checked; callers here pass 0 to 2.
Color LevelResultsPanel::RowColor(int index) const {
  return colours ? colours->RowColors[static_cast<std::size_t>(index)] : Color::black();
}

// Label and value are made in turn, so the parent receives its children in pairs. A cost is passed
// as a positive value with kCostPrefix supplying the sign; a value that is already negative takes
// an empty prefix.
void LevelResultsPanel::AddRow(std::string label, std::string_view prefix, float value,
                               Color colour) {
  const Ref<Text> labelText = Object::Instantiate(rowLabelPrefab, rowsParent);
  const Ref<Text> valueText = Object::Instantiate(rowValuePrefab, rowsParent);
  if (labelText) {
    labelText->SetText(std::move(label));
    labelText->SetColor(colour);
  }
  if (valueText) {
    // A cost of nothing shows no sign.
    const std::string amount = PlatformHelpers::FormatMoney(false, value);
    // The formatted texts are compared, not the numbers, so an amount too small to show also loses
    // its sign.
    valueText->SetText(amount == PlatformHelpers::FormatMoney(false, 0.0f)
                           ? amount
                           : std::string(prefix) + amount);
    valueText->SetColor(colour);
  }
}

// The order of the calls is the order on screen. Optional lines test the raw fixed-point value, so
// only an exact zero leaves a line out.
void LevelResultsPanel::FillSummary() {
  const LevelStatistics& s = *statistics_;
  const Color first = RowColor(0);
  const Color second = RowColor(1);
  const Color third = RowColor(2);
  AddRow(Localization::Get(kRevenueKey), "", totalRevenue_, first);
  AddRow(Localization::Get(kSpendingKey), kCostPrefix, totalSpending_, first);
  if (s.InterestTotal.raw != 0) {
    AddRow(Localization::Get(kInterestKey), kCostPrefix, s.InterestTotal.ToFloat(), first);
  }
  if (SceneLoader::IsCampaignMode() && entryValue_ != 0.0f) {
    // A negative entry income is taken off as a cost of less than nothing: it adds to the result,
    // and reads as the gain it is (with the cost's sign before its own, it read "--¥319").
    if (entryValue_ > 0.0f) {
      AddRow(Localization::Get(kCampaignEntryKey), kCostPrefix, entryValue_, first);
    } else {
      AddRow(Localization::Get(kCampaignEntryKey), "", -entryValue_, second);
    }
  }
  if (s.PeriodCloseAmount.raw != 0) {
    AddRow(Localization::Get(kPeriodCloseKey), "", s.PeriodCloseAmount.ToFloat(), first);
  }
  if (s.PeriodCloseFee.raw != 0) {
    // The fee for shortening the contract is a cost (negative): it reads as one, not as a bonus.
    AddRow(Localization::Get(kPeriodFeeKey), "", s.PeriodCloseFee.ToFloat(),
           s.PeriodCloseFee.raw < 0 ? third : second);
  }
  if (s.FirstDepletionBonus.raw != 0) {
    AddRow(Localization::Get(kFirstDepletionKey), "", s.FirstDepletionBonus.ToFloat(), second);
  }
  if (s.SecondDepletionBonus.raw != 0) {
    AddRow(Localization::Get(kSecondDepletionKey), "", s.SecondDepletionBonus.ToFloat(), second);
  }
  if (s.ClearanceBonus.raw != 0) {
    AddRow(Localization::Get(kClearanceKey), "", s.ClearanceBonus.ToFloat(), second);
  }
  if (s.NoSpillBonus.raw != 0) {
    AddRow(std::string(kNoSpillLabel), "", s.NoSpillBonus.ToFloat(), second);
  }
  if (s.SpillPenalty.raw != 0) {
    AddRow(Localization::Get(kSpillPenaltyKey), kCostPrefix, s.SpillPenalty.ToFloat(), third);
  }
  // Only index 0 has its own label; later markets share one. Incomes of 0, 500 and 200 give two
  // rows, both with the later label.
  for (std::size_t market = 0; market < s.OfferIncomeByMarket.size(); ++market) {
    if (s.OfferIncomeByMarket[market].raw == 0) continue;
    AddRow(Localization::Get(market == 0 ? kFirstOfferKey : kLaterOfferKey), "",
           s.OfferIncomeByMarket[market].ToFloat(), second);
  }

  // The spacer and the empty label take the place of one label and value pair, so the result
  // starts on a new pair.
  Object::Instantiate(spacerPrefab, rowsParent);
  if (const Ref<Text> blank = Object::Instantiate(resultLabelPrefab, rowsParent)) {
    blank->SetText("");
  }
  const Ref<Text> label = Object::Instantiate(resultLabelPrefab, rowsParent);
  const Ref<Text> value = Object::Instantiate(resultValuePrefab, rowsParent);
  // A result of exactly 0 counts as a profit.
  const bool profit = result_ >= 0.0f;
  // A profit in the rows' plain colour (light on the dark panel), a loss in the cost colour.
  const Color colour = profit ? first : third;
  if (label) {
    label->SetText(Localization::Get(profit ? kProfitKey : kLossKey));
    // A profit leaves the label in its prefab's colour; only the value is coloured in both cases.
    if (!profit) label->SetColor(colour);
  }
  if (value) {
    // The label already says profit or loss, so the amount drops its sign: -2,500 shows as 2,500
    // under the loss label.
    value->SetText(PlatformHelpers::FormatMoney(false, std::fabs(result_)));
    value->SetColor(colour);
  }
}

std::array<std::string, 3> LevelResultsPanel::MarketTexts(float quantity, float revenue) {
  const NumberCulture& culture = Localization::Culture();
  const std::string currency = PlatformHelpers::PickByRegion();
  // 0 / 0 gives NaN and a revenue over no quantity gives infinity; the finite test turns both into
  // 0. A revenue of 3,000 for 1,200 units gives 2.5, formatted with two decimals.
  float price = revenue / quantity;
  if (!std::isfinite(price)) price = 0.0f;
  return {WithValue(kQuantityKey, culture.FormatNumber(quantity, kQuantityDecimals)),
          WithValue(kMarketRevenueKey, currency + culture.FormatNumber(revenue, kRevenueDecimals)),
          WithValue(kPriceKey, currency + culture.FormatNumber(price, kPriceDecimals))};
}

void LevelResultsPanel::FillMarkets() {
  const LevelStatistics& s = *statistics_;
  // The index is shared: rows, marketColours, marketNameTexts and figures all run first market,
  // second market, totals. Change the order in one and the others must follow.
  const std::array<std::array<Ref<Text>, 3>*, 3> rows = {&firstMarketTexts, &secondMarketTexts,
                                                         &totalsTexts};
  const std::array<Color, 3> marketColours =
      colours ? std::array<Color, 3>{colours->FirstMarketColor, colours->SecondMarketColor,
                                     colours->TotalsColor}
              : std::array<Color, 3>{Color::black(), Color::black(), Color::black()};
  for (std::size_t i = 0; i < marketNameTexts.size(); ++i) {
    if (!marketNameTexts[i]) continue;
    marketNameTexts[i]->SetColor(marketColours[i]);
    marketNameTexts[i]->SetEnabled(totalRevenue_ != 0.0f);
  }
  // The test is on revenue, not quantity, so goods that brought in nothing also count as no sales.
  // The cells are emptied because they belong to the scene and would keep their earlier text.
  if (totalRevenue_ == 0.0f) {
    if (noSalesText) {
      noSalesText->SetText(Localization::Get(kNoSalesKey));
      noSalesText->SetEnabled(true);
    }
    for (const auto* row : rows) {
      for (const Ref<Text>& text : *row) SetText(text, "");
    }
    return;
  }
  if (noSalesText) noSalesText->SetEnabled(false);
  // The revenue total covers every market in the statistics, so a third one would count there
  // without a row of its own.
  const std::array<std::pair<float, float>, 3> figures = {
      std::pair{At(s.QuantityByMarket, 0), At(s.RevenueByMarket, 0)},
      std::pair{At(s.QuantityByMarket, 1), At(s.RevenueByMarket, 1)},
      std::pair{s.TotalQuantity().ToFloat(), totalRevenue_}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::array<std::string, 3> texts = MarketTexts(figures[i].first, figures[i].second);
    for (std::size_t j = 0; j < 3; ++j) {
      const Ref<Text>& text = (*rows[i])[j];
      if (!text) continue;
      text->SetText(texts[j]);
      text->SetColor(marketColours[i]);
    }
  }
}

// Without an image nothing is touched, not even the placeholder text. The sprite is made at most
// once; later calls only refresh which of the two is visible.
void LevelResultsPanel::ShowScreenshot(bool loadBytes) {
  if (!screenshotImage) return;
  if (loadBytes && !screenshotSprite_) {
    if (const auto bytes = ScreenshotOf(*statistics_); bytes && !bytes->empty()) {
      Ref<platform::engine::Texture2D> texture = platform::engine::Texture2D::Create(0, 0);
      if (texture->LoadImage(*bytes)) {
        texture->Apply();
        // The rectangle is read after decoding, since the texture is created at 0 by 0 and takes
        // its size from the picture.
        screenshotSprite_ = platform::engine::Sprite::Create(
            texture,
            platform::engine::Rect(0, 0, static_cast<float>(texture->width()),
                                   static_cast<float>(texture->height())),
            {0.5f, 0.5f});
        screenshotImage->SetSprite(screenshotSprite_);
      } else {
        // Bytes that do not decode show as no screenshot.
        Object::Destroy(Ref<Object>(texture));
      }
    }
  }
  // Asks the image and not screenshotSprite_, so a sprite set elsewhere also counts as a
  // screenshot.
  const bool shown = static_cast<bool>(screenshotImage->sprite());
  if (!shown && noScreenshotText) {
    noScreenshotText->SetText(Localization::Get(kNoScreenshotKey));
  }
  if (noScreenshotText) noScreenshotText->SetEnabled(!shown);
  screenshotImage->SetEnabled(shown);
}

// Thresholds and ids are paired by index, and each threshold is tested by itself: a result of
// 30,000 unlocks the first two. It reads result_, so it has to follow Fill.
void LevelResultsPanel::UnlockAchievements() const {
  if (!statistics_) return;
  for (std::size_t i = 0; i < kProfitThresholds.size(); ++i) {
    if (result_ >= kProfitThresholds[i]) Achievements::Unlock(kProfitAchievements[i]);
  }
  if (statistics_->FirstDepletionBonus.raw > 0) Achievements::Unlock(kBonusAchievement);
  if (statistics_->SpillPenalty.ToFloat() >= kSpillPenaltyThreshold) {
    Achievements::Unlock(kSpillPenaltyAchievement);
  }
}

// Only enlarges the tab. SelectTab is what returns the previous one to normal size, so the two are
// used together.
void LevelResultsPanel::HighlightTab(const Ref<Text>& tab) {
  if (tab) tab->transform()->SetLocalScale(highlightScale);
}

// Choosing the current tab again makes no sound and leaves its scale alone. The old tab is kept in
// a local because currentTab_ is overwritten before the old one is reset.
void LevelResultsPanel::SelectTab(const Ref<Text>& tab) {
  if (currentTab_ && tab != currentTab_ && audioSource && clickClip) {
    audioSource->PlayOneShot(clickClip);
  }
  const Ref<Text> old = currentTab_;
  currentTab_ = tab;
  if (old && old != tab) old->transform()->SetLocalScale(platform::engine::Vector3::one());
}

// The overlay must return before LeaveLevel, since the campaign screen beneath it stays open.
void LevelResultsPanel::Continue() {
  if (InOverlayScene()) {
    Object::Destroy(Ref<Object>(gameObject()));
    platform::engine::Resources::UnloadUnusedAssets();
    return;
  }
  SceneLoader::LeaveLevel();
}

void LevelResultsPanel::PlayAgain() {
  const LaunchState& launch = SceneLoader::State();
  if (!launch.LevelSetup || !launch.LevelConfig) {
    platform::engine::Debug::LogWarning(
        "LevelResultsPanel: no level set-up or configuration to play again");
    return;
  }
  // The launch receives copies, so it does not depend on the launch state staying unchanged while
  // it runs. Missing commands become an empty list, and missing launch info a default one.
  const simulation::LevelSetup setup = *launch.LevelSetup;
  const simulation::LevelConfig config = *launch.LevelConfig;
  std::vector<simulation::RecordedCommand> commands =
      launch.RecordedCommands ? *launch.RecordedCommands
                              : std::vector<simulation::RecordedCommand>{};
  const LevelLaunchInfo info = launch.LaunchInfo.value_or(LevelLaunchInfo{});
  SceneLoader::LaunchFromSeedRecord(setup, config, std::move(commands), launch.LaunchSlot, info);
}

void LevelResultsPanel::AttachScreenshot(LevelStatistics& statistics, std::vector<uint8_t> png) {
  statistics.Snapshot = std::make_shared<std::vector<uint8_t>>(std::move(png));
}

// The cast is unchecked: Snapshot must hold the byte vector type that AttachScreenshot stores. A
// null pointer stays null through the cast, and an empty vector comes back as it is, so callers
// test for both.
std::shared_ptr<const std::vector<uint8_t>> LevelResultsPanel::ScreenshotOf(
    const LevelStatistics& statistics) {
  return std::static_pointer_cast<const std::vector<uint8_t>>(statistics.Snapshot);
}

}  // namespace frontend
