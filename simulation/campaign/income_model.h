#pragma once

// IncomeModel: the profile from which the computed level results of the computer participants
// are drawn: a cost side (what such a player would buy in the level, priced by the level's
// configuration) and an income side (how much of the level's two stores it would sell, and for
// how much). Plain data; property modifiers change a copy by member name (GetFieldTable).
//
//   IncomeModel model = definition.IncomeModel;            // a copy per computation
//   int32_t cost = model.ComputeA(config, level.Seed);
//   int32_t income = model.ComputeB(config, level.ValueA, level.ValueB, level.Seed, scale);
//
// Every member is a FixedQ16 but RoundMultipliers; draw(min, max) below is
// LcgRandom::NextFixed(min, max).

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/field_table.h"
#include "simulation/model/level_config.h"

namespace simulation {

// A factor that holds from StartRound (1-based) until the next entry's StartRound.
struct RoundMultiplier {
  int32_t StartRound = 1;
  FixedQ32 Multiplier = FixedQ32::One;

  friend bool operator==(const RoundMultiplier&, const RoundMultiplier&) = default;
};

// X(name) for every FixedQ16 member, in declaration order.
#define INCOME_MODEL_MEMBERS(X)    \
  X(ConvertedShare)                \
  X(SecondYieldWeight)             \
  X(SecondAmountBonus)             \
  X(SecondAmountFactor)            \
  X(SecondYieldDrawMin)            \
  X(SecondYieldDrawMax)            \
  X(SecondYieldBase)               \
  X(FirstShareADrawMin)            \
  X(FirstShareADrawMax)            \
  X(FirstShareABase)               \
  X(FirstShareBDrawMin)            \
  X(FirstShareBDrawMax)            \
  X(FirstShareBBase)               \
  X(FirstShareCDrawMin)            \
  X(FirstShareCDrawMax)            \
  X(FirstShareCBase)               \
  X(ExtraDrawMin)                  \
  X(ExtraDrawMax)                  \
  X(ExtraBase)                     \
  X(IncomeFactor)                  \
  X(IncomeOffset)                  \
  X(WalkerCountMin)                \
  X(WalkerCountMax)                \
  X(ScannerCountMin)               \
  X(ScannerCountMax)               \
  X(RevealSpendingMin)             \
  X(RevealSpendingMax)             \
  X(AttachmentCountMin)            \
  X(AttachmentCountMax)            \
  X(AttachmentUnlockChance)        \
  X(FirstAttachmentUpgradeChance)  \
  X(SecondAttachmentUpgradeChance) \
  X(DepotCountMin)                 \
  X(DepotCountMax)                 \
  X(WagonCountMin)                 \
  X(WagonCountMax)                 \
  X(LinkDrawMin)                   \
  X(LinkDrawMax)                   \
  X(LinkBase)                      \
  X(LinkFactor)                    \
  X(LinkUpgradeDrawMin)            \
  X(LinkUpgradeDrawMax)            \
  X(LinkUpgradeBase)               \
  X(LinkUpgradeFactor)             \
  X(NodeOptionCount)

struct IncomeModel {
  // Absent (null) or the table of per-round factors, shared by the copies of a computation.
  std::shared_ptr<const std::vector<RoundMultiplier>> RoundMultipliers;

#define INCOME_MODEL_DECLARE(name) FixedQ16 name;
  INCOME_MODEL_MEMBERS(INCOME_MODEL_DECLARE)
#undef INCOME_MODEL_DECLARE

  // The computed cost of a level played under `config`, drawn from a generator made from
  // `seed`. Throws LevelConfigException when `config` has no DepotPrices entry.
  int32_t ComputeA(const LevelConfig& config, uint64_t seed) const;
  // The computed income of a level whose stores hold `firstAmount` and `secondAmount`, with the
  // random parts scaled by `periodScale` (shorter rounds draw less); exactly five draws.
  int32_t ComputeB(const LevelConfig& config, int32_t firstAmount, int32_t secondAmount,
                   uint64_t seed, FixedQ32 periodScale) const;

  // The per-round factors expanded to one value per round, index round - 1, `roundCount`
  // values: entry i covers rounds StartRound_i to StartRound_{i+1} - 1, the first entry from
  // round 1 and the last to `roundCount`. Without a table (or with an empty one) every round is
  // 1.0. A start round beyond `roundCount` gives its entry no round (the definition reader
  // refuses start rounds that do not increase).
  std::vector<FixedQ32> ExpandRoundMultipliers(int32_t roundCount) const;
  // The factor of `round` (1-based) from the expanded table; 1.0 outside 1..roundCount.
  FixedQ32 GetRoundMultiplier(int32_t round, int32_t roundCount) const;
};

// The members by name, for the property modifiers of shop items.
const FieldTable<IncomeModel>& GetFieldTable(std::type_identity<IncomeModel>);

}  // namespace simulation
