#pragma once

// The amounts a level keeps (its money, debt and interest, and the totals of its statistics)
// never wrap. The FixedQ32 operators wrap, which is right for the rules' arithmetic but would
// turn a sum past the top of the range into a large negative amount; the sums of these
// amounts go through CheckedAmount, which throws AmountOverflowException instead, naming the
// amount and the values, so that the level stops with that error. LevelMoneyLimits says what
// a level may start with, so that a level played by its rules stays far inside the range.
//
//   state.Money = CheckedAmount::Add(state.Money, revenue, "the money");

#include <cstdint>
#include <string_view>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation {

struct CheckedAmount {
  // a + b, a - b and the sum of a list; throw AmountOverflowException when the result leaves
  // the FixedQ32 range. `what` names the amount in the message ("the money").
  static FixedQ32 Add(FixedQ32 a, FixedQ32 b, std::string_view what);
  static FixedQ32 Sub(FixedQ32 a, FixedQ32 b, std::string_view what);
  static FixedQ32 Sum(const std::vector<FixedQ32>& values, std::string_view what);
  // FixedQ32::Mul (the product floored to 32 fractional bits), which throws instead of wrapping.
  static FixedQ32 Mul(FixedQ32 a, FixedQ32 b, std::string_view what);
};

// What the set-up and the configuration may give a level, so that its money, debt and
// statistics stay in the FixedQ32 range, whose whole part runs from -2^31 to 2^31 - 1.
//
// A level's money is the start money, plus its loans (at most 100 x LoanAmount, the debt
// limit: below 3.3 million, as LoanAmount is a FixedQ16), plus what it earns: sales, the one
// offer (at most 32767) and refunds (which give back at most what was spent). Sales are the
// first-kind content the level sells times the selling price. The content is what its
// deposits hold (the set-ups give 6000 to 32000 units, and a deposit holds at most about 16100),
// and what growth adds to it; the price is the price wave's crest (about 1.2 in the sample
// levels) plus the premium, which grows by thousandths of a unit a second, some units over
// the longest level. A level therefore earns some hundred thousand at the most, and a million
// is far beyond any configuration played. Half of the range, 2^30 (above a billion), is kept
// for it: the start money, with every loan added, must lie within +-MaxStartAmount. The other
// side of the books (debt, interest, the spill penalty, spending) is bounded the same way.
// What still leaves the range (configured prices and rates far outside any played level,
// money added by the debug commands) stops the level with AmountOverflowException.
struct LevelMoneyLimits {
  static constexpr int64_t MaxStartAmount = int64_t{1} << 30;
};

}  // namespace simulation
