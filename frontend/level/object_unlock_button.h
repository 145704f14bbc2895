#pragma once

// ObjectUnlockButton: the world button on a storage attachment that unlocks rock digging for its
// network (101) at the configured price; it hides itself once the attachment, or its root node,
// is unlocked.
//
//   button->Bind(view, level);   // the view's attachment; shown by the view
//
// Main thread only.

#include "base/event.h"
#include "frontend/level/world_button.h"

namespace simulation {
class StorageAttachment;
}

namespace frontend {

class UpgradableObjectView;

class ObjectUnlockButton final : public WorldButton {
 public:
  ENGINE_COMPONENT(ObjectUnlockButton);

  static constexpr const char* kTitleKey = "level.attachment.unlock";

  void Bind(UpgradableObjectView& view, platform::engine::Ref<LevelScript> level);
  bool CanAfford() const override;
  float Price() const override;

 protected:
  void OnDestroy() override;
  simulation::CommandResult Issue() override;

 private:
  const simulation::StorageAttachment* attachment_ = nullptr;
  int32_t index_ = -1;
  base::Subscription unlocked_;
  base::Subscription rootUnlocked_;
};

}  // namespace frontend
