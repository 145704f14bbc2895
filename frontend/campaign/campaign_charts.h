#pragma once

// The rules of the campaign screen's smaller charts and panels, as pure functions: the funds
// panel's rate, confirmation and pending units, the standings bar chart's blocks, the spending
// ring's entries, slices and labels, and the participant panel's category percentages, money
// count and reveal turns. Their views lay out what these return.
//
//   std::vector<int32_t> blocks = charts::StandingsBlocks({1300.0f, 130.0f, -5.0f});  // 13, 1, 0
//   int32_t rate = charts::RatePercent(0.125f);                                       // 12
//
// Halves go to the even neighbour (nearbyint in the default rounding mode) everywhere.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace simulation {
class LevelStatistics;
}

namespace frontend::charts {

// ---- Funds panel ----
// Amounts above this need a second confirmation.
inline constexpr int32_t kConfirmationAmount = 2500;
// The table value as a percentage, halves to even.
int32_t RatePercent(float tableValue);
bool NeedsConfirmation(int32_t amount);
// trunc(rate × amount ÷ 100): the cost the confirmation names.
int32_t ConfirmationCost(float ratePercent, int32_t amount);

struct UnitsRequest {
  bool Increase = false;
  int32_t Units = 0;
};
// The units a player changes before committing them; the total never goes below 0.
class PendingUnits {
 public:
  explicit PendingUnits(int32_t playerUnits) : playerUnits_(playerUnits) {}
  void Increase();
  // Undone when the total would fall below 0.
  void Decrease();
  int32_t Pending() const { return pending_; }
  int32_t Total() const { return playerUnits_ + pending_; }
  // Pending below 1 asks for a decrease (of 0 units when nothing is pending).
  UnitsRequest Commit();

 private:
  int32_t playerUnits_ = 0;
  int32_t pending_ = 0;
};

// ---- Standings bar chart ----
inline constexpr int32_t kMostBlocks = 13;
inline constexpr float kBlockStep = 18.0f;
// Blocks per value scaled to the best (13); a positive value has at least one; with no positive
// value every column is empty.
std::vector<int32_t> StandingsBlocks(const std::vector<float>& values);
// The wait between two blocks of a column: the column fills in 1.5 s whatever its size.
float BlockDelay(int32_t blocks);

// ---- Spending chart ----
struct SpendingEntry {
  std::string LabelKey;
  float Percent = 0.0f;
  // 1-based colour pair of the chart's colours.
  int32_t ColourPair = 0;
};
inline constexpr const char* kSpendingTimedKey = "spending.timed";
inline constexpr const char* kSpendingTierPrefix = "spending.tier.";
inline constexpr const char* kSpendingRevealKey = "spending.reveal";
inline constexpr const char* kSpendingWalkerKey = "spending.walker";
inline constexpr const char* kSpendingMovingKey = "spending.moving";
inline constexpr const char* kSpendingDepotKey = "spending.depot";
inline constexpr const char* kSpendingDepotUpgradePrefix = "spending.depot_upgrade.";
inline constexpr const char* kSpendingDepotJoinKey = "spending.depot_join";
inline constexpr const char* kSpendingUnlockKey = "spending.unlock";
inline constexpr const char* kSpendingAttachmentUpgradePrefix = "spending.attachment_upgrade.";
inline constexpr const char* kSpendingAttachmentKey = "spending.attachment";
inline constexpr const char* kSpendingNodeOptionKey = "spending.node_option";
inline constexpr const char* kSpendingLinkPrefix = "spending.link.";
inline constexpr const char* kSpendingNewLinkKey = "spending.link_new";
inline constexpr const char* kSpendingEmptyKey = "spending.empty";
// The categories of the statistics that are not 0, in the chart's order; none for a total of 0.
std::vector<SpendingEntry> SpendingEntries(const simulation::LevelStatistics& statistics,
                                           float total);
// Fill amounts of the slices: data slices at even places, a gap of 2 units after each.
std::vector<float> SliceFills(const std::vector<SpendingEntry>& entries);
// A name label's size: wider than 400 wraps at 400; 2 added each way.
struct LabelSize {
  float Width = 0.0f;
  float Height = 0.0f;
  bool Wrapped = false;
};
LabelSize NameLabelSize(float preferredWidth, float preferredHeight);

// ---- Participant panel ----
// Revealed of total as a whole percentage (halves to even); 0 for an empty category.
int32_t CategoryPercent(float revealed, float total);
// The money display 's seconds after a count from `from` to `to` began: ((s / 1.5)^0.3), clamped.
float CountedMoney(float from, float to, float seconds);

// The order in which participant cards reveal their purchases: only the head's card reveals.
class RevealQueue {
 public:
  void Enqueue(std::string name) { names_.push_back(std::move(name)); }
  bool IsTurnOf(const std::string& name) const { return !names_.empty() && names_.front() == name; }
  void PopHead() {
    if (!names_.empty()) names_.pop_front();
  }
  bool Empty() const { return names_.empty(); }

 private:
  std::deque<std::string> names_;
};
enum class CardClick { Slide, SkipReveal, Nothing };
// A click on a card: slides it when idle; skips its waiting reveal when it is its turn.
CardClick OnCardClicked(bool slideRunning, bool revealPending, const RevealQueue& queue,
                        const std::string& name);

}  // namespace frontend::charts
