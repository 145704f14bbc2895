#pragma once

// ObjectUpgradeButton: the world button on a storage attachment that upgrades it (102) at its
// next level's price. After each upgrade (and when its root node changes level) it refreshes its
// price and title, and it hides itself at the top level.
//
//   button->Bind(view, level);
//
// Main thread only.

#include "base/event.h"
#include "frontend/level/world_button.h"

namespace simulation {
class StorageAttachment;
}

namespace frontend {

class UpgradableObjectView;

class ObjectUpgradeButton final : public WorldButton {
 public:
  ENGINE_COMPONENT(ObjectUpgradeButton);

  static constexpr const char* kTitleKey = "level.attachment.upgrade";

  void Bind(UpgradableObjectView& view, platform::engine::Ref<LevelScript> level);
  bool CanAfford() const override;
  float Price() const override;
  // Hidden at the top level; else the title and price of the next upgrade.
  void Refresh();

 protected:
  void OnDestroy() override;
  simulation::CommandResult Issue() override;

 private:
  const simulation::StorageAttachment* attachment_ = nullptr;
  int32_t index_ = -1;
  base::Subscription upgraded_;
  base::Subscription rootLevel_;
  base::Subscription rootPropagated_;
};

}  // namespace frontend
