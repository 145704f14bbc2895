/*
 * Turns a level's state, statistics and results into "name: value" text, and lists where two sets
 * of results differ. Fixed-point amounts pass through FormatFixed, which works on the raw integer,
 * with FormatMoney and FormatQ16 choosing its bits and decimals. The report takes state and
 * amounts from the live simulation but profit, statistics bytes and digest from the results, so
 * both must belong to the same moment. The comparison tests the stored bytes first and decodes
 * them into fields only when they differ; overloads of Compare and Text then word each difference.
 */
#include "apps/levelsim/level_report.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/binary_reader.h"
#include "simulation/level/level_digest.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/level_statistics.h"

namespace levelsim {

namespace {

using simulation::FixedQ16;
using simulation::FixedQ32;
using simulation::LevelStatistics;

// value / 2^fractionBits rounded to `decimals` places, half away from zero, as text.
std::string FormatFixed(int64_t raw, int fractionBits, int decimals) {
  // scale becomes 10^decimals. The code below needs decimals and fractionBits of at least 1: the
  // rounding term shifts by fractionBits - 1, and the padding subtracts the digit count from
  // decimals. For raw -819200 with 16 bits and 4 decimals, whole is 12, fraction is 32768 and
  // scaled is 5000, which gives "-12.5000".
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const bool negative = raw < 0;
  // The magnitude as unsigned: also right for the most negative raw value.
  const uint64_t magnitude =
      negative ? 0u - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  const uint64_t mask = (uint64_t{1} << fractionBits) - 1;
  uint64_t whole = magnitude >> fractionBits;
  const uint64_t fraction = magnitude & mask;
  // fraction < 2^32 and scale <= 10^4, so the product fits in 64 bits.
  uint64_t scaled =
      (fraction * static_cast<uint64_t>(scale) + (uint64_t{1} << (fractionBits - 1))) >>
      fractionBits;
  // Rounding can carry into the whole part. Raw 65535 with 16 bits and 4 decimals scales to 10000,
  // which equals scale, so the text becomes "1.0000". Without the carry the fraction would have
  // five digits and the padding count below would wrap around.
  if (scaled == static_cast<uint64_t>(scale)) {
    ++whole;
    scaled = 0;
  }
  std::string digits = std::to_string(scaled);
  // Restores the leading zeros that to_string drops: scaled 5 with two decimals must read "05", or
  // 0.05 would print as 0.5.
  digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
  std::string text;
  // The sign is decided after rounding, so a tiny negative value such as raw -1 prints as "0.00"
  // and not "-0.00".
  if (negative && (whole != 0 || scaled != 0)) text += '-';
  text += std::to_string(whole);
  text += '.';
  text += digits;
  return text;
}

FixedQ32 Sum(const std::vector<FixedQ32>& values) {
  FixedQ32 total;
  for (const FixedQ32 v : values) total += v;
  return total;
}

// Reads past the end as a default value, so a series shorter than the market count or the day
// count still yields a line in the report.
FixedQ32 At(const std::vector<FixedQ32>& values, std::size_t i) {
  return i < values.size() ? values[i] : FixedQ32();
}

void Line(std::ostringstream& out, const std::string& name, const std::string& value) {
  out << name << ": " << value << '\n';
}

// --- differences between two statistics records ---

std::string Text(FixedQ32 v) { return FormatMoney(v) + " (raw " + std::to_string(v.raw) + ")"; }
// The raw value is shown because rounding can hide a difference: FixedQ16 raws 0 and 1 both print
// as 0.0000, and the line would otherwise show two equal numbers.
std::string Text(FixedQ16 v) { return FormatQ16(v) + " (raw " + std::to_string(v.raw) + ")"; }
std::string Text(int32_t v) { return std::to_string(v); }
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(const std::string& v) { return "\"" + v + "\""; }

// Works for any type with operator== and a Text overload. Overloads for built-in types must be
// declared above this template, because argument-dependent lookup does not find them later.
template <typename T>
void Compare(std::vector<std::string>& out, const std::string& name, const T& a, const T& b) {
  if (!(a == b)) out.push_back(name + ": recorded " + Text(a) + ", replayed " + Text(b));
}

// More specialised than the template above, so overload resolution picks it for vectors. Series of
// unequal length are reported by their lengths alone, without comparing entries.
template <typename T>
void Compare(std::vector<std::string>& out, const std::string& name, const std::vector<T>& a,
             const std::vector<T>& b) {
  if (a.size() != b.size()) {
    out.push_back(name + ": recorded " + std::to_string(a.size()) + " entries, replayed " +
                  std::to_string(b.size()));
    return;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) {
      // The element type selects the scalar overload, which adds the values; the index in the name
      // is zero-based, unlike the day numbers of the report.
      Compare(out, name + "[" + std::to_string(i) + "]", a[i], b[i]);
      return;  // the first difference of a series is enough
    }
  }
}

void CompareStatistics(std::vector<std::string>& out, const LevelStatistics& a,
                       const LevelStatistics& b) {
// The field list expands this once for each field it names, so a field added there is compared
// without a change here, provided its type has a Text overload. #field turns the member's name
// into text that joins the literal before it; type is not used.
#define LEVELSIM_COMPARE(type, field) Compare(out, "statistics " #field, a.field, b.field);
  LEVEL_STATISTICS_FIELDS(LEVELSIM_COMPARE)
#undef LEVELSIM_COMPARE
}

// A record that cannot be decoded surfaces as BinaryReadException, which DescribeResultDifferences
// turns into a line of its output.
LevelStatistics ReadStatistics(const std::vector<uint8_t>& bytes) {
  simulation::BinaryReader reader(bytes);
  return simulation::BinaryRecordIO::ReadLevelStatistics(reader);
}

// FNV-1a 64 of the record's bytes: a short name for "the same statistics" in the report.
uint64_t Fingerprint(const std::vector<uint8_t>& bytes) {
  // The offset basis of FNV-1a, which is also the result for an empty record. Each byte is xored
  // in before the multiplication, and the unsigned product wraps modulo 2^64 as the algorithm
  // requires.
  uint64_t h = 0xcbf29ce484222325u;
  for (const uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3u;
  }
  return h;
}

}  // namespace

