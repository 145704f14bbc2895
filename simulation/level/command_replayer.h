#pragma once

// CommandReplayer: rebuilds a level from its command log and feeds the recorded commands back
// into it, tick by tick, through the same command methods live play uses. The front end uses it
// to show a recorded level, to run one to its end, and to restore a level in progress (replay
// up to the recorded end, then continue live with FinishAtTick).
//
// The replay runs in strict mode: a command the level refuses throws, and so does a log that
// cannot be replayed faithfully. Both factories check the log first (ticks not negative and in
// order, an end tick not negative, every command one this build implements, with the target
// and the argument count of its line of the command manifest), and a run that ends with
// commands left that it should have applied throws instead of reporting a replay that skipped
// them as good. A log that would take the money, debt or statistics out of their range (debug
// money, say) stops with AmountOverflowException.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/level/command_result.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/command_recorder.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/recorded_command.h"

namespace simulation {

// A recorded command whose code this build cannot replay; the message names the code.
class CommandNotImplementedException : public std::logic_error {
 public:
  explicit CommandNotImplementedException(const std::string& message) : std::logic_error(message) {}
};

class CommandReplayer {
 public:
  // Tick 0, nothing applied, no simulation yet. A null recorder throws std::invalid_argument.
  explicit CommandReplayer(std::shared_ptr<CommandRecorder> recorder);

  // Replays stored data: a simulation generated from the recorder's configuration, definition
  // and set-up, with statistics, in strict mode, the recorder installed as its recorder, and
  // the recorder's rules version unless that is -1. Throws LevelModelException for a log that
  // cannot be replayed (see ValidateLog), and std::invalid_argument for a null recorder or a
  // contract price outside LevelState::MinContractPrice..MaxContractPrice.
  static CommandReplayer FromReplayData(std::shared_ptr<CommandRecorder> recorder,
                                        int32_t contractPrice);

  // Replays a command list that has no recorder yet: a recorder is built from the arguments
  // (end tick 0). Throws as FromReplayData, and std::invalid_argument for a null configuration.
  static CommandReplayer Create(int32_t rulesVersion, std::shared_ptr<const LevelConfig> config,
                                const LevelDefinition& definition, const LevelSetup& setup,
                                std::vector<RecordedCommand> commands, int32_t contractPrice,
                                bool reducedMode);

  // Throws LevelModelException naming the first command whose tick is negative or smaller than
  // the one before it, or whose target or argument count its command does not take, or naming
  // the end tick when that is negative; CommandNotImplementedException naming the first
  // command whose code this build cannot apply. A log out of tick order would otherwise stop
  // applying commands at its first step back, and the others would fail only when reached.
  static void ValidateLog(const std::vector<RecordedCommand>& commands, int32_t endTick);

  // Whether a log recorded under this rules version replays under rules this build has:
  // CommandRecorder::NoRulesVersion (it replays under the simulation's own) or 1 to
  // LevelSimulation::CurrentRulesVersion. A log of another (a later build's) would play on
  // differently from how it was played.
  static bool IsKnownRulesVersion(int32_t version) {
    return version == CommandRecorder::NoRulesVersion ||
           (version >= 1 && version <= LevelSimulation::CurrentRulesVersion);
  }

  // Whether the list holds any of the debug commands (900 to 905: money, market contents and
  // the full-depth override). They come from a debug menu; a tool that verifies uploaded logs
  // refuses them unless asked explicitly.
  static bool ContainsDebugCommands(std::span<const RecordedCommand> commands);

  // Applies one command through its rule, the method its line of the command manifest names,
  // with the recorded target and arguments: for replays and for tools that issue commands
  // live. Returns the rule's result. Throws what the rule throws (in strict mode, the
  // refusals its rules mark so), std::out_of_range for missing arguments or a target outside
  // its list, and CommandNotImplementedException for a code this build cannot apply.
  static CommandResult ApplyCommand(LevelSimulation& simulation, const RecordedCommand& command);
  // Why the level refused the command, as replay errors and tools show it: the reason's text,
  // and for a market-action record (156) the values it gave: "the count is 0; it must be 1 or
  // more", or the action and its count before the action's own reason.
  static std::string DescribeRefusal(const RecordedCommand& command, CommandRefusal refusal);
  // Whether the command is a market action (151 to 154) that would be the third distinct one
  // of its tick. Its rule throws a general error for it in every mode (the log keeps two codes
  // a tick); a replay refuses it as a refused command, and a tool that issues commands live
  // asks first to report it as one.
  static bool IsThirdMarketActionOfTick(const LevelSimulation& simulation,
                                        const RecordedCommand& command);

