#pragma once

// CampaignItemPanel: a panel of the campaign screen bound to one shop item of the campaign
// definition (the item whose id is the lower-case name of the panel's kind). Its badge shows only
// while the player holds that item more than once; opening it shows a prefab loaded in the
// background (at once when loaded, else in the first frame after the load) and switches the
// screen to a given panel.
//
//   panel->kind = CampaignPanel::Kind::Cards;   // bound to the item "cards"
//   panel->Open(CampaignPanel::Kind::Hub);
//
// Main thread only.

#include <string>

#include "frontend/campaign/campaign_panel.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "simulation/campaign/campaign_definition.h"

namespace frontend {

class CampaignItemPanel final : public CampaignPanel {
 public:
  ENGINE_COMPONENT(CampaignItemPanel);

  static constexpr const char* kPrefabPath = "Campaign/ItemPanel";

  std::string prefabPath = kPrefabPath;
  // The definition's item the panel stands for, when there is one.
  const simulation::ShopItem* item = nullptr;
  platform::engine::Ref<platform::engine::GameObject> instance;

  void UpdateVisibility() override;
  // The player holds the panel's item more than once.
  bool PlayerHoldsItemTwice() const;
  void Open(Kind target);
  bool IsInstanceReady() const { return static_cast<bool>(instance); }

 protected:
  void Start() override;

 private:
  platform::engine::IEnumerator Load();
  platform::engine::IEnumerator ShowWhenReady();
};

}  // namespace frontend
