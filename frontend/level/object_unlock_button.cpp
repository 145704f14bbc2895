/*
 * Binding ties the button to the view's attachment and subscribes to two unlock events, either of
 * which hides the button. Price and affordability are asked of the level on each call rather than
 * stored. Pressing it turns into a command that names the attachment by its ID.
 */
#include "frontend/level/object_unlock_button.h"

#include "frontend/level/level_script.h"
#include "frontend/level/upgradable_object_view.h"
#include "platform/engine/core/game_object.h"
#include "simulation/model/level_node.h"
#include "simulation/model/storage_attachment.h"

namespace frontend {

void ObjectUnlockButton::Bind(UpgradableObjectView& view,
                              platform::engine::Ref<LevelScript> level) {
  simulation::StorageAttachment* attachment = view.attachment;
  attachment_ = attachment;
  // The ID is copied because commands carry a number, not a pointer; -1 stands for no attachment.
  index_ = attachment != nullptr ? attachment->Id : -1;
  WorldButton::Bind(std::move(level), view.transform(), kTitleKey);
  if (attachment == nullptr) return;
  const auto hide = [this] { gameObject()->SetActive(false); };
  unlocked_ = attachment->Unlocked.Subscribe(
      [hide](simulation::EventSender, const simulation::StorageAttachmentEventArgs&) { hide(); });
  if (simulation::LevelNode* root = attachment->RootNode()) {
    rootUnlocked_ = root->Unlocked.Subscribe(
        [hide](simulation::EventSender, const simulation::LevelNodeEventArgs&) { hide(); });
  }
}

bool ObjectUnlockButton::CanAfford() const {
  return HasLevel() && levelScript->Query().CanAffordAttachmentUnlock();
}

float ObjectUnlockButton::Price() const {
  return HasLevel() ? levelScript->Query().AttachmentUnlockPrice().ToFloat() : 0.0f;
}

simulation::CommandResult ObjectUnlockButton::Issue() {
  return levelScript->Commands().Issue(simulation::CommandType::UnlockStorageAttachment, index_);
}

void ObjectUnlockButton::OnDestroy() {
  // The handlers capture this button, so they must be gone before it is.
  unlocked_.Unsubscribe();
  rootUnlocked_.Unsubscribe();
  WorldButton::OnDestroy();
}

}  // namespace frontend
