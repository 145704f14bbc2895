// The campaign shop over a campaign of the short sample definition: what it lists, its rows'
// new marks, the details drawer and a purchase confirmed from the panel.
#include "frontend/campaign/shop_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/campaign/slide_panel.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/text.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;

TEST(SlideStep, MovesBySpeedTimesFrameTimeAndEndsExactlyAtTheLimit) {
  struct Case {
    float height, limit, speed, dt, expected;
  };
  const Case cases[] = {
      {0.0f, 300.0f, 1200.0f, 0.1f, 120.0f},    // opening
      {240.0f, 300.0f, 1200.0f, 0.1f, 300.0f},  // overshoot clamped
      {300.0f, 0.0f, 1200.0f, 0.1f, 180.0f},    // closing
      {60.0f, 0.0f, 1200.0f, 0.1f, 0.0f},       // below 0 clamped
      {300.0f, 300.0f, 1200.0f, 0.1f, 300.0f},  // at the limit
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(SlideStep(c.height, c.limit, c.speed, c.dt), c.expected)
        << c.height << " -> " << c.limit;
  }
}

class ShopPanelTest : public ShortCampaignFixture {
 protected:
  // The screen of a new short campaign in round 3 (the shop's first), and its shop open.
  ShopPanel& OpenShop(const std::function<void(simulation::Campaign&)>& prepare = nullptr) {
    StartGame([&](simulation::Campaign& campaign) {
      campaign.Round = 3;
      if (prepare) prepare(campaign);
    });
    CampaignUI& screen = OpenScreen();
    ShopPanel& shop = PanelOf<ShopPanel>(CampaignPanel::Kind::Shop);
    screen.currentPanel = CampaignPanel::Kind::Shop;
    shop.Open(true);
    return shop;
  }
};

TEST_F(ShopPanelTest, ListShopListsTheKindsAvailableItemsAndTheOwnedOnesLatestFirst) {
  auto campaign = simulation::Campaign::Create(ShortDefinition(), 3);
  simulation::Participant& player = campaign->Player();
  const std::string kind(simulation::ShopItem::DefaultKind);
  const auto ids = [](const std::vector<const simulation::ShopItem*>& items) {
    std::vector<std::string> out;
    for (const auto* item : items) out.push_back(item->Id);
    return out;
  };
  // Round 1: the licence comes from round 2 and needs the survey team.
  ShopListing listing = ListShop(*campaign, player, kind);
  EXPECT_EQ(ids(listing.Available),
            (std::vector<std::string>{"cheap-scanners", "survey-team", "low-rates"}));
  EXPECT_TRUE(listing.Owned.empty());
  player.OwnedItems = {"survey-team", "low-rates"};
  campaign->Round = 2;
  listing = ListShop(*campaign, player, kind);
  // An owned item is never for sale.
  EXPECT_EQ(ids(listing.Available), (std::vector<std::string>{"cheap-scanners", "pump-licence"}));
  EXPECT_EQ(ids(listing.Owned), (std::vector<std::string>{"low-rates", "survey-team"}));
  // Another kind lists nothing.
  EXPECT_TRUE(ListShop(*campaign, player, "service").Available.empty());
  EXPECT_TRUE(ListShop(*campaign, player, "service").Owned.empty());
}

