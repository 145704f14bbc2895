#pragma once

// The numbered player commands, generated from the command manifest (command_manifest.h). A
// recorded command keeps its code as a plain int32, so a log may hold codes that are not
// members; CommandTypeName shows those as their number.

#include <cstdint>
#include <string>

#include "simulation/model/command_manifest.h"

namespace simulation {

enum class CommandType : int32_t {
#define COMMAND_TYPE_DECLARE(code, member, target, args, use, rule) member = code,
  LEVEL_COMMANDS(COMMAND_TYPE_DECLARE)
#undef COMMAND_TYPE_DECLARE
};

// Whether the code is a member of CommandType.
constexpr bool IsDefinedCommandType(int32_t code) { return FindCommand(code) != nullptr; }

// The member's name, or the code in decimal when it names no member.
inline std::string CommandTypeName(int32_t code) {
  const CommandInfo* info = FindCommand(code);
  return info != nullptr ? std::string(info->Name) : std::to_string(code);
}

inline std::string CommandTypeName(CommandType type) {
  return CommandTypeName(static_cast<int32_t>(type));
}

}  // namespace simulation
