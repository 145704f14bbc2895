#include "simulation/level/command_replayer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/core/fixed_point.h"
#include "simulation/core/wrapping.h"
#include "simulation/model/command_manifest.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/level_state.h"
#include "simulation/model/model_exceptions.h"

namespace simulation {

namespace {

// An unknown code names the recorded command.
[[noreturn]] void ThrowNotImplemented(const RecordedCommand& command) {
  throw CommandNotImplementedException("command " + CommandTypeName(command.Code) +
                                       " is not implemented by this build (" + command.ToString() +
                                       ")");
}

// A recorded command's inputs, decoded for its rule with range checks: too few arguments or a
// target outside its list are range errors, never a read outside. Kind is the kind of object
// the command's TargetId addresses (its line of the command manifest).
template <CommandTarget Kind>
class RecordedInputs {
 public:
  RecordedInputs(LevelSimulation& simulation, const RecordedCommand& command)
      : simulation_(simulation), command_(command) {}

  // Argument i as a raw FixedQ16 (a position coordinate or an amount).
  FixedQ16 Q16(std::size_t i) const { return FixedQ16::FromRaw(Arg(i)); }
  // Arguments i and i + 1 as a point.
  FixedVector2 Point(std::size_t i) const { return FixedVector2(Q16(i), Q16(i + 1)); }
  // Argument i as a whole FixedQ16 (a count or an index), floored.
  int32_t Whole(std::size_t i) const { return Q16(i).FloorToInt(); }
  simulation::Market& Market(int32_t index) const {
    return Element(simulation_.LevelState().Markets, index, "Markets");
  }
  // The depot whose index argument i holds as a whole FixedQ16.
  simulation::Depot& Depot(std::size_t i) const {
    return Element(simulation_.LevelState().Depots, Whole(i), "Depots");
  }
  // The object the TargetId addresses.
  auto& Target() const {
    auto& state = simulation_.LevelState();
    const int32_t id = command_.TargetId;
    static_assert(Kind != CommandTarget::None, "the command addresses no object");
    if constexpr (Kind == CommandTarget::StorageAttachment) {
      return Element(state.StorageAttachments, id, "StorageAttachments");
    } else if constexpr (Kind == CommandTarget::Depot) {
      return Element(state.Depots, id, "Depots");
    } else if constexpr (Kind == CommandTarget::Node) {
      return Element(state.Nodes, id, "Nodes");
    } else {
      return Element(state.Links, id, "Links");
    }
  }

 private:
  int32_t Arg(std::size_t index) const {
    if (index >= command_.Args.size()) {
      throw std::out_of_range("recorded command " + command_.ToString() + " has no argument " +
                              std::to_string(index));
    }
    return command_.Args[index];
  }

  template <typename List>
  auto& Element(List& list, int32_t index, const char* listName) const {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
      throw std::out_of_range("recorded command " + command_.ToString() + ": index " +
                              std::to_string(index) + " is outside " + listName + " (" +
                              std::to_string(list.size()) + " entries)");
    }
    return *list[static_cast<std::size_t>(index)];
  }

  LevelSimulation& simulation_;
  const RecordedCommand& command_;
};

}  // namespace

CommandReplayer::CommandReplayer(std::shared_ptr<CommandRecorder> recorder)
    : recorder_(std::move(recorder)) {
  if (recorder_ == nullptr) throw std::invalid_argument("CommandReplayer: recorder is null");
}

