#pragma once

// The number format of the current language (Localization::Culture): decimal and group
// separators and the currency symbol. Formatting never reads the process locale, so a number
// looks the same whatever locale the process runs under.
//
//   const NumberCulture& c = Localization::Culture();
//   c.FormatNumber(1234.5, 2);   // "1,234.50"
//   c.FormatFixed(0.125, 2);     // "0.12"  (an exact half rounds to the even digit)

#include <cstdint>
#include <string>

namespace frontend {

struct NumberCulture {
  std::string NumberDecimalSeparator = ".";
  std::string NumberGroupSeparator = ",";
  std::string CurrencyDecimalSeparator = ".";
  std::string CurrencyGroupSeparator = ",";
  std::string CurrencySymbol = "";

  // The value with exactly `decimals` decimals (0 to 15) and no grouping; non-finite values as
  // "NaN", "Infinity" and "-Infinity".
  std::string FormatFixed(double value, int32_t decimals) const;
  // The same with the group separator between every three digits of the whole part.
  std::string FormatNumber(double value, int32_t decimals) const;
};

}  // namespace frontend
