#pragma once

// The hub's sub-screens, each the root component of a prefab the hub loads on demand: the level
// menu (what the next level is, and the button that plays it), the round's result (the
// standings; in an online campaign the members' latest level results as the service holds them)
// and the stage overview (the stage of the round and its level slots).
//
//   Ref<CampaignLevelMenu> menu = Object::Instantiate(prefab->As<CampaignLevelMenu>(), screen);
//   menu->Play();   // the screen's controller starts the level
//
// Main thread only.

#include <vector>

#include "frontend/campaign/campaign_entry_row.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class CampaignLevelMenu final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignLevelMenu);

  static constexpr const char* kTitleKey = "campaign.level.title";
  static constexpr const char* kDetailsKey = "campaign.level.details";

  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> detailsText;

  // Asks the screen's controller for the level (the request the hub's next-level entry leads to).
  void Play();
  // Back to the screen.
  void Close();
  void Refresh();

 protected:
  // While the menu is open the screen's hint bubble waits behind it: drawn over it, a hint
  // covered Back and Play.
  void OnEnable() override;
  void OnDisable() override;
};

// The round's result: the participants' money and shares; in an online campaign game, per member
// of the held campaign state (the player first), the money of the member's latest level result
// and its share.
class CampaignResultView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignResultView);

  static constexpr const char* kTitleKey = "campaign.result.title";
  static constexpr const char* kLineKey = "campaign.result.line";
  static constexpr const char* kOnlineTitleKey = "campaign.result.online.title";
  static constexpr const char* kOnlineLineKey = "campaign.result.online.line";
  static constexpr const char* kNoResultKey = "campaign.result.online.none";

  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> standingsText;

  void Close();
  // The online standings in an online campaign game, the local ones otherwise.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }

 private:
  void RefreshLocal();
  void RefreshOnline();
};

class StageInfoView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StageInfoView);

  static constexpr const char* kTitleKey = "campaign.stage.title";

  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Transform> rowParent;
  platform::engine::Ref<platform::engine::Prefab> rowPrefab;
  CampaignColourPalette palette;

  void Close();
  // The stage of the running campaign's round and its level slots.
  void Setup();

 protected:
  void Start() override { Setup(); }

 private:
  std::vector<platform::engine::Ref<CampaignEntryRow>> rows_;
};

}  // namespace frontend