TEST_F(ShopPanelTest, RowsFollowTheListingAndNothingForSaleDropsTheFirstHeading) {
  const auto heading = [](const Ref<GameObject>& header) {
    const auto text = header ? header->GetComponentInChildren<platform::engine::Text>() : nullptr;
    return text ? text->text() : std::string();
  };
  ShopPanel& shop = OpenShop();
  EXPECT_EQ(shop.entries.size(), 3u);
  ASSERT_EQ(shop.headers.size(), 1u);
  EXPECT_EQ(heading(shop.headers.front()), CampaignText(ShopPanel::kAvailableHeadingKey));
  EXPECT_EQ(shop.newCount, 3);
  // Shown once the round intro's hints let it.
  EXPECT_TRUE(shop.IsBadgeShown() || shop.IsBadgeWaiting());

  // Everything bought or out of reach: only the owned rows, under their own heading.
  Campaign().Player().OwnedItems = {"cheap-scanners", "survey-team", "low-rates", "pump-licence"};
  shop.Populate(false);
  ASSERT_EQ(shop.entries.size(), 4u);
  ASSERT_EQ(shop.headers.size(), 1u);
  EXPECT_EQ(heading(shop.headers.front()), CampaignText(ShopPanel::kOwnedHeadingKey));
  EXPECT_EQ(shop.entries.front()->id, 0);
  EXPECT_EQ(shop.listing.Owned.front()->Id, "pump-licence");
  EXPECT_EQ(shop.newCount, 0);
}

// A row's price reads as money, with the region's sign, whether the player can pay it or not.
TEST_F(ShopPanelTest, ARowsTitleShowsThePriceWithTheMoneySign) {
  OpenShop();
  UseTestLanguage({{ShopPanel::kTitleAffordableKey, "{title} ({price})"},
                   {ShopPanel::kTitleExpensiveKey, "{title} ({price}, too expensive)"},
                   {"shop.cheap-scanners.title", "Cheap scanners"}});
  const simulation::ShopItem& item = *Campaign().Def().FindShopItem("cheap-scanners");
  ASSERT_EQ(item.Price, 1500);
  const std::string price = PlatformHelpers::PickByRegion() + "1,500";
  Campaign().Player().SetMoney(item.Price);
  EXPECT_EQ(ShopPanel::TitleFor(item), "Cheap scanners (" + price + ")");
  Campaign().Player().SetMoney(item.Price - 1);
  EXPECT_EQ(ShopPanel::TitleFor(item), "Cheap scanners (" + price + ", too expensive)");
}

TEST_F(ShopPanelTest, SelectingRowsMarksThemSeenAndTheCountStaysAtZeroOrAbove) {
  ShopPanel& shop = OpenShop();
  ASSERT_EQ(shop.newCount, 3);
  shop.SelectShopEntry(0, "a");
  shop.SelectShopEntry(0, "a");
  EXPECT_EQ(shop.newCount, 1);
  EXPECT_TRUE(ShopPanel::HasSeen("cheap-scanners"));
  shop.SelectShopEntry(0, "a");
  shop.SelectShopEntry(0, "a");
  EXPECT_EQ(shop.newCount, 0);
  EXPECT_FALSE(shop.IsBadgeShown() || shop.IsBadgeWaiting());
  // Seen rows come back unmarked.
  shop.Populate(false);
  EXPECT_EQ(shop.newCount, 2);
}

TEST_F(ShopPanelTest, MoneyEqualToThePriceLetsThePlayerBuyThroughTheScreensRequest) {
  ShopPanel& shop = OpenShop([](simulation::Campaign& campaign) {
    campaign.Player().SetMoney(campaign.Def().FindShopItem("survey-team")->Price);
  });
  const int32_t price = Campaign().Def().FindShopItem("survey-team")->Price;
  shop.SelectShopEntry(1, "survey");
  ASSERT_EQ(shop.SelectedItem()->Id, "survey-team");
  EXPECT_TRUE(shop.confirmControl->gameObject()->activeSelf());
  // The confirm that buys says so.
  const auto label =
      shop.confirmControl->gameObject()->GetComponentInChildren<platform::engine::Text>(true);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), CampaignText(ShopPanel::kActionKey));
  EXPECT_NE(label->text(), CampaignText("campaign.button.confirm"));
  EXPECT_FALSE(shop.lockObject->activeSelf());
  shop.Close();
  EXPECT_EQ(Campaign().Player().Money(), 0);
  EXPECT_EQ(Campaign().Player().OwnedItems, (std::vector<std::string>{"survey-team"}));
  // Rebuilt after the answer: the item moved to the owned rows.
  EXPECT_EQ(shop.listing.Owned.size(), 1u);

  // One short of the price: locked, nothing to confirm.
  Campaign().Player().SetMoney(price - 1);
  shop.Populate(false);
  shop.SelectShopEntry(0, "scanners");
  Campaign().Player().SetMoney(Campaign().Def().FindShopItem("cheap-scanners")->Price - 1);
  shop.SelectShopEntry(0, "scanners");
  EXPECT_FALSE(shop.confirmControl->gameObject()->activeSelf());
  EXPECT_TRUE(shop.lockObject->activeSelf());
}

