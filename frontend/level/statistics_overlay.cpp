/*
 * Polls the running campaign's statistics on every update and shows them as rows of text, touching
 * the rows only when something changed. One table of member pointers drives both the flat snapshot
 * of raw values that Refresh compares and the lines that LinesOf formats, so the two cover the
 * same fields in the same order. A changed snapshot replaces the stored lines, and Rebuild then
 * copies them into a pool of text objects that grows but does not shrink. The builder at the end
 * creates the objects and assigns the references that Start and Rebuild use.
 */
#include "frontend/level/statistics_overlay.h"

#include <sstream>

#include "frontend/app/game_session.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/transform.h"
#include "simulation/campaign/campaign.h"
#include "simulation/model/level_statistics.h"

namespace frontend {

using platform::engine::Ref;
using simulation::FixedQ32;
using simulation::LevelStatistics;
using simulation::Q32Array;

namespace {

// One value of the overlay: a total, or a list shown element by element.
struct StatisticsEntry {
  // Without a colon: LinesOf adds ": " before a total and ":" after a list's caption.
  const char* caption;
  // Each entry sets exactly one of the two pointers. Readers test `total` first and otherwise use
  // `list` unchecked, so an entry must not leave both null.
  const FixedQ32 LevelStatistics::*total = nullptr;
  const Q32Array LevelStatistics::*list = nullptr;
};

// The overlay's order; the captions name what the player's money went to and came from.
constexpr StatisticsEntry kEntries[] = {
    {"Debt total", &LevelStatistics::DebtTotal},
    {"Interest total", &LevelStatistics::InterestTotal},
    {"Spill penalty", &LevelStatistics::SpillPenalty},
    {"Period close amount", &LevelStatistics::PeriodCloseAmount},
    {"Period close fee", &LevelStatistics::PeriodCloseFee},
    {"First depletion bonus", &LevelStatistics::FirstDepletionBonus},
    {"Second depletion bonus", &LevelStatistics::SecondDepletionBonus},
    {"No-spill bonus", &LevelStatistics::NoSpillBonus},
    {"Clearance bonus", &LevelStatistics::ClearanceBonus},
    {"Storage attachments", &LevelStatistics::StorageAttachmentSpending},
    {"Unlocks", &LevelStatistics::UnlockSpending},
    {"Attachment upgrades by level", nullptr, &LevelStatistics::AttachmentUpgradeSpendingByLevel},
    {"Depots", &LevelStatistics::DepotSpending},
    {"Depot upgrades by level", nullptr, &LevelStatistics::DepotUpgradeSpendingByLevel},
    {"Depot joins", &LevelStatistics::DepotJoinSpending},
    {"Walkers", &LevelStatistics::WalkerSpending},
    {"Moving objects", &LevelStatistics::MovingObjectSpending},
    {"Reveal timers", &LevelStatistics::RevealTimerSpending},
    {"Links by level", nullptr, &LevelStatistics::LinkSpendingByLevel},
    {"Node options", &LevelStatistics::NodeOptionSpending},
    {"Wagons", &LevelStatistics::TimedObjectSpending},
    {"Tiers by level", nullptr, &LevelStatistics::TierSpendingByLevel},
    {"Revenue by market", nullptr, &LevelStatistics::RevenueByMarket},
    {"Quantity by market", nullptr, &LevelStatistics::QuantityByMarket},
    {"Offer income by market", nullptr, &LevelStatistics::OfferIncomeByMarket},
};

// A float in its default number text.
std::string NumberText(float value) {
  // The default stream format keeps six significant digits: 2.5 gives "2.5", 3000 gives "3000",
  // but 1234567 gives "1.23457e+06".
  std::ostringstream out;
  out << value;
  return out.str();
}

// Null both without a campaign and when the campaign keeps no record. The shared pointer keeps the
// record alive while Refresh reads it.
std::shared_ptr<LevelStatistics> CampaignStatistics() {
  const auto campaign = GameSession::Campaign();
  return campaign ? campaign->Statistics : nullptr;
}

}  // namespace

// A total takes one line, a list 1 + n, so an empty list still shows its caption and later lines
// move as lists grow.
std::vector<std::string> StatisticsOverlay::LinesOf(const LevelStatistics& statistics) {
  std::vector<std::string> lines;
  for (const StatisticsEntry& entry : kEntries) {
    if (entry.total != nullptr) {
      lines.push_back(std::string(entry.caption) + ": " +
                      NumberText((statistics.*entry.total).ToFloat()));
      continue;
    }
    lines.push_back(std::string(entry.caption) + ":");
    for (const FixedQ32 value : statistics.*entry.list)
      lines.push_back(NumberText(value.ToFloat()));
  }
  return lines;
}

void StatisticsOverlay::Start() {
  if (title) title->SetText(kTitle);
  if (button) {
    button->onClick.AddListener([this] {
      // Folding only switches the list object. Refresh does not look at it, so the texts stay
      // current while hidden.
      if (list) list->SetActive(!list->activeSelf());
    });
  }
  Refresh();
}

void StatisticsOverlay::Update() { Refresh(); }

void StatisticsOverlay::Refresh() {
  const std::shared_ptr<LevelStatistics> statistics = CampaignStatistics();
  // Raw fixed-point values are compared, so an unchanged frame formats no text. The lengths also
  // keep neighbouring lists apart: {x}, {} flattens to 1, x, 0 but {}, {x} to 0, 1, x.
  std::vector<int64_t> values;
  if (statistics) {
    for (const StatisticsEntry& entry : kEntries) {
      if (entry.total != nullptr) {
        values.push_back((*statistics.*entry.total).raw);
        continue;
      }
      // The length too, so that a list that grows by a zero still counts as a change.
      values.push_back(static_cast<int64_t>((*statistics.*entry.list).size()));
      for (const FixedQ32 value : *statistics.*entry.list) values.push_back(value.raw);
    }
  }
  // Without a record the new and the stored snapshot are both empty and equal from the start, so
  // `builds_ > 0` is what lets the first build happen.
  if (builds_ > 0 && hadStatistics_ == static_cast<bool>(statistics) && values == shownValues_) {
    return;
  }
  shownValues_ = std::move(values);
  hadStatistics_ = static_cast<bool>(statistics);
  // When the record goes away the lines become empty, and Rebuild then deactivates every row.
  lines_ = statistics ? LinesOf(*statistics) : std::vector<std::string>();
  Rebuild();
}

void StatisticsOverlay::Rebuild() {
  // Counted before the check for `list`, so a missing list does not cause a new attempt on each
  // update. The list should therefore be assigned before the first Refresh.
  ++builds_;
  if (!list) return;
  while (texts_.size() < lines_.size()) {
    const std::size_t i = texts_.size();
    const Ref<platform::engine::GameObject> go =
        popup_parts::Child(list, "Line" + std::to_string(i));
    const auto rt = go->transform().As<platform::engine::RectTransform>();
    // Anchored to the parent's top edge over its full width. Row i hangs i line heights down: at
    // 26 units, row 3 sits at -78. `lineHeight` is read only when a row is created.
    rt->SetAnchorMin({0.0f, 1.0f});
    rt->SetAnchorMax({1.0f, 1.0f});
    rt->SetPivot({0.0f, 1.0f});
    rt->SetSizeDelta({0.0f, lineHeight});
    rt->SetAnchoredPosition({0.0f, -lineHeight * static_cast<float>(i)});
    const Ref<platform::engine::Text> text = go->AddComponent<platform::engine::Text>();
    // Truncated to a whole size: 26 * 0.8 = 20.8 gives 20.
    text->SetFontSize(static_cast<int32_t>(lineHeight * 0.8f));
    text->raycastTarget = false;
    texts_.push_back(text);
  }
  // Runs over the pool, not the lines, so surplus rows are switched off: going from 40 lines to 35
  // hides rows 35 to 39 and keeps them for reuse.
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    if (!texts_[i]) continue;
    const bool used = i < lines_.size();
    texts_[i]->gameObject()->SetActive(used);
    if (used) texts_[i]->SetText(lines_[i]);
  }
}

