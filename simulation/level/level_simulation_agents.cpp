// The surface agents and timers of the tick: scanners, walkers, the area marker and reveal
// timers, and the scanner's choice of its next target.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulation/core/lcg_random.h"
#include "simulation/core/random.h"
#include "simulation/core/wrapping.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/geometry.h"
#include "simulation/model/lava_piece_ref.h"
#include "simulation/model/math_util.h"
#include "simulation/model/terrain_grid.h"

namespace simulation {

namespace {

// A random hop redraws until it lands at least ScannerMinHop from the scanner. A configuration
// whose ranges and clamps leave no such point (a wander range below the least hop, a scanner
// pressed into a corner of a narrow depth band) would draw for ever and hang the tick. After
// this many passes (two draws each) the hop takes the farthest point it drew, the first of
// equals: the scanner still moves as far as it can. With the sample levels' ranges even a
// scanner in a corner of the level with the depth band pinned to one y draws a short hop with
// a probability of 0.7, so all passes fail with a probability of 0.7^128, about 1e-20.
constexpr int32_t kHopPasses = 128;

}  // namespace

// Scanners move, sample the terrain and find buried items and artifacts.
void LevelSimulationInternals::StepMovingObjects(S& s) {
  const LevelConfig& c = *s.config_;
  simulation::LevelState& state = *s.levelState_;
  const FixedQ16 dt = c.SecondsPerTick;
  const FixedQ16 time = s.Time();
  const FixedQ16 step = FixedQ16::Mul(c.ScannerSpeed, dt);
  const FixedQ32 arrival = FixedQ32::FromQ16(FixedQ16::Mul(step, step));
  const FixedQ16 findPoint = FixedQ16::Mul(c.ScannerFindPoint, c.ScannerDwellTime);
  const int32_t samples = c.ScannerSampleCount.FloorToInt();
  for (std::size_t i = 0; i < state.MovingObjects.size(); ++i) {
    MovingObject& scanner = *state.MovingObjects[i];
    if (scanner.IsDone) continue;
    if (WrapSub32(time.raw, scanner.StartTime) < c.ScannerStartDelay.raw) continue;
    const auto raise = [&](Event<MovingObjectEventArgs>& event) {
      event.RaiseWith(&s, [&] { return MovingObjectEventArgs{&scanner}; });
    };

    if (scanner.Position != scanner.Target) {
      // Travelling: arrival and sampling never happen in the same tick.
      scanner.DwellTime = FixedQ16::Zero;
      if (FixedVector2::SqrDistance(scanner.Position, scanner.Target) < arrival) {
        scanner.Position = scanner.Target;
      } else {
        const FixedVector2 n = (scanner.Target - scanner.Position).Normalized();
        scanner.Position = FixedVector2(scanner.Position.X + FixedQ16::Mul(n.X, step),
                                        scanner.Position.Y + FixedQ16::Mul(n.Y, step));
      }
      continue;
    }

    // At the target: one sample on the first tick, however long the scanner dwells.
    if (scanner.DwellTime.raw == 0) {
      scanner.SampleCount = WrapAdd32(scanner.SampleCount, 1);
      state.TerrainGrid->ClearQuarterAt(scanner.Position);
    }
    scanner.DwellTime = scanner.DwellTime + dt;

    // The find point is crossed in this tick.
    if (scanner.DwellTime >= findPoint && scanner.DwellTime - dt < findPoint) {
      if (c.ScannerFindsBuriedItems.raw > 0) {
        if (BuriedItem* item = s.FindBuriedItemAt(scanner.Position)) {
          item->IsFound = true;
          item->Found.RaiseWith(&s, [&] { return BuriedItemEventArgs{item}; });
          state.ExtensionsLeft = WrapAdd32(state.ExtensionsLeft, 1);
          if (s.statistics_) s.statistics_->BuriedItemFound = true;
          s.BuriedItemFound.RaiseWith(&s, [&] { return BuriedItemFoundEventArgs{item}; });
          scanner.IsDone = true;
          raise(scanner.Finished);
        }
      }
      if (c.ScannerFindsArtifacts.raw > 0) {
        if (Artifact* artifact = s.FindArtifactAt(scanner.Position)) {
          artifact->IsFound = true;
          artifact->Found.RaiseWith(&s, [&] { return ArtifactEventArgs{artifact}; });
          if (s.statistics_) s.statistics_->LastArtifactKey = artifact->Key;
          s.ArtifactFound.RaiseWith(&s, [&] { return ArtifactFoundEventArgs{artifact}; });
          scanner.IsDone = true;
          raise(scanner.Finished);
        }
      }
    }

    // The end of the dwell, whatever the find did.
    if (scanner.DwellTime >= c.ScannerDwellTime) {
      if (scanner.SampleCount < samples) {
        scanner.Target = ChooseScannerTarget(s, scanner);
        raise(scanner.Retargeted);
      } else {
        scanner.IsDone = true;
        raise(scanner.Finished);
      }
    }
  }
}

FixedVector2 LevelSimulationInternals::ChooseScannerTarget(S& s, const MovingObject& scanner) {
  const LevelConfig& c = *s.config_;
  simulation::LevelState& state = *s.levelState_;
  const FixedVector2 p = scanner.Position;
  LcgRandom& random = state.Random;

  // A lava piece in range, one per zone for the whole level.
  if (c.ScannerLavaRange.raw > 0) {
    const FixedQ32 range = FixedQ32::FromQ16(c.ScannerLavaRange);
    std::vector<LavaPieceRef> pieces;
    for (std::size_t i = 0; i < state.LavaWells.size(); ++i) {
      const auto zone = static_cast<int32_t>(i);
      if (std::find(state.ScannedLavaZones.begin(), state.ScannedLavaZones.end(), zone) !=
          state.ScannedLavaZones.end()) {
        continue;
      }
      const LavaWell& well = state.LavaWells[i];
      if (!Geometry::CircleOverlapsRect64(p.X, p.Y, range, well.MinX, well.MaxX, well.MinY,
                                          well.MaxY)) {
        continue;
      }
      for (std::size_t j = 0; j < well.Lavas.size(); ++j) {
        if (FixedVector2::SqrDistance(well.Lavas[j].Centroid(), p) < range) {
          pieces.push_back(LavaPieceRef{zone, static_cast<int32_t>(j)});
        }
      }
    }
    if (!pieces.empty()) {
      const LavaPieceRef piece = Random::PickFromSequence(random, pieces);
      state.ScannedLavaZones.push_back(piece.ZoneIndex);
      return state.LavaWells[static_cast<std::size_t>(piece.ZoneIndex)]
          .Lavas[static_cast<std::size_t>(piece.TriangleIndex)]
          .Centroid();
    }
  }

  // A deposit of the second kind near the scanner, each once for the whole level. From rules
  // version 12 a deposit is near when a corner of its outline is; before, when its centre is.
  if (c.ScannerStoreRadius.raw > 0) {
    const FixedQ32 radius = FixedQ32::FromQ16(c.ScannerStoreRadius);
    const bool byCorner = s.rulesVersion_ >= 12;
    std::vector<ObservableStore*> candidates;
    for (const auto& store : state.Stores) {
      if (!(store->Contents.Second > FixedQ32::Zero)) continue;
      if (std::find(state.ScannedStores.begin(), state.ScannedStores.end(), store.get()) !=
          state.ScannedStores.end()) {
        continue;
      }
      bool near = false;
      if (byCorner) {
        for (const FixedVector2 corner : store->Outline) {
          if (FixedVector2::SqrDistance(corner, p) < radius) {
            near = true;
            break;
          }
        }
      } else {
        near = FixedVector2::SqrDistance(store->Position, p) < radius;
      }
      if (near) candidates.push_back(store.get());
    }
    if (!candidates.empty()) {
      ObservableStore* store = Random::PickFromSequence(random, candidates);
      state.ScannedStores.push_back(store);
      return store->Position;
    }
  }

  // A random hop of at least ScannerMinHop, inside the level and the depth band.
  FixedVector2 farthest;
  FixedQ16 farthestDistance;
  for (int32_t pass = 0; pass < kHopPasses; ++pass) {
    const FixedQ16 x =
        MathUtil::ClampFixed(random.NextFixed(p.X - c.ScannerWanderX, c.ScannerWanderX + p.X),
                             -c.HalfWidth, c.HalfWidth);
    const FixedQ16 y =
        MathUtil::ClampFixed(random.NextFixed(p.Y - c.ScannerWanderY, c.ScannerWanderY + p.Y),
                             c.ScannerDepthMargin, state.DepthLimit - c.ScannerDepthMargin);
    const FixedVector2 hop(x, y);
    const FixedQ16 distance = FixedVector2::Distance(hop, p);
    if (distance >= c.ScannerMinHop) return hop;
    if (pass == 0 || distance > farthestDistance) {
      farthest = hop;
      farthestDistance = distance;
    }
  }
  s.logger_->warn("ChooseScannerTarget: no hop of {} within {} draws; the farthest drawn is taken",
                  c.ScannerMinHop.ToString(), kHopPasses);
  return farthest;
}

// Walkers walk their paths.
void LevelSimulationInternals::StepWalkers(S& s) {
  const LevelConfig& c = *s.config_;
  simulation::LevelState& state = *s.levelState_;
  const FixedQ16 dt = c.SecondsPerTick;
  const FixedQ16 step = FixedQ16::Mul(c.WalkerSpeed, dt);
  for (std::size_t i = 0; i < state.Walkers.size(); ++i) {
    Walker& walker = *state.Walkers[i];
    if (walker.IsDone) continue;
    const auto raise = [&](Event<WalkerEventArgs>& event) {
      event.RaiseWith(&s, [&] { return WalkerEventArgs(&walker); });
    };
    if (walker.IsFixed) {
      // An empty path is out of range (the factory always builds one point at least).
      const FixedQ16 last = walker.PathX.at(walker.PathX.size() - 1);
      walker.X = last;
      walker.PreviousX = last;
      walker.IsDone = true;
      raise(walker.Finished);
      continue;
    }
    const FixedQ16 point = walker.CurrentPoint();
    walker.X = MathUtil::ClampFixed(point, walker.X - step, walker.X + step);
    if (walker.X != point) {
      walker.PreviousX = walker.X;
      continue;
    }
    if (walker.IsAtLastPoint()) {
      walker.IsDone = true;
      raise(walker.Finished);
    } else {
      // Arrived in this tick.
      if (walker.X != walker.PreviousX) raise(walker.Moved);
      walker.WaitTimer = walker.WaitTimer - dt;
      if (walker.WaitTimer.raw <= 0) {
        walker.Advance();
        raise(walker.PointReached);
      }
    }
    walker.PreviousX = walker.X;
  }
}

// The area marker charges while it stays still.
void LevelSimulationInternals::StepHelper(S& s) {
  simulation::LevelState& state = *s.levelState_;
  if (state.AreaMarker == nullptr) return;
  const LevelConfig& c = *s.config_;
  AreaMarker& marker = *state.AreaMarker;
  // A marker that stayed where it was (most ticks) moved 0, the root of 0: none is taken.
  const FixedQ16 moved = marker.LastPoint == marker.Point
                             ? FixedQ16::Zero
                             : FixedVector2::Distance(marker.LastPoint, marker.Point);
  marker.Disturbance = FixedQ16::Mul(c.MarkerDisturbanceDecay, marker.Disturbance) +
                       MathUtil::Min(c.MarkerDisturbanceStepMax,
                                     FixedQ16::Mul(c.MarkerDisturbancePerDistance, moved));
  if (marker.IsWithinPlayArea() && marker.Disturbance < c.MarkerDisturbanceLimit) {
    // 1.0 for a marker that has not moved, falling to 0 at the settle threshold and below it
    // beyond.
    const FixedQ16 settle = FixedQ16::Mul(c.MarkerSettleScale, c.SecondsPerTick);
    const FixedQ16 growth =
        MathUtil::Lerp(FixedQ16::Zero, FixedQ16::One,
                       MathUtil::InverseLerp(marker.Disturbance, settle, FixedQ16::Zero));
    if (s.ComputeHelperPrice(marker.Amount + growth) < state.Money) {
      marker.Amount = marker.Amount + growth;
    }
  }
  marker.LastPoint = marker.Point;
}

// Reveal timers wear the cover away and expire.
void LevelSimulationInternals::StepRevealTimers(S& s) {
  const LevelConfig& c = *s.config_;
  simulation::LevelState& state = *s.levelState_;
  auto& timers = state.RevealTimers;
  const FixedQ16 dt = c.SecondsPerTick;
  for (std::size_t i = 0; i < timers.size(); ++i) {
    RevealTimer& timer = *timers[i];
    timer.Age = WrapAdd32(timer.Age, 1);
    timer.Countdown = timer.Countdown - dt;
    if (timer.Countdown.raw <= 0) {
      // Reloaded, not added to: the overshoot is dropped.
      timer.Countdown = c.RevealInterval;
      state.TerrainGrid->RevealArea(timer.Position, timer.Radius, c.RevealStrength);
    }
  }
  const auto expired = [&](const std::unique_ptr<RevealTimer>& timer) {
    return WrapMul32(timer->Age, dt.raw) > c.RevealLifetime.raw;
  };
  bool any = false;
  for (std::size_t i = 0; i < timers.size(); ++i) {
    if (!expired(timers[i])) continue;
    any = true;
    RevealTimer* timer = timers[i].get();
    s.RevealTimerRemoved.RaiseWith(&s, [&] { return RevealTimerEventArgs{timer}; });
  }
  if (any) timers.erase(std::remove_if(timers.begin(), timers.end(), expired), timers.end());
}

}  // namespace simulation
