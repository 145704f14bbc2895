// Depots: the commands that build, upgrade and join them (200 to 202), the prices and tests the
// front end enables its controls with, and the full and empty tests of the wagon step.
//
// Each command tests everything first and returns a refused CommandResult, having changed
// nothing, when a test fails; then it records itself, pays through the framework's one place
// that books a cost, changes the depots and raises its events.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/command_type.h"
#include "simulation/model/level_object_lookup.h"
#include "simulation/model/math_util.h"
#include "simulation/model/model_exceptions.h"

namespace simulation {

// Tries the depot's Id as a list position first, since CreateDepot numbers depots by their place
// in the list, and compares addresses so that a depot of another level with the same Id is not
// taken for this one. Only when that fails does it search the list. A depot found nowhere throws,
// so callers never get a negative index.
int32_t LevelSimulationInternals::DepotIndexOf(const S& s, const Depot& depot) {
  const auto& depots = s.levelState_->Depots;
  if (depot.Id >= 0 && static_cast<std::size_t>(depot.Id) < depots.size() &&
      depots[static_cast<std::size_t>(depot.Id)].get() == &depot) {
    return depot.Id;
  }
  const int32_t index = IndexInList(depots, &depot);
  if (index < 0) throw std::invalid_argument("the depot is not of this level");
  return index;
}

// --- prices and tests ---

FixedQ16 LevelSimulation::GetDepotBuildPrice() const {
  // A configuration without the build price is broken: at() reports it.
  return config_->DepotPrices.at(0);
}

bool LevelSimulation::CanAffordDepot() const {
  return levelState_->Money >= Widen(GetDepotBuildPrice());
}

// Tests the centre against the level's edges, both edges included, then against the centres of
// depots, storage attachments and markets. It says nothing about money; PlaceDepot tests that
// separately.
bool LevelSimulation::CanPlaceDepotAt(FixedQ16 x) const {
  const LevelConfig& c = *config_;
  if (x < -c.HalfWidth || x > c.HalfWidth) return false;
  // Joined depots stay in the list and keep their room.
  for (const auto& depot : levelState_->Depots) {
    // The spacing is the sum of both half-widths: with a DepotHalfWidth of 1.5 it is 3.
    if (!FarEnough(depot->X, x, c.DepotHalfWidth * 2)) return false;
  }
  for (const auto& attachment : levelState_->StorageAttachments) {
    if (!FarEnough(attachment->X, x, c.AttachmentHalfWidth + c.DepotHalfWidth)) return false;
  }
  for (const auto& market : levelState_->Markets) {
    if (!FarEnough(market->X, x, c.MarketInset + c.DepotHalfWidth)) return false;
  }
  return true;
}

// Levels count from 0 and entry n of the price list is the price of reaching level n, so four
// prices give a top level of 3. An empty list gives -1, which puts every depot of level 0 or more
// at the top.
int32_t LevelSimulation::GetDepotMaxLevel() const {
  return static_cast<int32_t>(config_->DepotPrices.size()) - 1;
}

bool LevelSimulation::IsDepotAtMaxLevel(const Depot& depot) const {
  return depot.Level >= GetDepotMaxLevel();
}

// With four prices a depot of level 2 pays entry 3, and one of level 3 gets 0. That 0 means there
// is no further level, not a free upgrade, so test IsDepotAtMaxLevel as well.
FixedQ16 LevelSimulation::GetDepotUpgradePrice(const Depot& depot) const {
  if (IsDepotAtMaxLevel(depot)) return FixedQ16::Zero;
  const int64_t index = std::min<int64_t>(GetDepotMaxLevel(), int64_t{depot.Level} + 1);
  // A negative level is a broken state: at() reports it instead of reading outside.
  return config_->DepotPrices.at(static_cast<std::size_t>(index));
}

bool LevelSimulation::CanAffordDepotUpgrade(const Depot& depot) const {
  return levelState_->Money >= Widen(GetDepotUpgradePrice(depot));
}

// A negative price switches joining off; a price of 0 leaves it on and free.
bool LevelSimulation::IsDepotJoinEnabled() const { return config_->DepotJoinPrice >= 0; }

bool LevelSimulation::CanAffordDepotJoin() const {
  return levelState_->Money >= Widen(config_->DepotJoinPrice);
}

// The first failing test decides the refusal, so the order here is the order of the reasons
// reported. Money is not among them: JoinDepots tests it afterwards.
CommandRefusal LevelSimulation::CheckDepotJoin(const Depot& a, const Depot& b) const {
  if (!IsDepotJoinEnabled()) return CommandRefusal::JoinNotOffered;
  if (&a == &b) return CommandRefusal::JoinWithItself;
  if (a.IsJoined || b.IsJoined) return CommandRefusal::DepotAlreadyJoined;
  // The configured level may have a fraction, which is dropped: 2.7 admits depots from level 2.
  const int32_t least = config_->DepotJoinMinLevel.FloorToInt();
  if (a.Level < least || b.Level < least) return CommandRefusal::DepotLevelTooLow;
  // A distance of exactly the maximum is still accepted.
  if (FixedQ16::Abs(a.X - b.X) > config_->DepotJoinMaxDistance) {
    return CommandRefusal::DepotsTooFarApart;
  }
  return CommandRefusal::None;
}

bool LevelSimulation::CanJoinDepots(const Depot& a, const Depot& b) const {
  return CheckDepotJoin(a, b) == CommandRefusal::None;
}

// Only the first kind counts, so a depot holding nothing but the second kind is empty here.
bool LevelSimulation::IsDepotEmpty(const Depot& depot) const {
  return depot.Contents.First <= FixedQ32::Zero;
}

bool LevelSimulation::IsDepotFull(const Depot& depot) const {
  return depot.Contents.First >= Widen(depot.Capacity());
}

bool LevelSimulation::IsDepotJoinEmpty(const DepotJoin& join) const {
  return join.Contents.First <= FixedQ32::Zero;
}

// A join's capacity is one configured value, whatever the levels of its two depots.
bool LevelSimulation::IsDepotJoinFull(const DepotJoin& join) const {
  return join.Contents.First >= Widen(config_->DepotJoinCapacity);
}

// --- command 200 ---

Depot* LevelSimulationInternals::CreateDepot(S& s, FixedQ16 x) {
  if (!s.CanPlaceDepotAt(x)) return nullptr;
  auto& depots = s.levelState_->Depots;
  // The list position becomes the Id. Joined depots keep their entries, so later Ids do not
  // collide with theirs.
  const auto id = static_cast<int32_t>(depots.size());
  depots.push_back(std::make_unique<Depot>(&s, x, id));
  Depot& depot = *depots.back();
  s.DepotCreated.RaiseWith(&s, [&] { return DepotEventArgs(&depot, FixedQ32::Zero); });
  return &depot;
}

CommandResult LevelSimulation::PlaceDepot(FixedQ16 x) {
  using Internals = LevelSimulationInternals;
  if (!CanAffordDepot()) {
    return Internals::RefuseOrThrow<InvalidCommandException>(*this, CommandType::PlaceDepot,
                                                             CommandRefusal::NotEnoughMoney);
  }
  if (!CanPlaceDepotAt(x)) return CommandResult::Refuse(CommandRefusal::PositionTaken);
  // Prepared before the command is recorded, so an exception here leaves it unrecorded and unpaid.
  const auto charge =
      Internals::PrepareCharge(*this, GetDepotBuildPrice(), &LevelStatistics::DepotSpending);
  RecordCommandNoTarget(CommandType::PlaceDepot, {x.raw});
  const CommandResult paid = Internals::Pay(*this, charge);
  // CreateDepot returns null for a refused position; the dereference relies on the CanPlaceDepotAt
  // test above having passed for the same x.
  Depot& depot = *Internals::CreateDepot(*this, x);
  DepotBought.RaiseWith(this, [&] { return DepotEventArgs(&depot, paid.Cost()); });
  MoneySpent.RaiseWith(this, [&] {
    return SpendingEventArgs(FixedVector2(depot.X, FixedQ16::Zero).ToPacked(), paid.Cost());
  });
  return paid.WithCreated(depot.Id);
}

// --- command 201 ---

CommandResult LevelSimulation::UpgradeDepot(Depot& depot) {
  using Internals = LevelSimulationInternals;
  // A depot of another level throws here, before any refusal is considered.
  const int32_t index = Internals::DepotIndexOf(*this, depot);
  // At the top level the price is 0, so only a negative balance throws there.
  if (!CanAffordDepotUpgrade(depot)) {
    return Internals::RefuseOrThrow<InvalidCommandException>(*this, CommandType::UpgradeDepot,
                                                             CommandRefusal::NotEnoughMoney);
  }
  if (IsDepotAtMaxLevel(depot)) return CommandResult::Refuse(CommandRefusal::DepotAtTopLevel);
  const auto charge =
      Internals::PrepareCharge(*this, GetDepotUpgradePrice(depot),
                               &LevelStatistics::DepotUpgradeSpendingByLevel, depot.Level);
  RecordCommand(CommandType::UpgradeDepot, index, {});
  const CommandResult paid = Internals::Pay(*this, charge);
  // Raised only after the charge, because the price and the statistics entry both use the old
  // level: going from 1 to 2 pays price entry 2 and passes level 1 to the statistics.
  depot.Level = depot.Level + 1;
  depot.Upgraded.RaiseWith(this, [&] { return DepotEventArgs(&depot, FixedQ32::Zero); });
  return paid;
}

// --- command 202 ---

CommandResult LevelSimulation::JoinDepots(Depot& a, Depot& b) {
  using Internals = LevelSimulationInternals;
  const int32_t indexA = Internals::DepotIndexOf(*this, a);
  const int32_t indexB = Internals::DepotIndexOf(*this, b);
  // Both indices are resolved by now, so a foreign depot throws instead of being refused.
  if (const CommandRefusal refusal = CheckDepotJoin(a, b); refusal != CommandRefusal::None) {
    return CommandResult::Refuse(refusal);
  }
  if (!CanAffordDepotJoin()) {
    return Internals::RefuseOrThrow<InvalidCommandException>(*this, CommandType::JoinDepots,
                                                             CommandRefusal::NotEnoughMoney);
  }
  const auto charge =
      Internals::PrepareCharge(*this, config_->DepotJoinPrice, &LevelStatistics::DepotJoinSpending);
  // The second depot travels as a whole FixedQ16; the replayer floors it back.
  RecordCommand(CommandType::JoinDepots, indexA, {FixedQ16::FromInt(indexB).raw});
  const CommandResult paid = Internals::Pay(*this, charge);
  const std::array<FixedQ16, 2> xs = {a.X, b.X};
  auto& joins = levelState_->DepotJoins;
  auto join =
      std::make_unique<DepotJoin>(MathUtil::AverageInt(xs), static_cast<int32_t>(joins.size()));
  // The sum must be taken before the two depots are cleared. Amounts of 30 and 12 give 42; nothing
  // caps the sum at the join's capacity, so a join can start out full.
  join->Contents = a.Contents + b.Contents;
  a.Contents = ContentPair();
  b.Contents = ContentPair();
  joins.push_back(std::move(join));
  // The local pointer is empty after the move, so the events and the result use the list's entry.
  DepotJoin& joined = *joins.back();
  // Both flags are set before the first event, so handlers see the finished join, and
  // CheckDepotJoin refuses either depot from here on.
  a.IsJoined = true;
  b.IsJoined = true;
  a.Joined.RaiseWith(this, [&] { return DepotEventArgs(&a, FixedQ32::Zero); });
  b.Joined.RaiseWith(this, [&] { return DepotEventArgs(&b, FixedQ32::Zero); });
  // The price is reported once for the pair, here and in MoneySpent; the two Joined events carry
  // zero.
  DepotsJoined.RaiseWith(this, [&] {
    DepotJoinEventArgs args(&joined);
    args.Cost = paid.Cost();
    return args;
  });
  MoneySpent.RaiseWith(this, [&] {
    return SpendingEventArgs(FixedVector2(joined.X, FixedQ16::Zero).ToPacked(), paid.Cost());
  });
  return paid.WithCreated(joined.Id);
}

}  // namespace simulation
