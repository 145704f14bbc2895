#pragma once

// CardGameTile: the campaign screen's panel of the card game (panel kind 7). Its one entry, with
// the round's stake and prize, opens the card game's pop-up (made once, then shown again).
//
//   screen->ShowPanel(CampaignPanel::Kind::Cards);
//   tile->OpenGame();
//
// Main thread only.

#include <string>

#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/card_game_panel.h"
#include "platform/engine/core/prefab.h"

namespace frontend {

class CardGameTile final : public CampaignPanel {
 public:
  ENGINE_COMPONENT(CardGameTile);

  static constexpr int32_t kPlayEntry = 0;
  static constexpr const char* kPlayKey = "campaign.cards.play";

  platform::engine::Ref<platform::engine::Prefab> gamePrefab;
  platform::engine::Ref<platform::engine::Transform> gameParent;
  platform::engine::Ref<CardGamePanel> game;

  CardGameTile() { kind = Kind::Cards; }

  void RefreshContent(bool flag) override;
  void OpenGame();
};

// The card game's prefabs (its pop-up and a card) and the tile's wiring to them.
void RegisterCardGamePrefabs();
void WireCardGameTile(CardGameTile& tile,
                      const platform::engine::Ref<platform::engine::Prefab>& entry,
                      const platform::engine::Ref<platform::engine::Transform>& gameParent);

}  // namespace frontend
