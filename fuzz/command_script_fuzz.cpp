// levelsim's command scripts over arbitrary bytes: commands or CommandScriptException naming a
// line of the script, never a crash. The commands come in line order with ticks that do not
// decrease, each of a shape the manifest allows, and the same commands written back as raw
// numbers read to the same commands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "apps/levelsim/command_script.h"

namespace {

std::string Written(const std::vector<levelsim::ScriptCommand>& commands) {
  std::string text;
  for (const auto& [line, command] : commands) {
    text += std::to_string(command.Tick) + ' ' + std::to_string(command.Code) + ' ' +
            std::to_string(command.TargetId);
    for (const int32_t arg : command.Args) text += ' ' + std::to_string(arg);
    text += '\n';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<levelsim::ScriptCommand> commands;
  try {
    commands = levelsim::ParseCommandScript(text);
  } catch (const levelsim::CommandScriptException& e) {
    if (e.Line() < 1 || e.Reason().empty()) __builtin_trap();
    return 0;
  }
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].Command.ShapeFault()) __builtin_trap();
    if (i > 0 && (commands[i].Line <= commands[i - 1].Line ||
                  commands[i].Command.Tick < commands[i - 1].Command.Tick)) {
      __builtin_trap();
    }
  }
  std::vector<levelsim::ScriptCommand> again;
  try {
    again = levelsim::ParseCommandScript(Written(commands));
  } catch (const levelsim::CommandScriptException&) {
    __builtin_trap();
  }
  if (again.size() != commands.size()) __builtin_trap();
  for (std::size_t i = 0; i < again.size(); ++i) {
    if (!(again[i].Command == commands[i].Command)) __builtin_trap();
  }
  return 0;
}
