#pragma once

// What levelsim prints about a level: its results and statistics as plain "name: value" lines,
// and, for verify, the differences between two sets of results. Every number is formatted
// with integer arithmetic from its raw value, so two builds print the same text for the same
// level.

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/recorded_level.h"

namespace levelsim {

// A FixedQ32 rounded to two decimals (half away from zero): "-12.50".
std::string FormatMoney(simulation::FixedQ32 value);
// A FixedQ16 rounded to four decimals: "0.8125".
std::string FormatQ16(simulation::FixedQ16 value);

// The report of a simulation that keeps statistics, with `results` taken from it.
std::string FormatLevelReport(const simulation::LevelSimulation& simulation,
                              const simulation::RecordedLevelResults& results);

// One line per difference between the recorded and the replayed results (empty when equal):
// the profit, the statistics fields that differ, the digest.
std::vector<std::string> DescribeResultDifferences(
    const simulation::RecordedLevelResults& recorded,
    const simulation::RecordedLevelResults& replayed);

}  // namespace levelsim
