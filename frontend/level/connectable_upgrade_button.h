#pragma once

// ConnectableUpgradeButton: the world button on a depot that upgrades it (201) at its next
// level's price; after the last upgrade it hides itself.
//
//   button->Init(view, level);   // ConnectableObjectView::Bind does this
//
// Main thread only.

#include "base/event.h"
#include "frontend/level/world_button.h"

namespace simulation {
class Depot;
}

namespace frontend {

class ConnectableObjectView;

class ConnectableUpgradeButton final : public WorldButton {
 public:
  ENGINE_COMPONENT(ConnectableUpgradeButton);

  static constexpr const char* kTitleKey = "level.depot.upgrade";

  void Init(ConnectableObjectView& view, platform::engine::Ref<LevelScript> level);
  const simulation::Depot* Record() const { return depot_; }
  void SetRecord(const simulation::Depot* depot) { depot_ = depot; }
  bool CanAfford() const override;
  float Price() const override;

 protected:
  void OnDestroy() override;
  simulation::CommandResult Issue() override;

 private:
  void OnUpgraded();

  const simulation::Depot* depot_ = nullptr;
  base::Subscription upgraded_;
};

}  // namespace frontend
