#pragma once

// LevelCommandEntry: the one way from the front end's buttons, tools and panels to a level
// command. A command is named by its code in the command manifest with its target and arguments,
// exactly as the recorder stores it, and applied through the same rule the replayer uses; the
// rule's CommandResult comes back (accepted with its cost, or refused with the reason), and a
// recording level records it. Commands are the player's: while the level replays a log (strict)
// or without a level CanIssue() is false and Issue throws std::logic_error.
//
//   const auto result = level->Commands().Issue(simulation::CommandType::ExtendLevelTime);
//   if (!result) ShowRefusal(result.RefusalText());

#include <cstdint>
#include <vector>

#include "simulation/level/command_result.h"
#include "simulation/model/command_type.h"

namespace simulation {
class LevelSimulation;
}

namespace frontend {

class LevelCommandEntry {
 public:
  // The target of commands that take none.
  static constexpr int32_t kNoTarget = -1;

  LevelCommandEntry() = default;
  explicit LevelCommandEntry(simulation::LevelSimulation* simulation) : simulation_(simulation) {}

  bool CanIssue() const;
  // Applies the command at the level's current tick. A shape its manifest line does not take
  // (target or argument count) throws std::invalid_argument naming the fault; a third distinct
  // market action of one tick is refused as MarketActionsFull.
  simulation::CommandResult Issue(simulation::CommandType code, int32_t target = kNoTarget,
                                  std::vector<int32_t> args = {});

 private:
  simulation::LevelSimulation* simulation_ = nullptr;
};

}  // namespace frontend
