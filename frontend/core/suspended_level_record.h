#pragma once

// SuspendedLevelRecord: a level left in progress, kept by the save-file store for the level
// view: three values and the commands issued so far.

#include <cstdint>
#include <vector>

#include "simulation/model/recorded_command.h"

namespace frontend {

struct SuspendedLevelRecord {
  int32_t ValueA = 0;
  int32_t ValueB = 0;
  int32_t ValueC = 0;
  std::vector<simulation::RecordedCommand> Commands;

  friend bool operator==(const SuspendedLevelRecord&, const SuspendedLevelRecord&) = default;
};

}  // namespace frontend
