/*
 * Renders a logged command as one line of text and checks its shape against the command manifest.
 * The check looks the code up first, because the target and argument rules come from the entry
 * found, and it reports only the first mismatch.
 */
#include "simulation/model/recorded_command.h"

#include "simulation/model/command_manifest.h"

namespace simulation {

std::string RecordedCommand::ToString() const {
  std::string out = "tick " + std::to_string(Tick) + ": " + CommandTypeName(Code) + " target " +
                    std::to_string(TargetId) + " [";
  for (std::size_t i = 0; i < Args.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(Args[i]);
  }
  out += "]";
  return out;
}

std::optional<std::string> RecordedCommand::ShapeFault() const {
  const CommandInfo* info = FindCommand(Code);
  if (info == nullptr) return "code " + std::to_string(Code) + " names no command";
  const std::string name(info->Name);
  // Only -1 passes here; the 0 of a default-constructed command counts as an object index and is
  // reported.
  if (info->Target == CommandTarget::None && TargetId != -1) {
    return name + " takes no target (-1), not " + std::to_string(TargetId);
  }
  if (info->Target != CommandTarget::None && TargetId < 0) {
    return name + " takes " + std::string(CommandTargetText(info->Target)) +
           " as its target, not " + std::to_string(TargetId);
  }
  // Cast to the unsigned type of Args.size(), so the comparison doesn't mix signedness.
  const auto expected = static_cast<std::size_t>(info->ArgCount());
  if (Args.size() != expected) {
    return name + " takes " + std::to_string(expected) + " argument" + (expected == 1 ? "" : "s") +
           " (" + std::string(CommandArgsText(info->Args)) + "), not " +
           std::to_string(Args.size());
  }
  return std::nullopt;
}

}  // namespace simulation
