#pragma once

// ArtifactDeal: one artifact deal of a campaign round: a trader buys an artifact the player
// holds, or sells one.

#include <cstdint>
#include <string>

namespace simulation {

struct ArtifactDeal {
  static constexpr uint8_t TraderBuys = 1;
  static constexpr uint8_t TraderSells = 2;
  // Attempts at most for one deal slot. With a repeat chance of 1.0 or more every deal that
  // can be rejected is, so an artifact the player holds once, or fewer distinct deals than
  // slots, would redraw for ever; a slot whose attempts all fail stays empty. Below that chance
  // the bound cuts a slot only with a probability of (repeat chance)^MaxAttempts.
  static constexpr int32_t MaxAttempts = 1000;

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