void CommandReplayer::ValidateLog(const std::vector<RecordedCommand>& commands, int32_t endTick) {
  if (endTick < 0) {
    throw LevelModelException("command log: the end tick " + std::to_string(endTick) +
                              " is negative");
  }
  int32_t previous = 0;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const RecordedCommand& command = commands[i];
    const std::string where =
        "command log: command " + std::to_string(i) + " (" + command.ToString() + ")";
    if (command.Tick < 0) throw LevelModelException(where + " has a negative tick");
    if (command.Tick < previous) {
      throw LevelModelException(where + " comes after a command of tick " +
                                std::to_string(previous));
    }
    previous = command.Tick;
    const CommandInfo* info = FindCommand(command.Code);
    if (info == nullptr || !info->IsBuilt) ThrowNotImplemented(command);
    if (const std::optional<std::string> fault = command.ShapeFault()) {
      throw LevelModelException(where + ": " + *fault);
    }
    // A market-action record repeats one of the four actions, once or more; its rule refuses
    // anything else, and the log is refused before the replay for it.
    if (command.Code == static_cast<int32_t>(CommandType::MarketActions)) {
      const CommandRefusal refusal =
          LevelSimulation::CheckMarketActions(FixedQ16::FromRaw(command.Args[0]).FloorToInt(),
                                              FixedQ16::FromRaw(command.Args[1]).FloorToInt());
      if (refusal != CommandRefusal::None) {
        throw LevelModelException(where + ": " + DescribeRefusal(command, refusal));
      }
    }
  }
}

bool CommandReplayer::ContainsDebugCommands(std::span<const RecordedCommand> commands) {
  for (const RecordedCommand& command : commands) {
    const CommandInfo* info = FindCommand(command.Code);
    if (info != nullptr && info->IsDebug) return true;
  }
  return false;
}

CommandReplayer CommandReplayer::Build(std::shared_ptr<CommandRecorder> recorder,
                                       std::shared_ptr<const LevelConfig> config,
                                       int32_t contractPrice, bool reducedMode) {
  if (contractPrice < LevelState::MinContractPrice ||
      contractPrice > LevelState::MaxContractPrice) {
    throw std::invalid_argument("CommandReplayer: the contract price " +
                                std::to_string(contractPrice) + " is outside " +
                                std::to_string(LevelState::MinContractPrice) + ".." +
                                std::to_string(LevelState::MaxContractPrice));
  }
  ValidateLog(recorder->Commands, recorder->EndTick);
  std::shared_ptr<LevelSimulation> simulation =
      LevelSimulation::Create(std::move(config), recorder->Definition, recorder->Setup,
                              /*isRecording=*/false, /*withStatistics=*/true, reducedMode);
  simulation->LevelState().ContractPrice = contractPrice;
  simulation->SetIsStrict(true);
  CommandReplayer replayer(recorder);
  simulation->SetRecorder(recorder);
  if (recorder->RulesVersion != CommandRecorder::NoRulesVersion) {
    simulation->SetRulesVersion(recorder->RulesVersion);
  }
  replayer.simulation_ = std::move(simulation);
  return replayer;
}

CommandReplayer CommandReplayer::FromReplayData(std::shared_ptr<CommandRecorder> recorder,
                                                int32_t contractPrice) {
  if (recorder == nullptr) throw std::invalid_argument("FromReplayData: recorder is null");
  auto config = std::make_shared<const LevelConfig>(recorder->Config);
  return Build(std::move(recorder), std::move(config), contractPrice, /*reducedMode=*/false);
}

CommandReplayer CommandReplayer::Create(int32_t rulesVersion,
                                        std::shared_ptr<const LevelConfig> config,
                                        const LevelDefinition& definition, const LevelSetup& setup,
                                        std::vector<RecordedCommand> commands,
                                        int32_t contractPrice, bool reducedMode) {
  if (config == nullptr) throw std::invalid_argument("CommandReplayer::Create: config is null");
  auto recorder = std::make_shared<CommandRecorder>(rulesVersion, *config, setup, definition,
                                                    std::move(commands), /*endTick=*/0);
  return Build(std::move(recorder), std::move(config), contractPrice, reducedMode);
}

std::size_t CommandReplayer::PendingCommandCount() const {
  const std::size_t count = recorder_->Commands.size();
  return nextCommandIndex_ < count ? count - nextCommandIndex_ : 0;
}

void CommandReplayer::ThrowCannotStep() const {
  if (simulation_ == nullptr) throw std::logic_error("CommandReplayer: no simulation");
  throw std::logic_error("CommandReplayer: the level has been handed over to live play");
}

