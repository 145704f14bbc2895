/*
 * Builds the one-line text of a deal, writing an unknown kind as its number, so a default-made
 * deal starts with "kind 0".
 */
#include "simulation/campaign/artifact_deal.h"

namespace simulation {

std::string ArtifactDeal::ToString() const {
  std::string kind;
  switch (Kind) {
    case TraderBuys:
      kind = "buys";
      break;
    case TraderSells:
      kind = "sells";
      break;
    default:
      kind = "kind " + std::to_string(Kind);
      break;
  }
  return kind + " " + ArtifactKey + " for " + std::to_string(Price) + " (" + TraderName + ")";
}

}  // namespace simulation
