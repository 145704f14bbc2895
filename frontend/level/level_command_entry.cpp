/*
 * Turns a request from the front end into a recorded command and applies it through the replayer's
 * rule. Misuse (no level, a replaying level, a malformed command) throws, whereas a refusal under
 * the game's rules comes back as a result.
 */
#include "frontend/level/level_command_entry.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/level/command_replayer.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/recorded_command.h"

namespace frontend {

bool LevelCommandEntry::CanIssue() const {
  return simulation_ != nullptr && !simulation_->IsStrict();
}

simulation::CommandResult LevelCommandEntry::Issue(simulation::CommandType code, int32_t target,
                                                   std::vector<int32_t> args) {
  if (simulation_ == nullptr) throw std::logic_error("LevelCommandEntry: no level is running");
  if (simulation_->IsStrict()) {
    throw std::logic_error("LevelCommandEntry: the level replays its log; it takes no commands");
  }
  // Stamped with the current tick, which the market action check below depends on.
  const simulation::RecordedCommand command(simulation_->State().Tick, code, target,
                                            std::move(args));
  // The shape is checked first, so the steps below see only well-formed commands.
  if (const auto fault = command.ShapeFault()) {
    throw std::invalid_argument("LevelCommandEntry: " + *fault);
  }
  if (simulation::CommandReplayer::IsThirdMarketActionOfTick(*simulation_, command)) {
    return simulation::CommandResult::Refuse(simulation::CommandRefusal::MarketActionsFull);
  }
  return simulation::CommandReplayer::ApplyCommand(*simulation_, command);
}

}  // namespace frontend
