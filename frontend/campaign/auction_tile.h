#pragma once

// AuctionTile: the campaign screen's panel of the auctions (panel kind 8). While the round's
// parcel is for sale its entries open the timed auction or the falling-price auction over the
// campaign screen; while the round's stage slots are not shared out, one more opens the stage
// auction.
//
//   screen->ShowPanel(CampaignPanel::Kind::Auction);
//   tile->OpenTimedAuction();
//
// Main thread only.

#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/lot_auction_view.h"
#include "frontend/campaign/stage_auction_screen.h"
#include "frontend/campaign/timed_auction_panel.h"
#include "platform/engine/core/prefab.h"

namespace frontend {

class AuctionTile final : public CampaignPanel {
 public:
  ENGINE_COMPONENT(AuctionTile);

  static constexpr int32_t kTimedEntry = 0;
  static constexpr const char* kTimedKey = "campaign.auction.timed";
  static constexpr int32_t kLotEntry = 1;
  static constexpr const char* kLotKey = "campaign.auction.lot";
  static constexpr int32_t kStageEntry = 2;
  static constexpr const char* kStageKey = "campaign.auction.stage";

  platform::engine::Ref<platform::engine::Prefab> timedPrefab;
  platform::engine::Ref<platform::engine::Transform> screenParent;
  platform::engine::Ref<TimedAuctionPanel> timed;
  platform::engine::Ref<platform::engine::Prefab> lotPrefab;
  platform::engine::Ref<AuctionView> lot;
  platform::engine::Ref<platform::engine::Prefab> stagePrefab;
  platform::engine::Ref<StageAuctionScreen> stage;

  AuctionTile() { kind = Kind::Auction; }

  void RefreshContent(bool flag) override;
  void RefreshBadge() override;
  // The round's parcel is for sale.
  static bool IsParcelForSale();
  // A local campaign's round whose stage slots are not yet shared out: the player holds none.
  static bool IsStageAuctionDue();
  void OpenTimedAuction();
  void OpenLotAuction();
  // The stage auction screen, modal over the campaign screen.
  void OpenStageAuction();
};

// The auction screens' prefabs and the tile's wiring to them.
void RegisterAuctionPrefabs();
void WireAuctionTile(AuctionTile& tile,
                     const platform::engine::Ref<platform::engine::Prefab>& entry,
                     const platform::engine::Ref<platform::engine::Transform>& screenParent);

}  // namespace frontend
