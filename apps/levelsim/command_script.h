#pragma once

// The command scripts of `levelsim play`: one command per line,
//
//     tick code target [args...]
//
// - tick: the tick counter at which the command is issued (0 = before the first tick); the
//   ticks of the lines must not decrease;
// - code: a command code by number (2) or by its CommandType name (TakeLoan);
// - target: the index of the addressed object in its list, -1 for commands without one;
// - args: signed 32-bit integers, taken as raw values (65536 is 1.0 as a FixedQ16), or
//   decimals with the suffix q for a FixedQ16 value (12.5q is raw 819200), truncated toward
//   zero like the configuration's numbers.
// Blank lines are ignored, and so is everything from a # to the end of its line.
//
// A script is plain text: a control character other than a tab (a NUL byte, say) is refused
// naming its column. The parser checks the syntax and, from the command manifest
// (simulation/model/command_manifest.h), what each command takes (target and argument count)
// and that this build can issue it; whether the level accepts a command is known only when it
// runs.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/model/recorded_command.h"

namespace levelsim {

// A fault of one script line; the message starts with "line N: ".
class ScriptLineException : public std::runtime_error {
 public:
  ScriptLineException(int32_t line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason),
        line_(line),
        reason_(reason) {}
  int32_t Line() const { return line_; }
  // The message without the line number.
  const std::string& Reason() const { return reason_; }

 private:
  int32_t line_;
  std::string reason_;
};

// A script line that cannot be read.
class CommandScriptException : public ScriptLineException {
 public:
  using ScriptLineException::ScriptLineException;
};

struct ScriptCommand {
  // 1-based line number in the script.
  int32_t Line = 0;
  simulation::RecordedCommand Command;
};

// Throws CommandScriptException for the first line that cannot be read.
std::vector<ScriptCommand> ParseCommandScript(std::string_view text);

// One argument: a 32-bit integer, or a decimal with the suffix q as a FixedQ16 raw value.
// Nothing when the text is neither or out of range.
std::optional<int32_t> ParseScriptArgument(std::string_view text);

// A code by number or CommandType name; nothing for a text that is neither. The number need
// not name a command.
std::optional<int32_t> ParseCommandCode(std::string_view text);

}  // namespace levelsim