Ref<StatisticsOverlay> BuildStatisticsOverlay(const Ref<platform::engine::GameObject>& parent) {
  const Ref<platform::engine::GameObject> root = popup_parts::Child(parent, "StatisticsOverlay");
  popup_parts::PlaceCentred(root, {-660.0f, 0.0f}, {560.0f, 900.0f});
  popup_parts::Panel(root)->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
  const Ref<StatisticsOverlay> overlay = root->AddComponent<StatisticsOverlay>();
  overlay->title = popup_parts::CentredText(root, "Title", {-60.0f, 420.0f}, {420.0f, 50.0f}, 32);
  const popup_parts::LabelledButton fold =
      popup_parts::MakeButton(root, "Fold", {220.0f, 420.0f}, {100.0f, 50.0f});
  fold.label->SetText(StatisticsOverlay::kButtonText);
  fold.label->SetFontSize(24);
  overlay->button = fold.button;
  // The list is a child of its own, so folding leaves the title, the button and the overlay
  // component on the root active. Its top edge, -30 + 410 = 380, lies below the title row, which
  // ends at 420 - 25 = 395.
  const Ref<platform::engine::GameObject> list = popup_parts::Child(root, "List");
  popup_parts::PlaceCentred(list, {0.0f, -30.0f}, {540.0f, 820.0f});
  overlay->list = list;
  return overlay;
}

}  // namespace frontend
