#pragma once

// CampaignShopPanel: the campaign screen's panel of the round's offers (panel kind 1). Its
// entries are, first, one that opens the item shop (while the campaign has a shop), then one
// that spends one of the player's charges (while it has one unused), then one per offer of the
// round: its name, an icon by its kind, an owned mark, and a highlight until the player has
// looked at it. Selecting an offer shows its description with its values and its price;
// confirming buys it through the screen's offer request.
//
//   screen->ShowPanel(CampaignPanel::Kind::Offers);
//   panel->Select(2, title);   // the first offer when both leading entries are there
//   panel->Confirm();          // the screen's controller pays for it
//
// Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/panel_entry.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

// Beside an offer's panel entry: the mark shown while the player owns the offer.
class ShopEntry final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ShopEntry);

  platform::engine::Ref<platform::engine::GameObject> ownedMarker;

  // The mark, made under the entry when it has none.
  void ShowOwned(bool owned);
};

class CampaignShopPanel final : public CampaignPanel {
 public:
  ENGINE_COMPONENT(CampaignShopPanel);

  static constexpr const char* kEntryKey = "offers.row";
  static constexpr const char* kShopEntryKey = "campaign.offers.shop";
  // The caption of a panel with no entry this round.
  static constexpr const char* kEmptyKey = "campaign.offers.empty";
  static constexpr const char* kShopDescriptionKey = "campaign.offers.shop.description";
  static constexpr const char* kChargeEntryKey = "campaign.offers.charge";
  static constexpr const char* kChargeDescriptionKey = "campaign.offers.charge.description";
  static constexpr const char* kSecondTextKey = "campaign.offers.choose";
  // An offer's name and description: this prefix, its template id, and ".description".
  static constexpr const char* kNamePrefix = "campaign.offer.";
  static constexpr const char* kDescriptionSuffix = ".description";
  static constexpr const char* kMissingKey = "campaign.offers.missing";
  static constexpr const char* kPriceAffordableKey = "campaign.offers.price";
  static constexpr const char* kPriceExpensiveKey = "campaign.offers.price_expensive";
  // The saved game's list of seen keys holds an offer as this prefix and its template id.
  static constexpr const char* kSeenPrefix = "offer_seen_";
  // The kinds with their own icon, by template id, in icon order; any other kind has the sixth.
  static constexpr std::array<const char*, 5> kKindNames = {
      "loan-discount", "extra-walker", "scanner-discount", "price-discount", "offers"};

  platform::engine::Ref<platform::engine::Button> buyButton;
  platform::engine::Ref<platform::engine::Prefab> detailPanelPrefab;
  platform::engine::Ref<platform::engine::GameObject> detailPanel;
  // Six: five kinds and any other; the fifth also marks the shop entry, the first the charge.
  std::vector<platform::engine::Ref<platform::engine::Sprite>> kindIcons;
  platform::engine::Ref<platform::engine::AudioClip> confirmClip;
  platform::engine::Ref<platform::engine::GameObject> detailView;
  platform::engine::Ref<platform::engine::GameObject> ownedIndicator;
  platform::engine::Ref<platform::engine::Text> offerDescription;
  std::map<int32_t, std::string> entryTexts;
  // The number of each offer entry's offer, by index (offers are found again by it: the round's
  // list is replaced when the round moves on).
  std::map<int32_t, int32_t> entryOffers;

  CampaignShopPanel() { kind = Kind::Offers; }

  // The campaign has a shop, its stage is known and the round has reached the shop panel's.
  static bool IsShopOpen();
  void UpdateShown();
  void UpdateVisibility() override;
  void RefreshBadge() override { UpdateShown(); }
  void RefreshContent(bool) override { Build(); }
  void Build();
  void Select(int32_t index, const std::string& title);
  void Confirm();
  void Cancel();
  // The frame's confirm and cancel buttons.
  void Close() override { Confirm(); }
  void HideContent() override { Cancel(); }
  void OpenDetailPanel();
  void UseCharge();
  void Buy(const simulation::PricedOffer& offer);
  platform::engine::Ref<platform::engine::Sprite> GetKindIcon(const std::string& kindName) const;
  // The template's description with its values (a factor as its percentage off or above 1,
  // rounded to the nearest whole; other values to two decimals) and the price line.
  static std::string DescribeOffer(const simulation::PricedOffer& offer);
  static bool HasSeen(const std::string& templateId);
  // The running campaign's offer of that number, or none.
  static const simulation::PricedOffer* FindOffer(int32_t number);

 protected:
  void OnEnable() override;

 private:
  void OnOfferClicked(int32_t index, const std::string& title);
  void OnOfferHandled(bool done);
  base::Subscription stateSubscription_;
};

// The panel's place on the campaign screen: its entry prefab (registered by the call).
void WireCampaignShopPanel(CampaignShopPanel& panel);

}  // namespace frontend