// Shut, the drawer shows none of its parts and takes no press: they are clipped to its height,
// which grows as it opens (its picture stood as a white box under the panel, and its buy button
// at the window's bottom edge, where a press on it did nothing).
TEST_F(ShopPanelTest, AShutDrawerShowsNoneOfItsPartsUntilItOpens) {
  ShopPanel& shop = OpenShop();
  ASSERT_TRUE(shop.drawer);
  SlidePanel& drawer = *shop.drawer;
  ASSERT_TRUE(drawer.IsClosed());
  for (const auto& part : {drawer.ItemImage->gameObject(), drawer.BuyButton->gameObject()}) {
    platform::engine::Rect clip;
    ASSERT_TRUE(platform::engine::Mask::ClipRectFor(*part, false, clip)) << part->name();
    EXPECT_FLOAT_EQ(clip.height, 0.0f) << part->name();
  }
  drawer.Open();
  StepFrames(60);
  ASSERT_TRUE(drawer.IsOpen());
  platform::engine::Rect clip;
  ASSERT_TRUE(platform::engine::Mask::ClipRectFor(*drawer.BuyButton->gameObject(), false, clip));
  const auto buy = drawer.BuyButton->transform()->position();
  EXPECT_TRUE(clip.Contains({buy.x, buy.y}));
}

TEST_F(ShopPanelTest, APicturedItemOpensTheDrawerWhoseBuyButtonNeedsTheMoney) {
  ShopPanel& shop = OpenShop();
  ASSERT_TRUE(shop.drawer);
  SlidePanel& drawer = *shop.drawer;
  shop.icons = platform::engine::ScriptableObject::CreateInstance<RegionalVariantSet>();
  RegionalVariant record;
  record.Key = "low-rates";
  record.Linked = GameObject::Create("Picture");
  shop.icons->Variants.push_back(record);
  const int32_t price = Campaign().Def().FindShopItem("low-rates")->Price;
  Campaign().Player().SetMoney(price);
  shop.SelectShopEntry(2, "rates");
  EXPECT_TRUE(drawer.Opening);
  StepFrames(60);
  EXPECT_TRUE(drawer.IsOpen());
  EXPECT_FALSE(drawer.IsMoving());
  EXPECT_TRUE(drawer.BuyButton->gameObject()->activeSelf());
  EXPECT_FALSE(drawer.TooExpensive->activeSelf());
  drawer.BuyButton->onClick.Invoke();
  EXPECT_EQ(Campaign().Player().OwnedItems, (std::vector<std::string>{"low-rates"}));
  StepFrames(60);
  EXPECT_TRUE(drawer.IsClosed());

  // Too little money: the note instead of the button.
  Campaign().Player().SetMoney(0);
  drawer.ShowItem(*Campaign().Def().FindShopItem("cheap-scanners"), &record, {});
  EXPECT_FALSE(drawer.BuyButton->gameObject()->activeSelf());
  EXPECT_TRUE(drawer.TooExpensive->activeSelf());

  // An inactive drawer: Open starts nothing, Close snaps it shut.
  drawer.Open();
  StepFrames(60);
  ASSERT_TRUE(drawer.IsOpen());
  drawer.gameObject()->SetActive(false);
  drawer.Close();
  EXPECT_TRUE(drawer.IsClosed());
  EXPECT_FALSE(drawer.IsMoving());
  drawer.Open();
  EXPECT_FALSE(drawer.Opening);
  EXPECT_TRUE(drawer.IsClosed());
}

}  // namespace
}  // namespace frontend
