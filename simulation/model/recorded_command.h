#pragma once

// One issued player command as the command log keeps it: the tick counter when it was issued,
// its code (a CommandType value), the addressed object's index in its level-state list (-1 for
// none) and its arguments (raw FixedQ16 values where an argument is a position or an amount).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulation/model/command_type.h"

namespace simulation {

struct RecordedCommand {
  int32_t Tick = 0;
  int32_t Code = 0;
  int32_t TargetId = 0;
  std::vector<int32_t> Args;

  RecordedCommand() = default;
  RecordedCommand(int32_t tick, int32_t code, int32_t targetId, std::vector<int32_t> args)
      : Tick(tick), Code(code), TargetId(targetId), Args(std::move(args)) {}
  RecordedCommand(int32_t tick, CommandType code, int32_t targetId, std::vector<int32_t> args)
      : RecordedCommand(tick, static_cast<int32_t>(code), targetId, std::move(args)) {}

  // For logs and test failures, e.g. "tick 5: BuildLink target 2 [1, 2]".
  std::string ToString() const;

  // Nothing when the code names a command of the manifest and the target and the argument
  // count fit its line (a target of -1 for commands without one, an index from 0 for the
  // others); otherwise what is wrong: "TakeLoan takes no target (-1), not 2".
  std::optional<std::string> ShapeFault() const;

  friend bool operator==(const RecordedCommand&, const RecordedCommand&) = default;
};

}  // namespace simulation