// Rounds halves away from zero on both sides: 0.125 gives "0.13" and -0.125 gives "-0.13". The
// report uses it for quantities and stored contents too, not just money.
std::string FormatMoney(FixedQ32 value) { return FormatFixed(value.raw, 32, 2); }

std::string FormatQ16(FixedQ16 value) { return FormatFixed(value.raw, 16, 4); }

// The simulation must keep statistics, since the pointer to them is dereferenced without a test.
std::string FormatLevelReport(const simulation::LevelSimulation& s,
                              const simulation::RecordedLevelResults& results) {
  const simulation::LevelState& state = s.LevelState();
  // The results' view: TotalSpending as of now, computed on a copy.
  LevelStatistics st = *s.Statistics();
  st.ComputeTotalSpending();

  std::ostringstream out;
  Line(out, "state",
       std::string(state.IsFinished ? "finished" : "running") + " at tick " +
           std::to_string(state.Tick));
  Line(out, "calendar",
       "period " + std::to_string(s.CurrentPeriodNumber()) + " day " +
           std::to_string(s.CurrentPeriodDay()) + ", contract of " +
           std::to_string(state.StoredPeriod) + " of " +
           std::to_string(s.GetConfiguredPeriodCount()) + " periods, day index " +
           std::to_string(s.DayIndex()) + " (" + std::to_string(s.DayCount()) + " days)");
  Line(out, "profit", std::to_string(results.Profit));
  Line(out, "money", FormatMoney(state.Money));
  Line(out, "debt", FormatMoney(state.Debt));
  Line(out, "interest", FormatMoney(state.AccruedInterest));
  Line(out, "spending total", FormatMoney(st.TotalSpending));
  // The kinds with spending, one line each.
  const std::pair<const char*, FixedQ32> kinds[] = {
      {"attachments", st.StorageAttachmentSpending},
      {"attachment upgrades", Sum(st.AttachmentUpgradeSpendingByLevel)},
      {"unlocks", st.UnlockSpending},
      {"links", Sum(st.LinkSpendingByLevel)},
      {"node options", st.NodeOptionSpending},
      {"depots", st.DepotSpending},
      {"depot upgrades", Sum(st.DepotUpgradeSpendingByLevel)},
      {"depot joins", st.DepotJoinSpending},
      {"wagons", st.TimedObjectSpending},
      {"tiers", Sum(st.TierSpendingByLevel)},
      {"walkers", st.WalkerSpending},
      {"scanners", st.MovingObjectSpending},
      {"reveal timers", st.RevealTimerSpending},
  };
  bool anySpending = false;
  for (const auto& [kind, amount] : kinds) {
    // Compares the exact value and not the rounded text, so a kind whose spending is below half a
    // cent still gets its line, showing 0.00.
    if (amount == FixedQ32::Zero) continue;
    Line(out, std::string("spending on ") + kind, FormatMoney(amount));
    anySpending = true;
  }
  if (!anySpending) Line(out, "spending by kind", "none");
  Line(out, "revenue total",
       FormatMoney(Sum(st.RevenueByMarket)) + " from sales, " +
           FormatMoney(Sum(st.OfferIncomeByMarket)) + " from offers");
  for (std::size_t m = 0; m < static_cast<std::size_t>(LevelStatistics::kMarketCount); ++m) {
    Line(out, "market " + std::to_string(m),
         "revenue " + FormatMoney(At(st.RevenueByMarket, m)) + ", quantity " +
             FormatMoney(At(st.QuantityByMarket, m)) + ", offer " +
             FormatMoney(At(st.OfferIncomeByMarket, m)));
  }
  Line(out, "bonuses",
       "first depletion " + FormatMoney(st.FirstDepletionBonus) + ", second depletion " +
           FormatMoney(st.SecondDepletionBonus) + ", no spill " + FormatMoney(st.NoSpillBonus) +
           ", clearance " + FormatMoney(st.ClearanceBonus));
  // Each with the sign it has on the profit: the penalty is booked positive and subtracted,
  // the remainder and the fee (negative in every configuration) are added.
  Line(out, "charges",
       "spill penalty " + FormatMoney(-st.SpillPenalty) + ", contract remainder " +
           FormatMoney(st.PeriodCloseAmount) + ", shortening fee " +
           FormatMoney(st.PeriodCloseFee));

  // The day series: entries up to the last recorded day.
  const std::size_t days =
      st.LastRecordedPeriod >= 0
          ? std::min(static_cast<std::size_t>(st.LastRecordedPeriod) + 1, st.MoneyByPeriod.size())
          : 0;
  // Zero when no day was recorded or the money series is empty. This branch has to come first: the
  // other one reads entry 0 and computes days - 1, which would wrap around.
  if (days == 0) {
    Line(out, "days", "none recorded");
  } else {
    std::size_t lowest = 0;
    std::size_t highest = 0;
    // Strict comparisons keep the earliest day on a tie. Day starts of 500, 300, 300 and 700 give
    // index 1 as lowest and index 3 as highest, printed as day 2 and day 4.
    for (std::size_t d = 1; d < days; ++d) {
      if (st.MoneyByPeriod[d] < st.MoneyByPeriod[lowest]) lowest = d;
      if (st.MoneyByPeriod[d] > st.MoneyByPeriod[highest]) highest = d;
    }
    const std::size_t last = days - 1;
    Line(out, "days",
         std::to_string(days) + " recorded of " + std::to_string(st.MoneyByPeriod.size()) +
             " slots; money at day start: first " + FormatMoney(st.MoneyByPeriod[0]) + ", lowest " +
             FormatMoney(st.MoneyByPeriod[lowest]) + " (day " + std::to_string(lowest + 1) +
             "), highest " + FormatMoney(st.MoneyByPeriod[highest]) + " (day " +
             std::to_string(highest + 1) + "), last " + FormatMoney(st.MoneyByPeriod[last]));
    // days is bounded by the money series alone, so the other series go through At in case they
    // are shorter.
    Line(out, "day " + std::to_string(last + 1),
         "net worth " + FormatMoney(At(st.NetWorthByPeriod, last)) + ", revenue to date " +
             FormatMoney(At(st.RevenueByPeriod, last)) + ", spending to date " +
             FormatMoney(At(st.SpendingByPeriod, last)) + ", stored " +
             FormatMoney(At(st.StoredContentsByPeriod, last)));
  }
  // A stream of its own keeps the hex base and the zero fill out of the decimal numbers in the
  // report. The width applies to the next insertion alone, so it is set just before the hash; 16
  // digits cover all 64 bits.
  std::ostringstream fingerprint;
  fingerprint << std::hex;
  fingerprint.width(16);
  fingerprint.fill('0');
  fingerprint << Fingerprint(results.Statistics);
  Line(out, "statistics record",
       std::to_string(results.Statistics.size()) + " bytes, FNV-1a " + fingerprint.str());
  Line(out, "digest", simulation::LevelDigestText(results.Digest));
  return out.str();
}

