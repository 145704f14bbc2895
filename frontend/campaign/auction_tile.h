#pragma once

// AuctionTile: the campaign screen's panel of the auctions (panel kind 8). In a local campaign,
// while the round's parcel is for sale, its entries open the timed auction or the falling-price
// auction over the campaign screen; while the round's stage slots are not shared out, one more
// opens the stage auction. An online campaign game sells no parcel: the tile's one entry opens
// the stage auction screen for the player's bid list (the screen not modal), and once an
// auction round is over the tile opens it modal, in review of the round (OpenStageBidReview).
// With no entry the tile says that nothing is for sale this round.
//
//   screen->ShowPanel(CampaignPanel::Kind::Auction);
//   tile->OpenTimedAuction();
//   if (!tile->OpenStageBidReview(reached, false)) screen->RefreshPanels(reached, false);
//
// Main thread only.

#include <string>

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
  // The caption of a tile with no entry this round.
  static constexpr const char* kEmptyKey = "campaign.auction.empty";
  // A local tile's line under its title once the round's parcel is sold, or in a round without.
  static constexpr const char* kNoParcelKey = "campaign.auction.hint.none";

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
  void OnFrameBuilt() override;
  std::string GetTitle() const override;
  // The round's parcel is for sale: in a local campaign only.
  static bool IsParcelForSale();
  // A local campaign's round whose stage slots are not yet shared out: the player holds none.
  // An online campaign's round that takes bid lists (IsOnlineAuctionRound) while the player's
  // list has not gone, the player still in and the campaign not decided.
  static bool IsStageAuctionDue();
  // Whether the members send bid lists in that round of an online campaign (see the .cpp).
  static bool IsOnlineAuctionRound(const simulation::Campaign& campaign, int32_t round);
  void OpenTimedAuction();
  void OpenLotAuction();
  // The stage auction screen over the campaign screen: modal in a local campaign, for the bid
  // list in an online one.
  void OpenStageAuction();
  // Online, as the screen enters the round the members' progress reached: when the round just
  // over took bid lists, asks the service for its record and opens the stage auction screen
  // modal, in review of that round (the screen's current round while it shows), and answers
  // true; the review's buttons then enter the reached round. Without a record (or when the
  // service cannot be reached) the reached round is entered at once (RefreshPanels with
  // skipHints). False when there is no review: the caller enters the round.
  bool OpenStageBidReview(int32_t enteredRound, bool skipHints);
};

// The auction screens' prefabs and the tile's wiring to them.
void RegisterAuctionPrefabs();
void WireAuctionTile(AuctionTile& tile,
                     const platform::engine::Ref<platform::engine::Prefab>& entry,
                     const platform::engine::Ref<platform::engine::Transform>& screenParent);

}  // namespace frontend
