#pragma once

// Small hand-built levels for the pipe network's tests: the standard configuration over an
// empty generated state, with the deposits, zones and finds a test places itself, and helpers
// to build and dig a network through the commands.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/fixed_triangle.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_state.h"
#include "testing/simulation/level_simulation_test_support.h"

namespace simulation::testing_support {

inline FixedQ16 Q(double v) { return FixedQ16::FromDouble(v); }
inline FixedQ16 I(int32_t v) { return FixedQ16::FromInt(v); }
inline FixedQ32 M(int32_t v) { return FixedQ32::FromInt(v); }
inline FixedVector2 P(double x, double y) { return FixedVector2(Q(x), Q(y)); }

// The standard level's configuration without free walkers (so nothing draws from the level's
// generator unless a test makes it), and with the depth limit at the full depth from the start.
inline LevelConfig NetworkConfig() {
  LevelConfig c = LoadConfig("standard");
  c.InitialWalkerCount = FixedQ16::Zero;
  c.DepthStartFraction = FixedQ16::One;
  return c;
}

// The state a fixture level is built from, before its simulation exists.
class NetworkLevel {
 public:
  explicit NetworkLevel(LevelConfig config = NetworkConfig())
      : config_(std::make_shared<const LevelConfig>(std::move(config))),
        state_(BareState(*config_)) {}

  const LevelConfig& Config() const { return *config_; }
  LevelState& State() { return *state_; }

  // A market at x with flat waves (an inlet node when the configuration gives it one).
  Market& AddMarket(FixedQ16 x) {
    auto market = std::make_unique<Market>(*config_, 0);
    market->X = x;
    market->BasePrice = Q(0.8);
    state_->Markets.push_back(std::move(market));
    return *state_->Markets.back();
  }

  // A deposit with a square outline of half side 0.7 x radius, full of the first kind (or of
  // the second).
  ObservableStore& AddStore(FixedVector2 centre, FixedQ16 radius, bool secondKind = false) {
    auto store = std::make_unique<ObservableStore>(*config_, centre, radius);
    const FixedQ16 h = FixedQ16::Mul(radius, Q(0.7));
    store->Outline = {
        FixedVector2(centre.X - h, centre.Y - h), FixedVector2(centre.X + h, centre.Y - h),
        FixedVector2(centre.X + h, centre.Y + h), FixedVector2(centre.X - h, centre.Y + h)};
    store->Contents = secondKind ? ContentPair::FromSecond(store->Capacity.Second)
                                 : ContentPair::FromFirst(store->Capacity.First);
    state_->Stores.push_back(std::move(store));
    return *state_->Stores.back();
  }

  // A rock zone of one square (two triangles) of the given corners.
  void AddRock(FixedVector2 low, FixedVector2 high) {
    state_->RockWells.emplace_back(Square(low, high));
  }
  void AddLava(FixedVector2 low, FixedVector2 high) {
    state_->LavaWells.emplace_back(Square(low, high), std::vector<FixedSegment>{});
  }
  void AddBuriedItem(FixedVector2 at) {
    auto item = std::make_unique<BuriedItem>();
    item->Position = at;
    state_->BuriedItems.push_back(std::move(item));
  }
  void AddArtifact(FixedVector2 at) {
    auto artifact = std::make_unique<Artifact>();
    artifact->Position = at;
    state_->Artifacts.push_back(std::move(artifact));
  }

  // The simulation over the state (once), with statistics and recording.
  std::unique_ptr<LevelSimulation> Build(FixedQ32 money = M(100000)) {
    state_->Money = money;
    auto simulation =
        std::make_unique<LevelSimulation>(std::move(state_), config_, true, true, false);
    return simulation;
  }

 private:
  static std::vector<FixedTriangle> Square(FixedVector2 low, FixedVector2 high) {
    return {FixedTriangle(low.X, low.Y, high.X, low.Y, high.X, high.Y),
            FixedTriangle(low.X, low.Y, high.X, high.Y, low.X, high.Y)};
  }

  std::shared_ptr<const LevelConfig> config_;
  std::unique_ptr<LevelState> state_;
};

// The attachment command 100 built at x; fails the test through the returned null otherwise.
inline StorageAttachment* PlaceAttachment(LevelSimulation& s, FixedQ16 x) {
  const CommandResult result = s.PlaceStorageAttachment(x);
  if (!result) return nullptr;
  return s.LevelState().StorageAttachments[static_cast<std::size_t>(result.CreatedIndex())].get();
}

inline LevelNode& RootOf(LevelSimulation& s, const StorageAttachment& attachment) {
  return *s.LevelState().Nodes[static_cast<std::size_t>(attachment.RootNodeIndex)];
}

// The link command 300 built, or null.
inline LevelLink* BuildLink(LevelSimulation& s, LevelNode& from, FixedVector2 to) {
  const CommandResult result = s.BuildLinkFromNode(from, to);
  if (!result) return nullptr;
  return s.LevelState().Links[static_cast<std::size_t>(result.CreatedIndex())].get();
}

// Ticks until the condition holds (at most `limit` ticks); returns the ticks run.
inline int32_t TickUntil(LevelSimulation& s, const std::function<bool()>& done,
                         int32_t limit = 5000) {
  int32_t ticks = 0;
  while (!done() && ticks < limit) {
    s.Tick();
    ++ticks;
  }
  return ticks;
}

}  // namespace simulation::testing_support
