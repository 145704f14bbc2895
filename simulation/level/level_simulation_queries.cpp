// The queries of the level simulation over the level's lists and its configuration: zones,
// deposits and finds at a point, the play area, link capacities, reveal radii and prices, and
// the placement tests of walkers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/geometry.h"

namespace simulation {

namespace {

// -limit <= x <= limit. (FixedQ16::Abs of the smallest value stays negative, so |x| <= limit
// would let that one x through.)
bool WithinSymmetricRange(FixedQ16 x, FixedQ16 limit) { return -limit <= x && x <= limit; }

}  // namespace

// Builds the text from the table's name and the requested level, so for LinkRateByLevel and level
// -1 it ends in "LinkRateByLevel has no entry for level -1".
void LevelSimulationInternals::ThrowNoLevelEntry(const char* name, int32_t level) {
  throw std::out_of_range(std::string("LevelConfig.") + name + " has no entry for level " +
                          std::to_string(level));
}

// The table holds a rate per second, and multiplying by the tick length gives the amount for one
// tick: 12 per second at 1/16 s gives 0.75.
FixedQ16 LevelSimulation::GetLinkFirstFlowCapacity(const LevelLink& link) const {
  return FixedQ16::Mul(LevelSimulationInternals::LevelTableAt(config_->LinkRateByLevel, link.Level,
                                                              "LinkRateByLevel"),
                       config_->SecondsPerTick);
}

FixedQ16 LevelSimulation::GetLinkFlowCapacity(const LevelLink& link) const {
  return FixedQ16::Mul(LevelSimulationInternals::LevelTableAt(config_->LinkSecondRateByLevel,
                                                              link.Level, "LinkSecondRateByLevel"),
                       config_->SecondsPerTick);
}

// Works in Q32 and caps before narrowing, so a large sum need not fit Q16: 15 + 2.5 x 10000 / 16 =
// 1577.5 becomes 45. There is no lower bound, and a negative amount gives a radius below the base.
FixedQ16 LevelSimulation::GetRevealRadius(FixedQ16 amount) const {
  const LevelConfig& c = *config_;
  const FixedQ32 grown = FixedQ32::FromQ16(c.RevealRadiusBase) +
                         FixedQ32::Mul(FixedQ32::Mul(FixedQ32::FromQ16(c.RevealRadiusPerAmount),
                                                     FixedQ32::FromQ16(amount)),
                                       FixedQ32::FromQ16(c.SecondsPerTick));
  return FixedQ32::Min(grown, FixedQ32::FromQ16(c.RevealRadiusMax)).ToQ16();
}

// The price depends on the amount through the radius alone, so one remembered pair keyed by radius
// is enough, and amounts that reach the cap share it. With exponent 1, radius 30 gives e = 0.08 x
// 15 = 1.2, s = 2.44 and a price of 40 x 2.44 = 97.6.
FixedQ32 LevelSimulation::ComputeHelperPrice(FixedQ16 amount) const {
  const LevelConfig& c = *config_;
  const FixedQ16 r = GetRevealRadius(amount);
  if (helperPriceMemo_ && helperPriceMemo_->first == r) return helperPriceMemo_->second;
  const FixedQ32 e = FixedQ16::MulToQ32(c.RevealPriceRadiusFactor, r - c.RevealRadiusBase);
  const FixedQ32 s = FixedQ32::Pow(e, FixedQ32::FromInt(2)) + FixedQ32::One;
  const FixedQ32 p = FixedQ32::FromQ16(c.RevealPriceBase);
  const FixedQ32 f = FixedQ32::Div(FixedQ32::Mul(p, s), p);
  const FixedQ32 price =
      FixedQ32::Mul(p, FixedQ32::Pow(f, FixedQ32::FromQ16(c.RevealPriceExponent)));
  // A negative base is reported by the power function on every call: such a radius is not
  // kept, so each call still reports it.
  if (e.raw >= 0 && f.raw >= 0) helperPriceMemo_ = std::make_pair(r, price);
  return price;
}

bool LevelSimulation::IsInRock(FixedVector2 point) const {
  for (const RockWell& zone : levelState_->RockWells) {
    if (zone.Contains(point)) return true;
  }
  return false;
}

bool LevelSimulation::IsInLava(FixedVector2 point) const {
  for (const LavaWell& zone : levelState_->LavaWells) {
    if (zone.Contains(point)) return true;
  }
  return false;
}

// Rejects by squared distance first, which needs no square root, then tests the outline as a fan
// of triangles around the centre. An empty outline runs no inner loop and gives null.
ObservableStore* LevelSimulation::FindStoreAt(FixedVector2 point) const {
  for (const auto& store : levelState_->Stores) {
    const FixedQ16 dx = point.X - store->Position.X;
    const FixedQ16 dy = point.Y - store->Position.Y;
    const FixedQ32 distanceSquared = FixedQ16::MulToQ32(dx, dx) + FixedQ16::MulToQ32(dy, dy);
    if (distanceSquared > FixedQ32::FromQ16(store->RadiusSquared)) continue;
    // The first deposit whose circle holds the point is the only candidate.
    const std::vector<FixedVector2>& outline = store->Outline;
    for (std::size_t j = 0; j < outline.size(); ++j) {
      // The index wraps to close the outline: with four corners, j = 3 pairs the last corner with
      // the first.
      const FixedVector2 next = outline[(j + 1) % outline.size()];
      if (Geometry::PointInTriangleWithFlags(point, store->Position, outline[j], next, true,
                                             true)) {
        return store.get();
      }
    }
    return nullptr;
  }
  return nullptr;
}

// Returns the first unfound item in list order within reach, which need not be the nearest. The
// bound is strict: at a find radius of 8, a distance of exactly 8 misses.
BuriedItem* LevelSimulation::FindBuriedItemAt(FixedVector2 point) const {
  for (const auto& item : levelState_->BuriedItems) {
    if (item->IsFound) continue;
    if (FixedVector2::Distance(point, item->Position) < config_->BuriedItemFindRadius) {
      return item.get();
    }
  }
  return nullptr;
}

Artifact* LevelSimulation::FindArtifactAt(FixedVector2 point) const {
  for (const auto& artifact : levelState_->Artifacts) {
    if (artifact->IsFound) continue;
    if (FixedVector2::Distance(point, artifact->Position) < config_->ArtifactFindRadius) {
      return artifact.get();
    }
  }
  return nullptr;
}

bool LevelSimulation::IsWithinHorizontalBounds(FixedQ16 x) const {
  return WithinSymmetricRange(x, config_->HalfWidth);
}

// Both ends count as near: a market at -170 with an inset of 30 covers -200 to -140.
bool LevelSimulation::IsNearMarket(FixedQ16 x) const {
  const FixedQ16 inset = config_->MarketInset;
  for (const auto& market : levelState_->Markets) {
    if (market->X - inset <= x && x <= market->X + inset) return true;
  }
  return false;
}

bool LevelSimulation::CanPlaceWalkerAt(FixedQ16 x) const {
  return IsWithinHorizontalBounds(x) && !IsNearMarket(x);
}

// Money equal to the price is enough.
bool LevelSimulation::CanAffordWalker() const {
  return levelState_->Money >= FixedQ32::FromQ16(config_->WalkerPrice);
}

// Filters deposits to a list of indices, narrows it if asked, then returns the one with the
// highest score, or null when none qualifies. The state keeps ownership of the result.
ObservableStore* LevelSimulation::FindStoreNear(FixedQ16 x, bool preferAboveDepthLimit) const {
  const LevelConfig& c = *config_;
  const simulation::LevelState& state = *levelState_;
  if (state.Stores.empty()) return nullptr;

  // Untouched deposits in the upper part of the level that no walker heads for yet.
  const FixedQ16 deepest = FixedQ16::Mul(c.WalkerStoreDepthFraction, c.Depth);
  std::vector<int32_t> candidates;
  for (std::size_t i = 0; i < state.Stores.size(); ++i) {
    const ObservableStore& store = *state.Stores[i];
    // A deposit with no capacity of the first kind also equals its capacity, so the test against
    // zero is what keeps it out.
    if (!(store.Contents.First > FixedQ32::Zero && store.Contents.First == store.Capacity.First)) {
      continue;
    }
    // Y grows downwards. With a fraction of 0.6 and a depth of 240, deposits below 144 drop out,
    // while one at exactly 144 stays.
    if (store.Position.Y > deepest) continue;
    bool taken = false;
    for (const auto& walker : state.Walkers) {
      // StoreId is an index into Stores, and the -1 of a walker without a deposit matches none of
      // them.
      if (walker->StoreId == static_cast<int32_t>(i)) {
        taken = true;
        break;
      }
    }
    if (!taken) candidates.push_back(static_cast<int32_t>(i));
  }

  if (preferAboveDepthLimit) {
    std::vector<int32_t> shallow;
    for (const int32_t i : candidates) {
      if (state.Stores[static_cast<std::size_t>(i)]->Position.Y < state.DepthLimit) {
        shallow.push_back(i);
      }
    }
    // An empty shallow list leaves the candidates as they were, so the preference cannot turn a
    // result into null. Either list keeps the order of Stores, on which the tie rule below relies.
    if (!shallow.empty()) candidates = std::move(shallow);
  }

  ObservableStore* best = nullptr;
  FixedQ16 bestScore;
  for (const int32_t i : candidates) {
    ObservableStore* store = state.Stores[static_cast<std::size_t>(i)].get();
    const FixedQ16 distanceScore =
        FixedQ16::Mul(-c.WalkerDistanceWeight, FixedQ16::Abs(store->Position.X - x));
    const FixedQ32 depthScore =
        FixedQ32::Mul(FixedQ32::FromQ16(c.WalkerDepthWeight),
                      FixedQ32::Pow(FixedQ32::FromQ16(store->Position.Y),
                                    FixedQ32::FromQ16(c.WalkerDepthExponent)));
    const FixedQ16 score = distanceScore - depthScore.ToQ16();
    // The null test accepts the first candidate whatever its score, since bestScore has no meaning
    // before that. The strict comparison then leaves a tie with the earlier deposit.
    if (best == nullptr || score > bestScore) {
      best = store;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace simulation
