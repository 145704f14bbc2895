/*
 * Reads a command script in one pass from top to bottom and throws at the first line it cannot
 * accept, so a caller gets either the whole list or an exception. ParseCommandScript cuts the text
 * into lines, strips comments, splits the rest into fields and checks tick, code, target and
 * arguments in that order. The small parsers above it return nothing on bad input and leave the
 * message, with its line number, to ParseCommandScript. The only state carried between lines is
 * the list built so far, whose last entry sets the lowest tick allowed next.
 */
#include "apps/levelsim/command_script.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulation/model/command_manifest.h"
#include "simulation/model/command_type.h"

namespace levelsim {

namespace {

using simulation::CommandInfo;
using simulation::CommandTarget;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A signed decimal integer in the 32-bit range, digits only after an optional '-'.
std::optional<int32_t> ParseInt32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Ten digits are enough for any 32-bit value and keep the 64-bit sum below from overflowing.
  // Leading zeros count towards the ten, and a lone '-' is empty by now and refused.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // The sign is applied in 64 bits before the range test, so -2147483648 passes while 2147483648
  // does not.
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

// d.ddd as a FixedQ16 raw value truncated toward zero, computed exactly: the fraction's
// decimal digits are doubled sixteen times, and each carry out of them is the next bit.
std::optional<int32_t> ParseFixedQ16(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // A whole part is required, so .5q is refused. Five digits suffice because the raw range ends at
  // 32768.0.
  if (whole.empty() || whole.size() > 5) return std::nullopt;
  // A point must be followed by a digit: 12.q is refused.
  if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
  int64_t integer = 0;
  for (const char c : whole) {
    if (!IsDigit(c)) return std::nullopt;
    integer = integer * 10 + (c - '0');
  }
  // One element per decimal digit, so a fraction of any length is converted without rounding. A
  // second point fails the digit test here.
  std::vector<int> digits;
  digits.reserve(fraction.size());
  for (const char c : fraction) {
    if (!IsDigit(c)) return std::nullopt;
    digits.push_back(c - '0');
  }
  int64_t bits = 0;
  for (int bit = 0; bit < 16; ++bit) {
    int carry = 0;
    // Doubles the fraction from its last digit to its first, so that carries move left. The carry
    // left over at the end is the next binary digit: .75 becomes 1.50, then 1.00, then zeros,
    // giving the bits 11 followed by fourteen zeros, or 49152.
    for (std::size_t i = digits.size(); i-- > 0;) {
      const int doubled = digits[i] * 2 + carry;
      digits[i] = doubled % 10;
      carry = doubled / 10;
    }
    bits = bits * 2 + carry;
  }
  int64_t raw = integer * 65536 + bits;
  // The sign is kept apart until here, so -0.5q does not lose it to a whole part of 0, and the cut
  // after sixteen bits goes toward zero: -0.00001q gives 0.
  if (negative) raw = -raw;
  if (raw < std::numeric_limits<int32_t>::min() || raw > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(raw);
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of a line leave start equal to i, so they add no empty field. The fields
    // are views into the caller's text.
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The first control character of a line (a tab separates fields and is fine): its 1-based
// column and code, or nothing.
std::optional<std::pair<std::size_t, unsigned>> FindControlCharacter(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would count
    // as control characters.
    const auto c = static_cast<unsigned char>(line[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return std::make_pair(i + 1, unsigned{c});
  }
  return std::nullopt;
}

std::string ControlCharacterName(unsigned code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string name = "U+00";
  // The code must be below 0x100 to stay inside the digit table; FindControlCharacter returns at
  // most 0x7F. 0x1B becomes U+001B.
  name += kDigits[code >> 4];
  name += kDigits[code & 0xF];
  if (code == 0) name += " (a NUL byte)";
  return name;
}

}  // namespace

std::optional<int32_t> ParseScriptArgument(std::string_view text) {
  // The suffix alone picks the scale: 12 is raw 12, 12q is raw 786432. A bare q leaves an empty
  // text, which is refused.
  if (!text.empty() && (text.back() == 'q' || text.back() == 'Q')) {
    return ParseFixedQ16(text.substr(0, text.size() - 1));
  }
  return ParseInt32(text);
}

std::optional<int32_t> ParseCommandCode(std::string_view text) {
  if (const std::optional<int32_t> number = ParseInt32(text)) return number;
  if (const CommandInfo* info = simulation::FindCommand(text)) return info->Code;
  return std::nullopt;
}

std::vector<ScriptCommand> ParseCommandScript(std::string_view text) {
  std::vector<ScriptCommand> commands;
  int32_t lineNumber = 0;
  std::size_t position = 0;
  while (position <= text.size()) {
    std::size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(position, end - position);
    // At the last line this moves position past the size, which ends the loop. A final newline
    // gives one more, empty line, which is skipped.
    position = end + 1;
    ++lineNumber;
    // Cut before the control character check, so a comment may hold any character.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    // The end of a CRLF line must go first, or the check below would refuse it; a '\r' elsewhere
    // in the fields is still refused.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (const auto control = FindControlCharacter(line)) {
      throw CommandScriptException(
          lineNumber, "column " + std::to_string(control->first) + " holds the control character " +
                          ControlCharacterName(control->second) +
                          "; a script is plain text with fields separated by spaces or tabs");
    }
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.empty()) continue;
    if (fields.size() < 3) {
      throw CommandScriptException(lineNumber, "expected 'tick code target [args...]', found " +
                                                   std::to_string(fields.size()) + " field" +
                                                   (fields.size() == 1 ? "" : "s"));
    }

    const std::optional<int32_t> tick = ParseInt32(fields[0]);
    if (!tick || *tick < 0) {
      throw CommandScriptException(
          lineNumber, "the tick " + Quoted(fields[0]) + " is not a whole number from 0 on");
    }
    // Equal ticks pass, so several commands can share one tick.
    if (!commands.empty() && *tick < commands.back().Command.Tick) {
      throw CommandScriptException(
          lineNumber, "tick " + std::to_string(*tick) + " comes before the tick " +
                          std::to_string(commands.back().Command.Tick) + " of line " +
                          std::to_string(commands.back().Line) + " (ticks must not decrease)");
    }
    const std::optional<int32_t> code = ParseCommandCode(fields[1]);
    if (!code) {
      throw CommandScriptException(lineNumber, "unknown command code " + Quoted(fields[1]));
    }
    const std::string name =
        simulation::CommandTypeName(*code) + (simulation::IsDefinedCommandType(*code)
                                                  ? " (" + std::to_string(*code) + ")"
                                                  : std::string());
    const CommandInfo* info = simulation::FindCommand(*code);
    // A number that names no command gets past ParseCommandCode and is stopped here, which also
    // makes the later uses of info valid.
    if (info == nullptr || !info->IsBuilt) {
      throw CommandScriptException(lineNumber,
                                   "command " + name + " cannot be issued by this build");
    }
    const std::optional<int32_t> target = ParseInt32(fields[2]);
    if (!target || *target < -1) {
      throw CommandScriptException(lineNumber,
                                   "the target " + Quoted(fields[2]) + " is not an index or -1");
    }
    if (info->Target == CommandTarget::None && *target != -1) {
      throw CommandScriptException(
          lineNumber,
          "command " + name + " takes no target: write -1, not " + std::to_string(*target));
    }
    if (info->Target != CommandTarget::None && *target == -1) {
      throw CommandScriptException(lineNumber,
                                   "command " + name + " takes a target: " +
                                       std::string(simulation::CommandTargetText(info->Target)));
    }
    // Cannot wrap around, since lines with fewer than three fields were refused above.
    const std::size_t argCount = fields.size() - 3;
    const int32_t expected = info->ArgCount();
    if (argCount != static_cast<std::size_t>(expected)) {
      throw CommandScriptException(
          lineNumber, "command " + name + " takes " + std::to_string(expected) + " argument" +
                          (expected == 1 ? "" : "s") + ", not " + std::to_string(argCount));
    }
    std::vector<int32_t> args;
    for (std::size_t i = 3; i < fields.size(); ++i) {
      const std::optional<int32_t> arg = ParseScriptArgument(fields[i]);
      if (!arg) {
        // Arguments are numbered from 1 in the message: fields[3] is argument 1.
        throw CommandScriptException(
            lineNumber, "argument " + std::to_string(i - 2) + " " + Quoted(fields[i]) +
                            " is neither a 32-bit integer nor a FixedQ16 decimal like 12.5q");
      }
      args.push_back(*arg);
    }
    commands.push_back(
        ScriptCommand{lineNumber, simulation::RecordedCommand(*tick, *code, *target, args)});
  }
  return commands;
}

}  // namespace levelsim
