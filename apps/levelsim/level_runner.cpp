/*
 * Plays a level by alternating script commands and ticks on one simulation. Play creates a
 * recording simulation, issues the commands that are due through IssueCommand, then advances one
 * tick, until the level finishes or the tick limit is reached. IssueCommand turns the ways a
 * command can fail into one exception that carries the script line, while an overflow inside a
 * tick is reported with the tick number. The commands must be ordered by tick, because they are
 * consumed with a single forward index.
 */
#include "apps/levelsim/level_runner.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/level/command_replayer.h"
#include "simulation/level/command_result.h"
#include "simulation/model/command_type.h"
#include "simulation/model/model_exceptions.h"

namespace levelsim {

using simulation::LevelSimulation;
using simulation::RecordedCommand;

void IssueCommand(LevelSimulation& s, const RecordedCommand& command, int32_t line) {
  const std::string name = simulation::CommandTypeName(command.Code);
  if (!s.IsRecording() || s.Recorder() == nullptr) {
    throw std::logic_error("IssueCommand: the simulation does not record");
  }
  // Tested before ApplyCommand, so a market action beyond the tick's limit is refused without
  // being applied.
  if (simulation::CommandReplayer::IsThirdMarketActionOfTick(s, command)) {
    throw CommandRefusedException(line, name + " refused: " +
                                            std::string(simulation::CommandRefusalText(
                                                simulation::CommandRefusal::MarketActionsFull)));
  }
  // The lambda lets result be const and initialised in one step, although each handler leaves by
  // throwing.
  const simulation::CommandResult result = [&] {
    try {
      return simulation::CommandReplayer::ApplyCommand(s, command);
    } catch (const simulation::CommandNotImplementedException&) {
      throw CommandRefusedException(line, "command " + name + " cannot be issued by this build");
    } catch (const std::out_of_range& e) {
      // A target outside its list.
      throw CommandRefusedException(line, name + " refused: " + e.what());
    } catch (const simulation::AmountOverflowException& e) {
      // The line that would take the money (debug money, say) out of its range.
      throw CommandRefusedException(line, name + ": the level cannot go on: " + e.what());
    }
  }();
  if (!result) {
    throw CommandRefusedException(
        line, name + " refused: " +
                  simulation::CommandReplayer::DescribeRefusal(command, result.Refusal()));
  }
}

PlayResult Play(const PlayInput& input, const std::function<void(const LevelSimulation&)>& onTick) {
  PlayResult result;
  result.Simulation = LevelSimulation::Create(input.Config, input.Definition, input.Setup,
                                              /*isRecording=*/true, /*withStatistics=*/true,
                                              /*reducedMode=*/false);
  LevelSimulation& s = *result.Simulation;
  // Where the replayer sets it too: after the simulation is built.
  s.LevelState().ContractPrice = input.ContractPrice;

  const auto& commands = input.Commands;
  std::size_t next = 0;
  while (true) {
    const int32_t tick = s.LevelState().Tick;
    // The stop test precedes the commands, so with MaxTicks 10 a command for tick 10 stays
    // unissued and is counted below.
    if (s.LevelState().IsFinished || (input.MaxTicks && tick >= *input.MaxTicks)) break;
    // Takes every command that is due, including several for the same tick, in script order.
    while (next < commands.size() && commands[next].Command.Tick <= tick) {
      IssueCommand(s, commands[next].Command, commands[next].Line);
      ++next;
    }
    try {
      s.Tick();
    } catch (const simulation::AmountOverflowException& e) {
      // No line caused it: the tick names where the level stopped.
      throw simulation::AmountOverflowException("in tick " + std::to_string(tick + 1) + ": " +
                                                e.what());
    }
    if (onTick) onTick(s);
  }
  result.UnissuedCommands = commands.size() - next;
  if (next < commands.size()) result.FirstUnissuedLine = commands[next].Line;
  return result;
}

int32_t EstimatedEndTick(const LevelSimulation& s) {
  const auto& state = s.LevelState();
  const int32_t periods = static_cast<int32_t>(s.Config().PeriodDays.size());
  // Outside the configured periods there is no length to look up, so 0 stands for "no estimate".
  if (state.StoredPeriod < 1 || state.StoredPeriod > periods) return 0;
  const int64_t end =
      static_cast<int64_t>(s.GetPeriodsLength(state.StoredPeriod).raw) + state.TimeExtension.raw;
  const int64_t perTick = s.Config().SecondsPerTick.raw;
  if (perTick <= 0 || end <= 0) return 0;
  // The level ends on the first tick past the limit, hence the 1: 240 s at 1/16 s per tick gives
  // 3840 + 1 = 3841.
  const int64_t ticks = end / perTick + 1;
  return ticks > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ticks);
}

}  // namespace levelsim
