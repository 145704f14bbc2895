/*
 * Sizes a deposit from its radius, adds full deposits to a running level and reports changes of
 * its two flags. CreateAt builds and outlines the deposit while it still owns it, then hands it to
 * the level state. Both flag changes raise their event before storing, so handlers can compare the
 * old and new value.
 */
#include "simulation/model/observable_store.h"

#include <utility>

#include "simulation/core/lcg_random.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_state.h"
#include "simulation/model/object_placement_generator.h"
#include "simulation/model/simulation_context.h"

namespace simulation {

ObservableStore::ObservableStore(const LevelConfig& configuration, FixedVector2 position,
                                 FixedQ16 radius)
    : Position(position), Radius(radius), RadiusSquared(FixedQ16::Mul(radius, radius)) {
  // The square is widened to FixedQ32 first, so the products with pi are not formed in FixedQ16.
  // With radius 2 and a first density of 0.5, the area term is 4 and Capacity.First is about 6.28.
  const FixedQ32 area = FixedQ32::FromQ16(RadiusSquared);
  Capacity = ContentPair(
      FixedQ32::Mul(FixedQ32::Mul(FixedQ32::FromQ16(configuration.StoreFirstDensity), FixedQ32::Pi),
                    area),
      FixedQ32::Mul(
          FixedQ32::Mul(FixedQ32::FromQ16(configuration.StoreSecondDensity), FixedQ32::Pi), area));
}

ObservableStore& ObservableStore::CreateAt(SimulationContext& simulation,
                                           const LevelDefinition& settings, FixedQ16 radius,
                                           FixedVector2 position) {
  auto store = std::make_unique<ObservableStore>(simulation.Config(), position, radius);
  // Only First is filled, so GetRoomLeft starts out as the whole of Capacity.Second.
  store->Contents = store->Contents + ContentPair::FromFirst(store->Capacity.First);
  LcgRandom random = LcgRandom::CreateFromInt(0);
  // Must run before the push_back: if it throws, the local pointer frees the deposit and Stores is
  // untouched.
  ObjectPlacementGenerator::GenerateStoreOutline(*store, settings, random);
  std::vector<std::unique_ptr<ObservableStore>>& stores = simulation.State().Stores;
  stores.push_back(std::move(store));
  // Refers to the heap object, not the vector slot, so later growth of Stores does not invalidate
  // it.
  return *stores.back();
}

void ObservableStore::SetIsGrowing(bool value) {
  if (isGrowing_ == value) return;
  GrowingChanged.RaiseWith(this, [this, value] {
    return ObservableStoreFlagEventArgs{this, isGrowing_, value};
  });
  isGrowing_ = value;
}

void ObservableStore::ChangeIsAvailable(bool value) {
  // Does no comparison itself; SetIsAvailable has already established that the value differs.
  AvailableChanged.RaiseWith(this, [this, value] {
    return ObservableStoreFlagEventArgs{this, isAvailable_, value};
  });
  isAvailable_ = value;
}

FixedQ32 ObservableStore::GetRoomLeft() const { return Capacity.Second - Contents.Second; }

std::unique_ptr<ObservableStore> ObservableStore::Clone() const {
  return std::make_unique<ObservableStore>(*this);
}

}  // namespace simulation