void CommandReplayer::StepOnce() {
  RequireSimulation();
  ApplyDueCommands();
  simulation_->Tick();
}

void CommandReplayer::RunUntil(int32_t tick) {
  RequireSimulation();
  while (!simulation_->LevelState().IsFinished && tick_ <= tick) StepOnce();
  CheckApplied(tick, "RunUntil");
}

void CommandReplayer::RunToEnd() {
  RequireSimulation();
  while (!simulation_->LevelState().IsFinished) StepOnce();
  CheckApplied(std::numeric_limits<int32_t>::max(), "RunToEnd");
}

void CommandReplayer::FinishAtTick() {
  RequireSimulation();
  const int32_t end = recorder_->EndTick;
  // The ticks the recording ran (the end tick is not negative: the factories check it), then
  // the commands given after the last of them, as the level stood when it was left.
  RunUntil(end - 1);
  if (tick_ == end) ApplyDueCommands();
  // Live play appends to the same list: commands left behind would never be applied and would
  // put the log out of tick order.
  CheckApplied(std::numeric_limits<int32_t>::max(), "FinishAtTick");
  TakeBackQueuedMarketActions();
  simulation_->SetIsRecording(true);
  simulation_->SetIsStrict(false);
  // Live commands carry the level's tick: the record must reach it, or one given before the next
  // tick would lie past its end and the saved level could not be resumed.
  recorder_->EndTick = std::max(recorder_->EndTick, simulation_->LevelState().Tick);
  isHandedOver_ = true;
}

void CommandReplayer::TakeBackQueuedMarketActions() {
  const auto& queued = simulation_->QueuedMarketActions();
  if (queued.empty()) return;
  // A level saved between two ticks keeps its queued market actions as the log's last records,
  // stamped with that tick; replayed, they are queued again, and the next live tick records the
  // queue. They leave the log, or they would be recorded twice.
  auto& commands = recorder_->Commands;
  const int32_t tick = simulation_->LevelState().Tick;
  bool matches = commands.size() >= queued.size();
  for (std::size_t i = 0; matches && i < queued.size(); ++i) {
    const RecordedCommand expected(
        tick, static_cast<int32_t>(CommandType::MarketActions), -1,
        {FixedQ16::FromInt(queued[i].Code).raw, FixedQ16::FromInt(queued[i].Count).raw});
    matches = commands[commands.size() - queued.size() + i] == expected;
  }
  if (!matches) {
    throw LevelModelException(
        "FinishAtTick: the market actions of tick " + std::to_string(tick) +
        " are not the log's last records; played on, the level would record them twice");
  }
  commands.resize(commands.size() - queued.size());
}

void CommandReplayer::CheckApplied(int32_t lastTick, const char* run) const {
  const auto& commands = recorder_->Commands;
  if (nextCommandIndex_ >= commands.size()) return;
  const RecordedCommand& first = commands[nextCommandIndex_];
  if (first.Tick > lastTick) return;
  std::size_t count = 0;
  for (std::size_t i = nextCommandIndex_; i < commands.size() && commands[i].Tick <= lastTick;
       ++i) {
    ++count;
  }
  const auto& state = simulation_->LevelState();
  std::string reason;
  if (state.IsFinished) {
    reason = "the level finished at tick " + std::to_string(state.Tick);
  } else if (state.Tick != tick_) {
    reason = "the replayer is at tick " + std::to_string(tick_) + " but the level at tick " +
             std::to_string(state.Tick);
  } else if (first.Tick > recorder_->EndTick) {
    reason = "they lie beyond the recorded end tick " + std::to_string(recorder_->EndTick);
  } else {
    reason = "the log is out of tick order";
  }
  throw LevelModelException(std::string(run) + ": " + std::to_string(count) +
                            " recorded command(s) from tick " + std::to_string(first.Tick) +
                            " on were not applied: " + reason + " (first: " + first.ToString() +
                            ")");
}

void CommandReplayer::ApplyCommandsForTick() {
  RequireSimulation();
  ApplyDueCommands();
}

