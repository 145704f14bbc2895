/*
 * Fills a level's record, either empty for a new recording or with a finished command list. The
 * constructors move their by-value arguments in and check nothing; Add checks a command's shape
 * before keeping it.
 */
#include "simulation/model/command_recorder.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace simulation {

CommandRecorder::CommandRecorder(int32_t rulesVersion, LevelConfig config, LevelSetup setup,
                                 LevelDefinition definition)
    : Setup(std::move(setup)),
      Definition(std::move(definition)),
      Config(std::move(config)),
      RulesVersion(rulesVersion) {}

// Takes the commands as given, without ShapeFault, in the order the caller supplies.
CommandRecorder::CommandRecorder(int32_t rulesVersion, LevelConfig config, LevelSetup setup,
                                 LevelDefinition definition, std::vector<RecordedCommand> commands,
                                 int32_t endTick)
    : Setup(std::move(setup)),
      Definition(std::move(definition)),
      Config(std::move(config)),
      Commands(std::move(commands)),
      EndTick(endTick),
      RulesVersion(rulesVersion) {}

void CommandRecorder::Add(RecordedCommand command) {
  // Tested before the append, so a refused command leaves Commands unchanged. Tick order is not
  // tested here.
  if (const std::optional<std::string> fault = command.ShapeFault()) {
    throw std::invalid_argument("CommandRecorder::Add: " + command.ToString() + ": " + *fault);
  }
  Commands.push_back(std::move(command));
}

}  // namespace simulation
