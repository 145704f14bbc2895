/*
 * Maps the manifest's argument and target kinds to fixed English phrases. Neither switch has a
 * default, so a compiler that warns about unhandled enumerators can point out a newly added kind.
 * The returned views refer to string literals and stay valid for the whole run.
 */
#include "simulation/model/command_manifest.h"

namespace simulation {

std::string_view CommandArgsText(CommandArgs args) {
  switch (args) {
    case CommandArgs::None:
      return "no arguments";
    case CommandArgs::X:
      return "x: a surface position (a FixedQ16)";
    case CommandArgs::Point:
      return "x y: a point (FixedQ16 values)";
    case CommandArgs::PointAmount:
      return "x y amount: a point and an amount (FixedQ16 values)";
    case CommandArgs::Amount:
      return "amount: a FixedQ16";
    case CommandArgs::MarketActions:
      // Written out by hand, so it must follow the market commands' codes in LEVEL_COMMANDS.
      return "code count: a market action 151-154 and how often (whole FixedQ16 values)";
    case CommandArgs::DepotIndex:
      return "index: the second depot's index (a whole FixedQ16)";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "unknown arguments";
}

std::string_view CommandTargetText(CommandTarget target) {
  switch (target) {
    case CommandTarget::None:
      return "no target";
    case CommandTarget::StorageAttachment:
      return "a storage attachment's index";
    case CommandTarget::Depot:
      return "a depot's index";
    case CommandTarget::Node:
      return "a node's index";
    case CommandTarget::Link:
      return "a link's index";
  }
  return "an unknown target";
}

}  // namespace simulation
