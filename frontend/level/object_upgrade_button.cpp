/*
 * Binding ties the button to the view's attachment and subscribes to events that can change its
 * next upgrade, each of which leads to Refresh. Prices come from a level query on each call, so
 * nothing cached can go stale. Issuing sends the attachment's ID in a command, and the resulting
 * event, not the command's result, brings the refresh.
 */
#include "frontend/level/object_upgrade_button.h"

#include "frontend/core/localization.h"
#include "frontend/level/level_script.h"
#include "frontend/level/upgradable_object_view.h"
#include "platform/engine/core/game_object.h"
#include "simulation/model/level_node.h"
#include "simulation/model/storage_attachment.h"

namespace frontend {

void ObjectUpgradeButton::Bind(UpgradableObjectView& view,
                               platform::engine::Ref<LevelScript> level) {
  simulation::StorageAttachment* attachment = view.attachment;
  attachment_ = attachment;
  index_ = attachment != nullptr ? attachment->Id : -1;
  WorldButton::Bind(std::move(level), view.transform(), kTitleKey);
  if (attachment == nullptr) return;
  upgraded_ = attachment->Upgraded.Subscribe(
      [this](simulation::EventSender, const simulation::StorageAttachmentEventArgs&) {
        Refresh();
      });
  if (simulation::LevelNode* root = attachment->RootNode()) {
    // One handler serves both root events, but each subscription is kept separately so that
    // OnDestroy can end both.
    const auto refresh = [this](simulation::EventSender, const simulation::LevelNodeEventArgs&) {
      Refresh();
    };
    rootLevel_ = root->LevelChanged.Subscribe(refresh);
    rootPropagated_ = root->LevelPropagated.Subscribe(refresh);
  }
}

// The query takes the attachment by reference, so the null check has to come before the
// dereference. Without a level or attachment the answer is false, and Price gives 0.
bool ObjectUpgradeButton::CanAfford() const {
  return HasLevel() && attachment_ != nullptr &&
         levelScript->Query().CanAffordAttachmentUpgrade(*attachment_);
}

float ObjectUpgradeButton::Price() const {
  return HasLevel() && attachment_ != nullptr
             ? levelScript->Query().GetAttachmentUpgradePrice(*attachment_).ToFloat()
             : 0.0f;
}

void ObjectUpgradeButton::Refresh() {
  if (!HasLevel() || attachment_ == nullptr) return;
  // The top level is tested first, so a button with no further upgrade hides and its title stays
  // untouched.
  if (levelScript->Query().IsAttachmentAtMaxLevel(*attachment_)) {
    gameObject()->SetActive(false);
    return;
  }
  SetTitle(Localization::Get(kTitleKey));
}

simulation::CommandResult ObjectUpgradeButton::Issue() {
  return levelScript->Commands().Issue(simulation::CommandType::UpgradeStorageAttachment, index_);
}

void ObjectUpgradeButton::OnDestroy() {
  upgraded_.Unsubscribe();
  rootLevel_.Unsubscribe();
  rootPropagated_.Unsubscribe();
  WorldButton::OnDestroy();
}

}  // namespace frontend
