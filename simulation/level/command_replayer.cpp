#include "simulation/level/command_replayer.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/core/fixed_point.h"
#include "simulation/core/wrapping.h"
#include "simulation/model/command_type.h"
#include "simulation/model/model_exceptions.h"

namespace simulation {

namespace {

constexpr int32_t kDebugCommandFirst = static_cast<int32_t>(CommandType::AddMoney);
constexpr int32_t kDebugCommandLast = static_cast<int32_t>(CommandType::ToggleFullDepth);

// An argument of a recorded command; too few arguments are a range error, never a read outside.
int32_t Arg(const RecordedCommand& command, std::size_t index) {
  if (index >= command.Args.size()) {
    throw std::out_of_range("recorded command " + command.ToString() + " has no argument " +
                            std::to_string(index));
  }
  return command.Args[index];
}

FixedQ16 ArgQ16(const RecordedCommand& command, std::size_t index) {
  return FixedQ16::FromRaw(Arg(command, index));
}

template <typename List>
auto& Element(List& list, int32_t index, const RecordedCommand& command, const char* listName) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    throw std::out_of_range("recorded command " + command.ToString() + ": index " +
                            std::to_string(index) + " is outside " + listName + " (" +
                            std::to_string(list.size()) + " entries)");
  }
  return *list[static_cast<std::size_t>(index)];
}

void ThrowRefused(const RecordedCommand& command) {
  throw LevelModelException("replay: the level refused recorded command " + command.ToString());
}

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
    if (command.Tick < 0) {
      throw LevelModelException("command log: command " + std::to_string(i) + " (" +
                                command.ToString() + ") has a negative tick");
    }
    if (command.Tick < previous) {
      throw LevelModelException("command log: command " + std::to_string(i) + " (" +
                                command.ToString() + ") comes after a command of tick " +
                                std::to_string(previous));
    }
    previous = command.Tick;
  }
}

bool CommandReplayer::ContainsDebugCommands(const std::vector<RecordedCommand>& commands) {
  for (const RecordedCommand& command : commands) {
    if (command.Code >= kDebugCommandFirst && command.Code <= kDebugCommandLast) return true;
  }
  return false;
}

CommandReplayer CommandReplayer::Build(std::shared_ptr<CommandRecorder> recorder,
                                       std::shared_ptr<const LevelConfig> config,
                                       int32_t contractPrice, bool reducedMode) {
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

void CommandReplayer::RequireSimulation() const {
  if (simulation_ == nullptr) throw std::logic_error("CommandReplayer: no simulation");
  if (isHandedOver_) {
    throw std::logic_error("CommandReplayer: the level has been handed over to live play");
  }
}

void CommandReplayer::StepOnce() {
  RequireSimulation();
  ApplyCommandsForTick();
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
  RunUntil(recorder_->EndTick);
  // Live play appends to the same list: commands left behind would never be applied and would
  // put the log out of tick order.
  CheckApplied(std::numeric_limits<int32_t>::max(), "FinishAtTick");
  simulation_->SetIsRecording(true);
  simulation_->SetIsStrict(false);
  isHandedOver_ = true;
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
  if (tick_ != simulation_->LevelState().Tick) return;
  const auto& commands = recorder_->Commands;
  // Only the commands present now: a simulation that records into the list it replays must
  // not apply its own new records again.
  const std::size_t end = commands.size();
  while (true) {
    if (nextCommandIndex_ >= end || commands[nextCommandIndex_].Tick != tick_) {
      tick_ = WrapAdd32(tick_, 1);
      return;
    }
    // A copy: a command may append to the list it is read from (a recording replay).
    const RecordedCommand command = commands[nextCommandIndex_];
    ++nextCommandIndex_;
    if (!ApplyCommand(*simulation_, command)) ThrowRefused(command);
  }
}

bool CommandReplayer::ApplyCommand(LevelSimulation& s, const RecordedCommand& command) {
  auto& state = s.LevelState();
  switch (command.Code) {
    case static_cast<int32_t>(CommandType::EndContract):
      s.EndContractAtCurrentPeriod();
      return true;
    case static_cast<int32_t>(CommandType::BeginEnding):
      s.BeginEnding();
      return true;
    case static_cast<int32_t>(CommandType::TakeLoan):
      s.TakeLoan();
      return true;
    case static_cast<int32_t>(CommandType::BuyNextTier):
      return s.BuyNextTier();
    case static_cast<int32_t>(CommandType::ExtendTime):
      return s.ExtendLevelTime();
    case static_cast<int32_t>(CommandType::AcceptOffer0):
      s.AcceptMarketOffer(Element(state.Markets, 0, command, "Markets"));
      return true;
    case static_cast<int32_t>(CommandType::AcceptOffer1):
      s.AcceptMarketOffer(Element(state.Markets, 1, command, "Markets"));
      return true;
    case static_cast<int32_t>(CommandType::AddMoney):
      s.AddMoney(ArgQ16(command, 0));
      return true;
    case static_cast<int32_t>(CommandType::AddMarket0FirstContent):
      s.AddMarketFirstContent(0, ArgQ16(command, 0));
      return true;
    case static_cast<int32_t>(CommandType::AddMarket1FirstContent):
      s.AddMarketFirstContent(1, ArgQ16(command, 0));
      return true;
    case static_cast<int32_t>(CommandType::AddMarket0SecondContent):
      s.AddMarketSecondContent(0, ArgQ16(command, 0));
      return true;
    case static_cast<int32_t>(CommandType::AddMarket1SecondContent):
      s.AddMarketSecondContent(1, ArgQ16(command, 0));
      return true;
    case static_cast<int32_t>(CommandType::ToggleFullDepth):
      s.ToggleFullDepth();
      return true;
    default:
      throw CommandNotImplementedException("command " + CommandTypeName(command.Code) +
                                           " is not implemented (" + command.ToString() + ")");
  }
}

}  // namespace simulation
