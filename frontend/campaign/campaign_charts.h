#pragma once

// The rules of the campaign screen's smaller charts and panels, as pure functions: the funds
// panel's rate and confirmation, the standings bar chart's blocks, and the
// participant panel's category percentages, money count and reveal turns. Their views lay out
// what these return. (The spending ring is a widget of its own: frontend/ui/widgets.)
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

namespace frontend::charts {

// ---- Funds panel ----
// Amounts above this need a second confirmation.
inline constexpr int32_t kConfirmationAmount = 2500;
// The table value as a percentage, halves to even.
int32_t RatePercent(float tableValue);
bool NeedsConfirmation(int32_t amount);
// trunc(rate × amount ÷ 100): the cost the confirmation names.
int32_t ConfirmationCost(float ratePercent, int32_t amount);

// ---- Standings bar chart ----
inline constexpr int32_t kMostBlocks = 13;
inline constexpr float kBlockStep = 18.0f;
// Blocks per value scaled to the best (13); a positive value has at least one; with no positive
// value every column is empty.
std::vector<int32_t> StandingsBlocks(const std::vector<float>& values);
// The wait between two blocks of a column: the column fills in 1.5 s whatever its size.
float BlockDelay(int32_t blocks);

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