// Profit, statistics and digest are tested independently, so a digest mismatch is reported even
// when the other two agree.
std::vector<std::string> DescribeResultDifferences(
    const simulation::RecordedLevelResults& recorded,
    const simulation::RecordedLevelResults& replayed) {
  std::vector<std::string> out;
  if (recorded.Profit != replayed.Profit) {
    out.push_back("profit: recorded " + std::to_string(recorded.Profit) + ", replayed " +
                  std::to_string(replayed.Profit));
  }
  if (recorded.Statistics != replayed.Statistics) {
    // Remembers the number of lines so far, to tell afterwards whether the field comparison added
    // one.
    const std::size_t before = out.size();
    try {
      CompareStatistics(out, ReadStatistics(recorded.Statistics),
                        ReadStatistics(replayed.Statistics));
    } catch (const simulation::BinaryReadException& e) {
      // Decoding happens while the arguments are evaluated, before any field is compared, so this
      // line does not follow a partial list of fields. It also raises the count, which keeps the
      // "same fields" line from being added.
      out.push_back(std::string("statistics record: unreadable: ") + e.what());
    }
    if (out.size() == before) {
      // The same fields in different bytes (a record that is not in its canonical form).
      out.push_back("statistics record: recorded " + std::to_string(recorded.Statistics.size()) +
                    " bytes, replayed " + std::to_string(replayed.Statistics.size()) +
                    " bytes, with the same fields");
    }
  }
  if (recorded.Digest != replayed.Digest) {
    out.push_back("digest: recorded " + simulation::LevelDigestText(recorded.Digest) +
                  ", replayed " + simulation::LevelDigestText(replayed.Digest));
  }
  return out;
}

}  // namespace levelsim