  // Applies the commands of the current tick, then runs one simulation tick.
  void StepOnce();
  // Steps while the level is not finished and Tick <= tick: applies the commands of the ticks
  // up to and including `tick`. Throws LevelModelException when it ends with commands of those
  // ticks left (the level finished, or the simulation's tick counter and Tick disagree).
  void RunUntil(int32_t tick);
  // Steps until the level is finished. Throws LevelModelException when commands are left.
  void RunToEnd();
  // Runs the level to where its recording was left: RunUntil(EndTick - 1), so that the tick
  // counter stands at EndTick, then the commands of EndTick (given after the last tick), as
  // RecordedLevel::Replay does. Then hands over to live play: recording on, strict mode off, new
  // commands appended to the replayed recorder. The market actions queued by the last of those
  // commands are the queue's again, not the log's (the next tick records them). Throws
  // LevelModelException, before the hand-over, when commands are left that the replay did not
  // apply, or when the queued actions are not the log's last records. After the hand-over the
  // replayer is no longer stepped: StepOnce, the runs and ApplyCommandsForTick throw
  // std::logic_error.
  void FinishAtTick();
  // The dispatcher: applies the commands recorded for Tick, in list order, and advances Tick;
  // does nothing when Tick and the simulation's tick counter disagree. A refused command throws
  // LevelModelException naming it and the reason (or the rule's own exception in strict mode;
  // a third distinct market action in one tick, for which the queue throws a general error,
  // is a LevelModelException too), an unknown code CommandNotImplementedException, missing
  // arguments or a target outside its list std::out_of_range.
  void ApplyCommandsForTick();

  const std::shared_ptr<LevelSimulation>& Simulation() const { return simulation_; }
  void SetSimulation(std::shared_ptr<LevelSimulation> simulation) {
    simulation_ = std::move(simulation);
  }
  // The tick whose commands are applied next.
  int32_t Tick() const { return tick_; }
  void SetTick(int32_t value) { tick_ = value; }
  const std::shared_ptr<CommandRecorder>& Recorder() const { return recorder_; }
  int32_t EndTick() const { return recorder_->EndTick; }
  void SetEndTick(int32_t value) { recorder_->EndTick = value; }
  int32_t RulesVersion() const { return recorder_->RulesVersion; }
  void SetRulesVersion(int32_t value) { recorder_->RulesVersion = value; }
  // The position in the recorder's commands of the first command not yet applied.
  std::size_t NextCommandIndex() const { return nextCommandIndex_; }
  // Commands not yet applied.
  std::size_t PendingCommandCount() const;

 private:
  static CommandReplayer Build(std::shared_ptr<CommandRecorder> recorder,
                               std::shared_ptr<const LevelConfig> config, int32_t contractPrice,
                               bool reducedMode);
  // Throws when commands up to and including `lastTick` are still pending.
  void CheckApplied(int32_t lastTick, const char* run) const;
  // Throws std::logic_error without a simulation or after the hand-over; the check is inline
  // (it runs at every step), the message out of line.
  void RequireSimulation() const {
    if (simulation_ == nullptr || isHandedOver_) ThrowCannotStep();
  }
  [[noreturn]] void ThrowCannotStep() const;
  // ApplyCommandsForTick after RequireSimulation: most ticks have no command, so the applying
  // itself is out of line.
  void ApplyDueCommands();
  void ApplyCommandsFrom(std::size_t end);
  // At the hand-over: the log's trailing market-action records that the queue holds again.
  void TakeBackQueuedMarketActions();

  std::shared_ptr<LevelSimulation> simulation_;
  int32_t tick_ = 0;
  std::shared_ptr<CommandRecorder> recorder_;
  std::size_t nextCommandIndex_ = 0;
  // Set by FinishAtTick: the simulation is live and records into the same list, so stepping
  // the replay again would apply the new live commands a second time.
  bool isHandedOver_ = false;
};

}  // namespace simulation
