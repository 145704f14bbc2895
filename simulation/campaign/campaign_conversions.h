#pragma once

// The campaign's float-to-int conversions. A plain C++ conversion of a value outside the int
// range is undefined; the campaign's float money (loan repayments, computed incomes, bids, deal
// prices) saturates at the int range instead, and NaN gives 0.

#include <cmath>
#include <cstdint>
#include <limits>

namespace simulation::campaign_conversions {

// Truncated toward zero.
inline int32_t TruncateToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

inline int32_t TruncateToInt(float x) { return TruncateToInt(static_cast<double>(x)); }

// An int64 value limited to the int range.
inline int32_t SaturateToInt(int64_t x) {
  if (x > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (x < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

}  // namespace simulation::campaign_conversions
