#include "simulation/model/recorded_command.h"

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

}  // namespace simulation
