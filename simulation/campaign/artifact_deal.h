#pragma once

// ArtifactDeal: one artifact deal of a campaign round: a trader buys an artifact the player
// holds, or sells one.

#include <cstdint>
#include <string>

namespace simulation {

struct ArtifactDeal {
  static constexpr uint8_t TraderBuys = 1;
  static constexpr uint8_t TraderSells = 2;

  // Key of the artifact's definition.
  std::string ArtifactKey;
  // Money paid to or by the player.
  int32_t Price = 0;
  // TraderBuys or TraderSells.
  uint8_t Kind = 0;
  bool Taken = false;
  std::string TraderName;

  // For diagnostics, e.g. "sells relic_lamp for 1200 (Marta)".
  std::string ToString() const;

  friend bool operator==(const ArtifactDeal&, const ArtifactDeal&) = default;
};

}  // namespace simulation
