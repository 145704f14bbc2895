#pragma once

// ShopPanel: the campaign screen's shop of one item kind. Its rows list first what the player may
// buy now, then what the player owns (the latest first), under a heading each; a row the player
// has not looked at yet is marked, and the panel's badge shows while such rows exist or while an
// item of its kind became available this round. Selecting a row shows the item's details (in the
// frame, or in the sliding drawer when the item has a picture); confirming hands the item to the
// screen's purchase request.
//
//   screen->ShowPanel(CampaignPanel::Kind::Shop);   // rows built by RefreshContent
//   shop->SelectShopEntry(0, title);                // then the frame's confirm buys it
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/slide_panel.h"
#include "frontend/menus/language_dropdown.h"
#include "platform/engine/ui/image.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

enum class ShopKind : int32_t { Upgrade = 0 };

// The kind's name as items write it ("upgrade").
std::string ShopKindName(ShopKind kind);

// What a shop panel lists for a participant: the items of the kind it may buy now, in
// definition order, and those of the kind it owns, the latest bought first.
struct ShopListing {
  std::vector<const simulation::ShopItem*> Available;
  std::vector<const simulation::ShopItem*> Owned;
};
ShopListing ListShop(const simulation::Campaign& campaign, const simulation::Participant& who,
                     std::string_view kindName);

class ShopPanel final : public CampaignPanel {
 public:
  ENGINE_COMPONENT(ShopPanel);

  static constexpr const char* kRowKey = "shop.row";
  static constexpr const char* kHeaderPrefab = "Campaign/ShopHeader";
  static constexpr const char* kDrawerPrefab = "Campaign/ShopDrawer";
  static constexpr const char* kAvailableHeadingKey = "campaign.shop.heading.available";
  static constexpr const char* kOwnedHeadingKey = "campaign.shop.heading.owned";
  static constexpr const char* kActionKey = "campaign.shop.action";
  // Row titles: {title} and {price}; the first while the player can pay or owns the item.
  static constexpr const char* kTitleAffordableKey = "campaign.shop.row.affordable";
  static constexpr const char* kTitleExpensiveKey = "campaign.shop.row.expensive";
  // The saved game's list of seen keys holds an item as this prefix and its id.
  static constexpr const char* kSeenPrefix = "shop_seen_";
  static constexpr const char* kKeySeparator = ".";
  static constexpr const char* kLockedKey = "campaign.shop.too_expensive";
  // The grey of owned rows.
  static constexpr platform::engine::Color kOwnedColour{198.0f / 255.0f, 198.0f / 255.0f,
                                                        198.0f / 255.0f, 1.0f};

  ShopKind shopKind = ShopKind::Upgrade;
  platform::engine::Ref<RegionalVariantSet> icons;
  platform::engine::Ref<platform::engine::Prefab> headerPrefab;
  platform::engine::Ref<platform::engine::Prefab> drawerPrefab;
  // The details area, made with the frame.
  platform::engine::Ref<SlidePanel> drawer;
  platform::engine::Ref<platform::engine::Text> priceText;
  platform::engine::Ref<platform::engine::GameObject> lockObject;
  platform::engine::Ref<platform::engine::Image> detailsIcon;

  // State.
  ShopListing listing;
  const simulation::ShopItem* selected = nullptr;
  int32_t newCount = 0;
  std::map<int32_t, std::function<void()>> actions;
  std::map<int32_t, std::string> descriptions;
  std::function<void()> pendingAction;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> headers;

  ShopPanel() { kind = Kind::Shop; }

  void UpdateVisibility() override;
  void RefreshBadge() override { RefreshMarker(); }
  void OnFrameBuilt() override;
  void RefreshContent(bool markNew) override { Populate(markNew); }
  void Close() override;
  void HideContent() override;
  void HideFrame() override;

  // The badge: an item of the kind became available this round.
  bool RefreshMarker();
  void Populate(bool markNew);
  void SelectShopEntry(int32_t index, const std::string& title);
  // After the screen answered an item's request.
  void OnItemHandled(bool done);
  static std::string TitleFor(const simulation::ShopItem& item);
  static bool HasSeen(const std::string& itemId);
  const simulation::ShopItem* SelectedItem() const { return selected; }

 private:
  void HandItem(const simulation::ShopItem& item);
  const RegionalVariant* IconOf(const simulation::ShopItem& item) const;
  void AddHeader(const char* key);
  void ClearDetails();
};

}  // namespace frontend
