#include "frontend/core/number_culture.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace frontend {

namespace {

// "-1234.50" style text from the C locale's rules (to_chars reads no locale).
std::string PlainFixed(double value, int32_t decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  decimals = std::clamp(decimals, 0, 15);
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // A value that rounds to zero shows no sign.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string Localize(const std::string& plain, const std::string& decimal, const std::string& group,
                     bool grouped) {
  if (plain == "NaN" || plain == "Infinity" || plain == "-Infinity") return plain;
  const bool negative = plain.front() == '-';
  const std::size_t start = negative ? 1 : 0;
  const std::size_t point = plain.find('.');
  const std::size_t wholeEnd = point == std::string::npos ? plain.size() : point;
  std::string out = negative ? "-" : "";
  const std::size_t digits = wholeEnd - start;
  for (std::size_t i = 0; i < digits; ++i) {
    if (grouped && i > 0 && (digits - i) % 3 == 0) out += group;
    out += plain[start + i];
  }
  if (point != std::string::npos) {
    out += decimal;
    out.append(plain, point + 1, std::string::npos);
  }
  return out;
}

}  // namespace

std::string NumberCulture::FormatFixed(double value, int32_t decimals) const {
  return Localize(PlainFixed(value, decimals), NumberDecimalSeparator, NumberGroupSeparator, false);
}

std::string NumberCulture::FormatNumber(double value, int32_t decimals) const {
  return Localize(PlainFixed(value, decimals), NumberDecimalSeparator, NumberGroupSeparator, true);
}

}  // namespace frontend
