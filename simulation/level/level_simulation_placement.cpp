// The surface placement commands: walkers (50), the area marker (401), reveal timers (402) and
// scanners (500), with the factories of the last two.
//
// Each command tests everything first and returns a refused CommandResult, having changed
// nothing, when a test fails; then it records itself, pays through the framework's one place
// that books a cost, creates its object and raises its events.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "simulation/core/fixed_point.h"
#include "simulation/core/wrapping.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/command_type.h"
#include "simulation/model/math_util.h"
#include "simulation/model/model_exceptions.h"

namespace simulation {

namespace {

// Turns a list's size into the index of its last entry: 1 gives 0, 3 gives 2. The placement
// commands call it only after the new object is in its list, so the size is at least 1. The cast
// comes before the subtraction, so an empty list would give -1 and not a huge unsigned number.
int32_t LastIndex(std::size_t size) { return static_cast<int32_t>(size) - 1; }

}  // namespace

// --- command 50 ---

CommandResult LevelSimulation::PlaceObjectAt(FixedQ16 x) {
  using Internals = LevelSimulationInternals;
  logger_->info("PlaceObjectAt: a walker at x {}", x.ToString());
  // Money is tested before position, so a walker that fails on both counts is refused with
  // NotEnoughMoney.
  if (!CanAffordWalker()) {
    logger_->info("PlaceObjectAt: money {} below the price {}", levelState_->Money.ToString(),
                  config_->WalkerPrice.ToString());
    return Internals::RefuseOrThrow<InvalidCommandException>(*this, CommandType::PlaceWalker,
                                                             CommandRefusal::NotEnoughMoney);
  }
  // The position is tested before anything is paid: a walker that cannot stand there is not
  // bought.
  if (!CanPlaceWalkerAt(x)) {
    return Internals::RefuseOrThrow<InvalidCommandException>(*this, CommandType::PlaceWalker,
                                                             CommandRefusal::NoWalkerPosition);
  }
  // The charge pairs the price with the statistics field it is booked under, given as a pointer to
  // member. It is prepared while the level is still unchanged; Pay is the step that takes the
  // money.
  const auto charge =
      Internals::PrepareCharge(*this, config_->WalkerPrice, &LevelStatistics::WalkerSpending);
  // The raw fixed-point value is recorded, so a replay gets exactly the same x with no rounding
  // through text or floating point.
  RecordCommandNoTarget(CommandType::PlaceWalker, {x.raw});
  const CommandResult paid = Internals::Pay(*this, charge);
  // The pointer is dereferenced unchecked, which rests on CanPlaceWalkerAt having accepted x
  // above.
  Walker& walker = *CreateWalker(x, false);
  WalkerBought.RaiseWith(this, [&] { return WalkerEventArgs(&walker, paid.Cost()); });
  // Spending is placed on the surface, at y zero, and packed into a single integer.
  MoneySpent.RaiseWith(this, [&] {
    return SpendingEventArgs(FixedVector2(walker.X, FixedQ16::Zero).ToPacked(), paid.Cost());
  });
  return paid.WithCreated(LastIndex(levelState_->Walkers.size()));
}

// --- command 401 ---

CommandResult LevelSimulation::PlaceAreaMarker(FixedVector2 point) {
  // The point as given: the replay limits it again against the same depth limit.
  RecordCommandNoTarget(CommandType::PlaceAreaMarker, {point.X.raw, point.Y.raw});
  simulation::LevelState& state = *levelState_;
  // A level holds at most one marker. The removal is raised before the reset, so handlers still
  // get a live marker; a pointer kept after the event dangles.
  if (state.AreaMarker != nullptr) {
    AreaMarkerRemoved.RaiseWith(this, [&] { return AreaMarkerEventArgs{state.AreaMarker.get()}; });
    state.AreaMarker.reset();
  }
  // With a depth limit of 100, a y of 150 becomes 100 and a y of 30 stays as it is.
  const FixedVector2 at(point.X, MathUtil::Min(point.Y, state.DepthLimit));
  state.AreaMarker = std::make_unique<AreaMarker>(this, at);
  AreaMarkerPlaced.RaiseWith(this, [&] { return AreaMarkerEventArgs{state.AreaMarker.get()}; });
  return CommandResult::Accept();
}

// --- command 402 ---

RevealTimer& LevelSimulationInternals::CreateRevealTimer(S& s, FixedVector2 point,
                                                         FixedQ16 amount) {
  auto& timers = s.levelState_->RevealTimers;
  // The list owns each timer through a unique_ptr, so the returned reference stays valid when
  // later timers make the vector grow.
  timers.push_back(std::make_unique<RevealTimer>(point, s.GetRevealRadius(amount)));
  RevealTimer& timer = *timers.back();
  s.RevealTimerCreated.RaiseWith(&s, [&] { return RevealTimerEventArgs{&timer}; });
  return timer;
}

CommandResult LevelSimulation::PlaceRevealTimer(FixedVector2 point, FixedQ16 amount) {
  using Internals = LevelSimulationInternals;
  const FixedQ32 price = ComputeHelperPrice(amount);
  // Money equal to the price is enough, as only a smaller sum is refused.
  if (levelState_->Money < price) {
    return Internals::RefuseOrThrow<InvalidCommandException>(*this, CommandType::PlaceRevealTimer,
                                                             CommandRefusal::NotEnoughMoney);
  }
  const auto charge = Internals::PrepareCharge(*this, price, &LevelStatistics::RevealTimerSpending);
  // The amount is recorded along with the point because both the price and the radius are worked
  // out from it.
  RecordCommandNoTarget(CommandType::PlaceRevealTimer, {point.X.raw, point.Y.raw, amount.raw});
  const CommandResult paid = Internals::Pay(*this, charge);
  RevealTimer& timer = Internals::CreateRevealTimer(*this, point, amount);
  RevealTimerBought.RaiseWith(this, [&] { return RevealTimerEventArgs{&timer, paid.Cost()}; });
  MoneySpent.RaiseWith(this,
                       [&] { return SpendingEventArgs(timer.Position.ToPacked(), paid.Cost()); });
  return paid.WithCreated(LastIndex(levelState_->RevealTimers.size()));
}

// The purchase is recorded as an ordinary PlaceRevealTimer holding the marker's point and amount,
// so its replay need not look at the marker. A missing marker is refused without throwing, even in
// strict mode, while the money test inside PlaceRevealTimer goes through RefuseOrThrow.
CommandResult LevelSimulation::PlaceRevealTimerAtMarker() {
  const AreaMarker* marker = levelState_->AreaMarker.get();
  if (marker == nullptr) return CommandResult::Refuse(CommandRefusal::NoAreaMarker);
  return PlaceRevealTimer(marker->Point, marker->Amount);
}

// --- command 500 ---

bool LevelSimulation::CanAffordMovingObject() const {
  // The price is widened from Q16 to Q32 to match the type of the money. Having exactly the price
  // is enough: at 180, money of 180 buys and 179 does not.
  return levelState_->Money >= FixedQ32::FromQ16(config_->ScannerPrice);
}

// Unlike CreateRevealTimer, this factory records the command itself, so a caller must not record
// it again. A point outside the play area gives null before anything is recorded or created.
MovingObject* LevelSimulationInternals::CreateMovingObject(S& s, FixedVector2 point) {
  if (!s.IsWithinPlayArea(point)) return nullptr;
  s.RecordCommandNoTarget(CommandType::PlaceMovingObject, {point.X.raw, point.Y.raw});
  // It waits ScannerStartDelay from here, and the step waits as long again.
  const int32_t start = WrapAdd32(s.Time().raw, s.config_->ScannerStartDelay.raw);
  auto& scanners = s.levelState_->MovingObjects;
  scanners.push_back(std::make_unique<MovingObject>(start));
  MovingObject& scanner = *scanners.back();
  // The scanner starts on the surface straight above its target: a target of (25, 90) gives a
  // start of (25, 0).
  scanner.Position = FixedVector2(point.X, FixedQ16::Zero);
  scanner.Target = point;
  scanner.SampleCount = 0;
  s.MovingObjectCreated.RaiseWith(&s, [&] { return MovingObjectEventArgs{&scanner}; });
  return &scanner;
}

CommandResult LevelSimulation::PlaceMovingObject(FixedVector2 point) {
  using Internals = LevelSimulationInternals;
  // Both refusals are silent in every mode.
  if (!CanAffordMovingObject()) return CommandResult::Refuse(CommandRefusal::NotEnoughMoney);
  // The depth is limited before the play area test, so a point that is too deep is moved up to the
  // limit instead of being refused for its depth. The limited point is also the one recorded,
  // whereas the area marker records its point as given.
  const FixedVector2 at(point.X, MathUtil::Min(point.Y, levelState_->DepthLimit));
  if (!IsWithinPlayArea(at)) return CommandResult::Refuse(CommandRefusal::PointOutsideLevel);
  const auto charge = Internals::PrepareCharge(*this, config_->ScannerPrice,
                                               &LevelStatistics::MovingObjectSpending);
  // The dereference is sound because the factory repeats the IsWithinPlayArea test that this same
  // point has just passed. MovingObjectCreated is raised inside, so its handlers run before the
  // money is taken.
  MovingObject& scanner = *Internals::CreateMovingObject(*this, at);
  const CommandResult paid = Internals::Pay(*this, charge);
  MovingObjectBought.RaiseWith(this, [&] { return MovingObjectEventArgs{&scanner, paid.Cost()}; });
  MoneySpent.RaiseWith(this,
                       [&] { return SpendingEventArgs(scanner.Position.ToPacked(), paid.Cost()); });
  return paid.WithCreated(LastIndex(levelState_->MovingObjects.size()));
}

}  // namespace simulation
