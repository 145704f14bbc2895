/*
 * Ties a world button to one depot: Init hands the view's transform to WorldButton and watches the
 * depot's upgrades, and the overrides take price, affordability and the command's subject from
 * that depot.
 */
#include "frontend/level/connectable_upgrade_button.h"

#include "frontend/level/connectable_object_view.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/game_object.h"
#include "simulation/model/depot.h"

namespace frontend {

void ConnectableUpgradeButton::Init(ConnectableObjectView& view,
                                    platform::engine::Ref<LevelScript> level) {
  simulation::Depot* depot = view.depot;
  depot_ = depot;
  WorldButton::Bind(std::move(level), view.transform(), kTitleKey);
  // Init may run again for another depot, and upgrades of the earlier one must no longer reach
  // this button.
  upgraded_.Unsubscribe();
  if (depot == nullptr) return;
  upgraded_ = depot->Upgraded.Subscribe(
      [this](simulation::EventSender, const simulation::DepotEventArgs&) { OnUpgraded(); });
}

bool ConnectableUpgradeButton::CanAfford() const {
  return HasLevel() && depot_ != nullptr && levelScript->Query().CanAffordDepotUpgrade(*depot_);
}

// Without a level or a depot this is 0 while CanAfford is false, so 0 alone does not mean free.
float ConnectableUpgradeButton::Price() const {
  return HasLevel() && depot_ != nullptr
             ? levelScript->Query().GetDepotUpgradePrice(*depot_).ToFloat()
             : 0.0f;
}

void ConnectableUpgradeButton::OnUpgraded() {
  if (HasLevel() && depot_ != nullptr && levelScript->Query().IsDepotAtMaxLevel(*depot_)) {
    gameObject()->SetActive(false);
  }
}

// Needs levelScript to be set. Without a depot the command carries the id -1.
simulation::CommandResult ConnectableUpgradeButton::Issue() {
  return levelScript->Commands().Issue(simulation::CommandType::UpgradeDepot,
                                       depot_ != nullptr ? depot_->Id : -1);
}

void ConnectableUpgradeButton::OnDestroy() {
  upgraded_.Unsubscribe();
  WorldButton::OnDestroy();
}

}  // namespace frontend
