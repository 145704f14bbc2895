#pragma once

// What differs from one level to the next: the seed, the start money, the content the
// generated stores hold, the rock and lava counts, the buried item, the artifact and the start
// store, and the background the front end shows.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace simulation {

template <typename T>
class FieldTable;

struct LevelSetup {
  // Seed of the generation's generator and of the level's own generator.
  uint64_t Seed = 0;
  // When set, the generation only marks the state as generated and places nothing.
  bool IsGenerated = false;
  int32_t StartMoney = 0;
  int32_t FirstStoreAmount = 0;
  int32_t SecondStoreAmount = 0;
  int32_t RockClusterCount = 0;
  int32_t LavaWellCount = 0;
  bool HasBuriedItem = false;
  // Empty: no artifact.
  std::string ArtifactKey;
  bool HasStartStore = false;
  std::string BackgroundName;

  LevelSetup() = default;
  LevelSetup(uint64_t seed, int32_t startMoney, int32_t firstStoreAmount, int32_t secondStoreAmount,
             int32_t rockClusterCount, int32_t lavaWellCount, std::string backgroundName,
             bool hasBuriedItem, std::string artifactKey)
      : Seed(seed),
        StartMoney(startMoney),
        FirstStoreAmount(firstStoreAmount),
        SecondStoreAmount(secondStoreAmount),
        RockClusterCount(rockClusterCount),
        LavaWellCount(lavaWellCount),
        HasBuriedItem(hasBuriedItem),
        ArtifactKey(std::move(artifactKey)),
        BackgroundName(std::move(backgroundName)) {}
  // The seed as a signed 32-bit value, sign-extended (so -1 becomes 2^64 - 1).
  LevelSetup(int32_t seed, int32_t startMoney, int32_t firstStoreAmount, int32_t secondStoreAmount,
             int32_t rockClusterCount, int32_t lavaWellCount, std::string backgroundName,
             bool hasBuriedItem, std::string artifactKey)
      : LevelSetup(static_cast<uint64_t>(static_cast<int64_t>(seed)), startMoney, firstStoreAmount,
                   secondStoreAmount, rockClusterCount, lavaWellCount, std::move(backgroundName),
                   hasBuriedItem, std::move(artifactKey)) {}

  friend bool operator==(const LevelSetup&, const LevelSetup&) = default;
};

// The members an override can set by name (not the unsigned seed, not the texts), for the
// configuration overrides (level_fields.cpp).
const FieldTable<LevelSetup>& GetFieldTable(std::type_identity<LevelSetup>);

}  // namespace simulation
