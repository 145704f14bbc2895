// The falling-price auction's screen: the dial's angles, marks and marker places, the markers
// popping as the price passes the participants' money, and a sale to a computer buyer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/auction_tile.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/lot_auction_view.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/object.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using platform::engine::Vector3;

TEST(LotDial, AnglesMarksAndMarkerPlaces) {
  EXPECT_FLOAT_EQ(lot_dial::Angle(0.0f, 1000.0f), 90.0f);
  EXPECT_FLOAT_EQ(lot_dial::Angle(500.0f, 1000.0f), 270.0f);
  // Above the base: beyond a full turn, the direction of angle - 360.
  EXPECT_FLOAT_EQ(lot_dial::Angle(1500.0f, 1000.0f), 630.0f);
  EXPECT_FLOAT_EQ(lot_dial::Angle(10.0f, 0.0f), 90.0f);
  EXPECT_EQ(lot_dial::MarkValue(1000, 3), 750);
  EXPECT_EQ(lot_dial::MarkValue(1000, 2), 500);
  EXPECT_EQ(lot_dial::MarkValue(1000, 1), 250);
  EXPECT_EQ(lot_dial::MarkValue(1001, 1), 251);
  const Vector3 top = lot_dial::MarkerPosition({10.0f, 0.0f, 0.0f}, 100.0f, 90.0f);
  EXPECT_NEAR(top.x, 10.0f, 1e-3f);
  EXPECT_NEAR(top.y, 100.0f, 1e-3f);
  const Vector3 beyond = lot_dial::MarkerPosition({}, 100.0f, lot_dial::Angle(1500.0f, 1000.0f));
  const Vector3 same =
      lot_dial::MarkerPosition({}, 100.0f, lot_dial::Angle(1500.0f, 1000.0f) - 360.0f);
  EXPECT_NEAR(beyond.x, same.x, 1e-3f);
  EXPECT_NEAR(beyond.y, same.y, 1e-3f);
}

class LotAuctionTest : public ShortCampaignFixture {
 protected:
  AuctionView& Open(const std::function<void(simulation::Campaign&)>& prepare) {
    StartGame(prepare);
    OpenScreen();
    auto& tile = PanelOf<AuctionTile>(CampaignPanel::Kind::Auction);
    tile.OpenLotAuction();
    StepFrames(1);
    if (!tile.lot) throw std::logic_error("no lot auction");
    return *tile.lot;
  }
};

TEST_F(LotAuctionTest, MarkersPopAsThePriceFallsPastTheMoneyAndAComputerBuys) {
  AuctionView& view = Open([](simulation::Campaign& campaign) {
    // One participant out: no row, no marker.
    campaign.Participants.back()->IsOut = true;
    for (const auto& participant : campaign.Participants) participant->SetMoney(50000);
    // Below the start price: the player's first press buys nothing.
    campaign.Player().SetMoney(40000);
    campaign.Player().Name = "<b>Me";
  });
  simulation::Campaign& campaign = *GameSession::Campaign();
  ASSERT_TRUE(view.Auction());
  const std::size_t in = campaign.Participants.size() - 1;
  EXPECT_EQ(view.markers.size(), in);
  EXPECT_EQ(view.rows.size(), in);
  // A name that looks like markup is shown as text.
  for (const auto& [participant, text] : view.rows) {
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text().find('<'), std::string::npos) << text->text();
  }
  const int32_t base = view.Auction()->BasePrice;
  EXPECT_EQ(view.markLabel2->text(),
            PlatformHelpers::PickByRegion() + PlatformHelpers::FormatGrouped((base + 1) / 2));
  view.OnButton();
  ASSERT_TRUE(view.Auction()->IsStarted);
  // The player cannot pay the start price; the press changes nothing.
  view.OnButton();
  EXPECT_EQ(view.Auction()->Winner, nullptr);
  for (int i = 0; i < 3000 && !view.Auction()->IsClosed; ++i) {
    StepFrames(1);
    const float price = static_cast<float>(view.Auction()->CurrentBid);
    for (const auto& [money, marker] : view.markers) {
      EXPECT_EQ(marker->popped, money > price) << money;
    }
  }
  ASSERT_TRUE(view.Auction()->IsClosed);
  ASSERT_NE(view.Auction()->Winner, nullptr);
  EXPECT_NE(view.Auction()->Winner, &campaign.Player());
  EXPECT_EQ(campaign.GetCurrentRoundValue(), 0);
  EXPECT_TRUE(view.messagePanel->activeSelf());
}

TEST_F(LotAuctionTest, AMarkerPopsOnlyOnceThePriceHasFallenBelowItsMoney) {
  AuctionView& view = Open([](simulation::Campaign& campaign) {
    for (const auto& participant : campaign.Participants) participant->SetMoney(50000);
  });
  simulation::LotAuction& auction = *view.Auction();
  view.OnButton();
  ASSERT_TRUE(auction.IsStarted);
  // Nobody buys while the price is looked at.
  auction.Plan.clear();
  struct Case {
    int32_t fromPrice;
    bool pops;
  };
  const std::vector<Case> cases = {{-1, false}, {0, false}, {1, true}};
  ASSERT_EQ(view.markers.size(), cases.size());
  // One tick finds the price; the markers' money then sits around it and the tick is run again.
  for (auto& [money, marker] : view.markers) money = 0.0f;
  view.Tick();
  const int32_t price = auction.CurrentBid;
  ASSERT_GT(price, 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    view.markers[i].first = static_cast<float>(price + cases[i].fromPrice);
    ASSERT_FALSE(view.markers[i].second->popped);
  }
  auction.Ticks -= 1;
  view.Tick();
  ASSERT_EQ(auction.CurrentBid, price);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(view.markers[i].second->popped, cases[i].pops)
        << "money = price + " << cases[i].fromPrice;
  }
}

}  // namespace
}  // namespace frontend
