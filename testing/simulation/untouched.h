#pragma once

// What a refused command must leave as it was, for the tests that prove a refusal changes
// nothing: the level's digest, its statistics record as bytes and the recorder's list.

#include <cstdint>
#include <vector>

#include "simulation/core/binary_writer.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/level_statistics.h"
#include "simulation/model/recorded_command.h"

namespace simulation::testing_support {

// The stored record of a statistics object, for whole-record comparisons.
inline std::vector<uint8_t> StatisticsBytes(const LevelStatistics& statistics) {
  BinaryWriter writer;
  BinaryRecordIO::WriteLevelStatistics(writer, statistics);
  const auto bytes = writer.Bytes();
  return {bytes.begin(), bytes.end()};
}

struct Untouched {
  uint64_t digest = 0;
  std::vector<uint8_t> statistics;
  std::vector<RecordedCommand> recorded;
  bool operator==(const Untouched&) const = default;

  // The simulation must keep statistics and a recorder.
  static Untouched Of(const LevelSimulation& s) {
    return {LevelDigest(s), StatisticsBytes(*s.Statistics()), s.Recorder()->Commands};
  }
};

}  // namespace simulation::testing_support
