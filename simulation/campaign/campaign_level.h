#pragma once

// CampaignLevel: one level slot of a campaign map. The level generators fill it; the stage
// auction sets its price and owner; its values become the level's set-up.

#include <cstdint>
#include <optional>
#include <string>

#include "simulation/model/fixed_vector2.h"

namespace simulation {

struct CampaignLevel {
  CampaignLevel() = default;
  explicit CampaignLevel(FixedVector2 position) : Position(position) {}

  // Running number of the slot in the campaign's Levels.
  int32_t Number = 0;
  int32_t StageIndex = 0;
  FixedVector2 Position;
  std::string StageKey;
  // The level's own seed.
  uint64_t Seed = 0;
  int32_t Price = 0;
  // Kept for the front end.
  std::optional<int32_t> OptionalValue;
  // The round in which the slot was released after its level.
  std::optional<int32_t> CompletedRound;
  std::string OwnerName;
  int32_t ValueA = 0;
  int32_t ValueB = 0;
  int32_t ValueC = 0;
  int32_t ValueD = 0;
  bool Flag = false;
  std::optional<bool> IsIntro;

  friend bool operator==(const CampaignLevel&, const CampaignLevel&) = default;
};

}  // namespace simulation