void CommandReplayer::ApplyDueCommands() {
  if (tick_ != simulation_->LevelState().Tick) return;
  const auto& commands = recorder_->Commands;
  // Only the commands present now: a simulation that records into the list it replays must
  // not apply its own new records again.
  const std::size_t end = commands.size();
  if (nextCommandIndex_ < end && commands[nextCommandIndex_].Tick == tick_) {
    ApplyCommandsFrom(end);
  }
  tick_ = WrapAdd32(tick_, 1);
}

void CommandReplayer::ApplyCommandsFrom(std::size_t end) {
  const auto& commands = recorder_->Commands;
  while (nextCommandIndex_ < end && commands[nextCommandIndex_].Tick == tick_) {
    // A copy: a command may append to the list it is read from (a recording replay).
    const RecordedCommand command = commands[nextCommandIndex_];
    ++nextCommandIndex_;
    const CommandResult result = IsThirdMarketActionOfTick(*simulation_, command)
                                     ? CommandResult::Refuse(CommandRefusal::MarketActionsFull)
                                     : ApplyCommand(*simulation_, command);
    if (!result) {
      throw LevelModelException("replay: the level refused recorded command " + command.ToString() +
                                ": " + DescribeRefusal(command, result.Refusal()));
    }
  }
}

std::string CommandReplayer::DescribeRefusal(const RecordedCommand& command,
                                             CommandRefusal refusal) {
  const std::string text(CommandRefusalText(refusal));
  if (command.Code != static_cast<int32_t>(CommandType::MarketActions) || command.Args.size() < 2) {
    return text;
  }
  // The rule floors both values; the message names what it went by.
  const int32_t code = FixedQ16::FromRaw(command.Args[0]).FloorToInt();
  const int32_t count = FixedQ16::FromRaw(command.Args[1]).FloorToInt();
  switch (refusal) {
    case CommandRefusal::UnknownMarketAction:
      return "the market action's code is " + std::to_string(code) +
             "; it must be one of 151 to 154";
    case CommandRefusal::NoMarketActionCount:
      return "the count is " + std::to_string(count) + "; it must be 1 or more";
    case CommandRefusal::None:
      return text;
    default:
      return CommandTypeName(code) + " x " + std::to_string(count) + ": " + text;
  }
}

bool CommandReplayer::IsThirdMarketActionOfTick(const LevelSimulation& simulation,
                                                const RecordedCommand& command) {
  const int32_t offset = command.Code - static_cast<int32_t>(CommandType::SendToMarket0);
  if (offset < 0 || offset > 3) return false;
  const auto& markets = simulation.LevelState().Markets;
  const std::size_t index = offset < 2 ? 0 : 1;
  // A market the level lacks is the rule's range error.
  if (index >= markets.size()) return false;
  return !simulation.CanQueueMarketAction(
      *markets[index],
      offset % 2 == 0 ? LevelSimulation::MarketSendMode : LevelSimulation::MarketCallBackMode);
}

CommandResult CommandReplayer::ApplyCommand(LevelSimulation& simulation,
                                            const RecordedCommand& command) {
  // One case per line of the command manifest: the rule, called with the recorded inputs.
  switch (command.Code) {
#define LEVEL_COMMAND_APPLY_RULE(call) return simulation.call;
#define LEVEL_COMMAND_APPLY_NOT_BUILT break;
#define LEVEL_COMMAND_CASE(code, member, target, args, use, rule)                         \
  case code: {                                                                            \
    [[maybe_unused]] const RecordedInputs<CommandTarget::target> in(simulation, command); \
    LEVEL_COMMAND_APPLY_##rule                                                            \
  }
    LEVEL_COMMANDS(LEVEL_COMMAND_CASE)
#undef LEVEL_COMMAND_CASE
#undef LEVEL_COMMAND_APPLY_NOT_BUILT
#undef LEVEL_COMMAND_APPLY_RULE
    default:
      break;
  }
  ThrowNotImplemented(command);
}

}  // namespace simulation
