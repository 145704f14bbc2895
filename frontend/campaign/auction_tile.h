#pragma once

// AuctionTile: the campaign screen's panel of the auctions (panel kind 8). While the round's
// parcel is for sale its entries open the timed auction or the falling-price auction over the
// campaign screen.
//
//   screen->ShowPanel(CampaignPanel::Kind::Auction);
//   tile->OpenTimedAuction();
//
// Main thread only.

#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/lot_auction_view.h"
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

  platform::engine::Ref<platform::engine::Prefab> timedPrefab;
  platform::engine::Ref<platform::engine::Transform> screenParent;
  platform::engine::Ref<TimedAuctionPanel> timed;
  platform::engine::Ref<platform::engine::Prefab> lotPrefab;
  platform::engine::Ref<AuctionView> lot;

  AuctionTile() { kind = Kind::Auction; }

  void RefreshContent(bool flag) override;
  void RefreshBadge() override;
  // The round's parcel is for sale.
  static bool IsParcelForSale();
  void OpenTimedAuction();
  void OpenLotAuction();
};

// The auction screens' prefabs and the tile's wiring to them.
void RegisterAuctionPrefabs();
void WireAuctionTile(AuctionTile& tile,
                     const platform::engine::Ref<platform::engine::Prefab>& entry,
                     const platform::engine::Ref<platform::engine::Transform>& screenParent);

}  // namespace frontend
