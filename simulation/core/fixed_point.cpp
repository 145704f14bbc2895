/*
 * Holds the text output of the fixed-point types, which goes through a double, and the storage of
 * the report callbacks, which start out empty.
 */
#include "simulation/core/fixed_point.h"

#include <charconv>
#include <ostream>

namespace simulation {

namespace {

std::string ShortestText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // std::to_chars writes no terminating NUL, so the end comes from result.ptr.
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FixedQ16::ToString() const { return ShortestText(ToDouble()); }
std::string FixedQ32::ToString() const { return ShortestText(ToDouble()); }

std::ostream& operator<<(std::ostream& out, FixedQ16 v) {
  return out << v.ToString() << " (raw " << v.raw << ")";
}
// A raw value can need more than a double's 53 bits, so different values may share one text; the
// raw number tells them apart.
std::ostream& operator<<(std::ostream& out, FixedQ32 v) {
  return out << v.ToString() << " (raw " << v.raw << ")";
}

FixedMathReports::Report FixedMathReports::ReportInvalidArgument;
FixedMathReports::Reports FixedMathReports::ReportInvalidArguments;
FixedMathReports::Report64 FixedMathReports::ReportInvalidArgument64;
FixedMathReports::Reports64 FixedMathReports::ReportInvalidArguments64;

}  // namespace simulation
