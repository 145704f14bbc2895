#pragma once

// CampaignScreenController: answers the campaign screen's requests for a campaign of the saved
// game. Each request is checked against the campaign before anything changes (an item the player
// does not own is not sold, a repayment needs the loans, a purchase the money) and answered
// through its callback: true when done, false when refused. On every change of the screen's state
// it turns one pending campaign event into a hint (so events show one at a time), warns once per
// round while the player is in debt, refreshes the rows' labels, reports to the platform service
// and saves. It keeps the profile's campaign records: the won flags (by family and variant mark)
// and the best stage of families A and B, each saved and uploaded to the cloud when it changes.
// A bought upgrade is marked in the profile (its title key) and may complete an upgrade kind's
// achievement. The screen hears of the end through its player-won (FlagOnEvent) and
// campaign-lost (FlagOffEvent) events.
//
//   auto controller = std::make_unique<CampaignScreenController>(campaign, screen);
//   screen.LoanTakeRequested.Raise({[](bool done) { ... }, 2});
//
// Main thread only; it lives as long as the screen that made it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "frontend/campaign/artifact_offer.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

class CampaignUI;

class CampaignScreenController {
 public:
  // A sale at this price or more unlocks kHighSaleAchievement.
  static constexpr int32_t kHighSalePrice = 2000;
  static constexpr std::string_view kHighSaleAchievement = "campaign.high_sale";
  static constexpr std::string_view kFullShopAchievement = "campaign.full_shop";
  // The upgrade kinds whose every upgrade owned unlocks an achievement: kinds 1 to 3 in a
  // campaign of family B, kind 4 in one of family A. "upgrade" is the kind of an item whose
  // definition names none (every shipped upgrade).
  struct UpgradeKind {
    std::string_view kind;
    std::string_view achievement;
  };
  static constexpr UpgradeKind kUpgradeKinds[4] = {
      {"upgrade", "campaign.upgrades.b_all"},
      {"scanner", "campaign.upgrades.b_scanners"},
      {"licence", "campaign.upgrades.b_licences"},
      {"upgrade", "campaign.upgrades.a_all"},
  };
  // Texts.
  static constexpr const char* kDebtWarningKey = "campaign.event.debt";
  static constexpr const char* kEliminatedKey = "campaign.event.player_out";
  // The player won: a campaign of family A with and without the variant mark, any other.
  static constexpr const char* kPlayerWonVariantAKey = "campaign.event.player_won_a_variant";
  static constexpr const char* kPlayerWonAKey = "campaign.event.player_won_a";
  static constexpr const char* kPlayerWonKey = "campaign.event.player_won";
  static constexpr const char* kOtherOutKey = "campaign.event.other_out";
  // Another participant won: a campaign of family A (no name), any other.
  static constexpr const char* kOtherWonAKey = "campaign.event.other_won_a";
  static constexpr const char* kOtherWonKey = "campaign.event.other_won";
  static constexpr const char* kMajorityPlayerKey = "campaign.event.majority_player";
  static constexpr const char* kMajorityOtherKey = "campaign.event.majority_other";
  static constexpr const char* kDebtLimitKey = "campaign.event.debt_limit";
  static constexpr const char* kTieKey = "campaign.event.tie";
  static constexpr const char* kParcelKey = "campaign.event.parcel";
  static constexpr const char* kNameValue = "name";
  static constexpr const char* kValueValue = "value";
  static constexpr const char* kShareValue = "share";
  // The title of an artifact offer: the trader's.
  static constexpr const char* kArtifactOfferTitleKey = "campaign.artifacts.offer.title";

  CampaignScreenController(std::shared_ptr<simulation::Campaign> campaign, CampaignUI& screen);
  ~CampaignScreenController();
  CampaignScreenController(const CampaignScreenController&) = delete;
  CampaignScreenController& operator=(const CampaignScreenController&) = delete;

  const std::shared_ptr<simulation::Campaign>& Campaign() const { return campaign_; }

  // Request answers (each also reachable through the screen's events).
  bool SellItem(const simulation::ShopItem& item);
  bool BuyItem(const simulation::ShopItem& item);
  // BuyItem, and once bought: the upgrade's title key marked in the profile and the upgrade
  // kinds' achievements. A refused purchase marks nothing.
  bool BuyUpgrade(const simulation::ShopItem& item);
  // Pays a round offer once; false without the money or when it is paid for already.
  bool BuyOffer(const simulation::PricedOffer& offer);
  bool CashIn();
  bool TakeLoan(int32_t units);
  bool RepayLoan(int32_t units);
  // The same answers on any campaign (the online controller applies them once the service
  // accepted the request).
  static bool CashIn(simulation::Campaign& campaign);
  static bool TakeLoan(simulation::Campaign& campaign, int32_t units);
  static bool CanRepayLoan(const simulation::Campaign& campaign, int32_t units);
  static bool RepayLoan(simulation::Campaign& campaign, int32_t units);
  void PlayLevel();
  // The round's artifact deals as offers (taken ones too: the panel hides them), and one
  // taken: a buy needs the money, a sale a held artifact; each marks its deal taken.
  std::vector<ArtifactOffer> ArtifactOffers() const;
  // The records request (the artifact panel's ArtifactOffersRequested): its callback receives
  // the campaign's last record list, the round's artifact deals, as ArtifactOffers gives them.
  void OnRequestRecords(const OfferListRequestArgs& request) const;
  bool BuyArtifact(const std::string& key, int32_t price);
  bool SellArtifact(const std::string& key, int32_t price);
  // One pending campaign event as a hint, and the round's debt warning.
  void ProcessNextEvent();
  void ReportToPlatform();
  // UpdateBestStage, then ReportToPlatform (when the screen is ready).
  void Refresh();
  // The current stage becomes the profile's best stage of the campaign's family (A or B) when it
  // is higher; then the profile is saved and uploaded. Equal or lower, or no family: nothing.
  void UpdateBestStage();
  int32_t LastWarnedRound() const { return lastWarnedRound_; }

 private:
  void OnScreenStateChanged();
  void Subscribe();

  std::shared_ptr<simulation::Campaign> campaign_;
  CampaignUI& screen_;
  int32_t lastWarnedRound_ = -1;
  base::Subscription subscriptions_[14];
};

}  // namespace frontend
