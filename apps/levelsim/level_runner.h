#pragma once

// Live play of a level from a command script: the simulation is generated from the
// configuration, definition and set-up, records every accepted command, keeps statistics, and
// runs tick by tick with the script's commands issued between the ticks, exactly as the front
// end would issue them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/levelsim/command_script.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/recorded_command.h"

namespace levelsim {

// A script command the level refused.
class CommandRefusedException : public ScriptLineException {
 public:
  using ScriptLineException::ScriptLineException;
};

struct PlayInput {
  std::shared_ptr<const simulation::LevelConfig> Config;
  simulation::LevelDefinition Definition;
  simulation::LevelSetup Setup;
  int32_t ContractPrice = 0;
  std::vector<ScriptCommand> Commands;
  // Stop after this many ticks (or when the level finishes, whichever comes first).
  std::optional<int32_t> MaxTicks;
};

struct PlayResult {
  std::unique_ptr<simulation::LevelSimulation> Simulation;
  // Script commands never issued because the run stopped first, and the line of the first.
  std::size_t UnissuedCommands = 0;
  int32_t FirstUnissuedLine = 0;
};

// Runs the level: before each tick the script's commands of that tick counter are issued in
// line order; the run stops when the level finishes or after MaxTicks ticks. onTick, when set,
// is called with the simulation after every tick. Throws CommandRefusedException for the
// first command the level refuses or that would take an amount out of its range, naming its
// line; AmountOverflowException naming the tick when a tick would; and lets the simulation's
// own errors through (a configuration it refuses, for example).
PlayResult Play(const PlayInput& input,
                const std::function<void(const simulation::LevelSimulation&)>& onTick = nullptr);

// Issues one command through its rule, as the front end would (lenient mode). Throws
// CommandRefusedException naming `line` when the level refuses it, with the reason its result
// gives, when its target lies outside its list, and when it would take the money, debt or
// statistics out of their range.
void IssueCommand(simulation::LevelSimulation& simulation,
                  const simulation::RecordedCommand& command, int32_t line);

// About how many ticks the level runs when nothing shortens or extends it: the end of the
// contracted periods plus the extension so far, in ticks. For progress display only.
int32_t EstimatedEndTick(const simulation::LevelSimulation& simulation);

}  // namespace levelsim
