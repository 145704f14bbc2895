// The timed auction: the bidder rows' coins and bubbles, the auctioneer's calls, the player's
// bid rules and a whole auction played on the campaign screen to its buyer; and the Auctions
// tile, which sells the round's parcel in a local campaign only.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/auction_tile.h"
#include "frontend/campaign/bidder_row.h"
#include "frontend/campaign/campaign_panel_frame.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/campaign/timed_auction_panel.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/time.h"
#include "testing/campaign_fixture/online_campaign_fixture.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using platform::engine::Vector3;

TEST(BidderCoins, AmountsGiveCoinsThatFillSevenAColumnAndWrap) {
  EXPECT_EQ(bidder_coins::ExtraCoins(10000.0f, 0, 0), 7);
  EXPECT_EQ(bidder_coins::ExtraCoins(20000.0f, 0, 7), 5);
  // A lower amount than before adds nothing.
  EXPECT_EQ(bidder_coins::ExtraCoins(5000.0f, 0, 12), 0);
  EXPECT_EQ(bidder_coins::ExtraCoins(0.0f, 0, 0), 0);

  std::vector<int32_t> counts(3, 0);
  int32_t column = -1;
  std::vector<bidder_coins::CoinSlot> slots;
  for (int32_t spawned = 0; spawned < 22; ++spawned) {
    slots.push_back(bidder_coins::NextCoinSlot(spawned, column, counts));
  }
  EXPECT_EQ(slots[0].Column, 0);
  EXPECT_EQ(slots[0].Level, 1);
  EXPECT_EQ(slots[6].Column, 0);
  EXPECT_EQ(slots[6].Level, 7);
  // The eighth coin starts the second column; after the third the first is used again.
  EXPECT_EQ(slots[7].Column, 1);
  EXPECT_EQ(slots[7].Level, 1);
  EXPECT_EQ(slots[14].Column, 2);
  EXPECT_EQ(slots[21].Column, 0);
  EXPECT_EQ(slots[21].Level, 8);
  // No columns: nothing to stack on.
  std::vector<int32_t> none;
  int32_t noColumn = -1;
  EXPECT_EQ(bidder_coins::NextCoinSlot(0, noColumn, none).Level, 0);

  EXPECT_FLOAT_EQ(bidder_coins::CoinWait(1), 0.35f);
  EXPECT_LT(bidder_coins::CoinWait(20), bidder_coins::CoinWait(2));
  const Vector3 a(0.0f, 0.0f, 0.0f);
  const Vector3 c(1.0f, 2.0f, 0.0f);
  const Vector3 b(2.0f, 0.0f, 0.0f);
  EXPECT_EQ(bidder_coins::CurvePoint(a, c, b, 0.0f), a);
  EXPECT_EQ(bidder_coins::CurvePoint(a, c, b, 1.0f), b);
  EXPECT_EQ(bidder_coins::CurvePoint(a, c, b, 0.5f), Vector3(1.0f, 1.0f, 0.0f));
}

TEST(TimedAuctionCalls, TheCallsAndTheirDotsOverTheSilence) {
  // First delay 3 s, second 6 s: b runs from the end of the first delay.
  struct Case {
    float b;
    int32_t state, dots;
  };
  const Case cases[] = {
      {0.0f, 0, 0}, {0.5f, 1, 0}, {1.0f, 1, 1}, {2.0f, 1, 2}, {3.0f, 1, 3}, {3.9f, 1, 3},
      {4.4f, 2, 0}, {4.5f, 2, 1}, {5.0f, 2, 2}, {5.5f, 2, 3}, {6.0f, 2, 4}, {7.0f, 2, 4},
  };
  for (const Case& c : cases) {
    const timed_auction_calls::Call call = timed_auction_calls::CallFor(3.0f + c.b, 3.0f, 6.0f);
    EXPECT_EQ(call.State, c.state) << c.b;
    EXPECT_EQ(call.Dots, c.dots) << c.b;
  }
}

TEST(TimedAuctionCalls, ThePlayersBidRisesOnlyWithinTheMoney) {
  const simulation::AuctionSettings settings = simulation::AuctionSettings::CreateDefault();
  const int32_t step = settings.GetPriceStep(5000);
  ASSERT_EQ(step, 250);
  EXPECT_EQ(timed_auction_calls::RaisedBid(5000, 5000 + step, settings), 5000 + step);
  EXPECT_EQ(timed_auction_calls::RaisedBid(5000, 5000 + step - 1, settings), 5000);
  // A computer bid of 10,000 (step 500) lifts the bid to 10,500 only strictly below the money.
  ASSERT_EQ(settings.GetPriceStep(10000), 500);
  EXPECT_EQ(timed_auction_calls::BidAfter(10000, 9000, 10501, settings), 10500);
  EXPECT_EQ(timed_auction_calls::BidAfter(10000, 9000, 10500, settings), 9000);
  EXPECT_EQ(timed_auction_calls::BidAfter(10000, 12000, 20000, settings), 12000);
}

class AuctionScreenTest : public ShortCampaignFixture {
 protected:
  AuctionTile& Tile() { return PanelOf<AuctionTile>(CampaignPanel::Kind::Auction); }
  // The round's timed auction opened over the screen with everyone rich enough to bid on, its
  // computers' draws seeded, two frames on; null when the tile opened none.
  TimedAuctionPanel* OpenRichTimedAuction(int32_t seed) {
    for (const auto& participant : Campaign().Participants) participant->SetMoney(1000000);
    AuctionTile& tile = Tile();
    tile.OpenTimedAuction();
    if (!tile.timed) return nullptr;
    tile.timed->seed = seed;
    StepFrames(2);
    return tile.timed.get();
  }
};

TEST_F(AuctionScreenTest, ARowsCoinsRunOnOneRoutineAndAMirroredBubbleShowsTurned) {
  StartGame();
  OpenScreen();
  AuctionTile& tile = Tile();
  tile.OpenTimedAuction();
  ASSERT_TRUE(tile.timed);
  StepFrames(2);
  ASSERT_GE(tile.timed->rows.size(), 3u);
  BidderRow& row = *tile.timed->rows[0];
  row.SetAmount(10000.0f);
  EXPECT_TRUE(row.IsCounting());
  StepFrames(2);
  const int32_t spawned = row.SpawnedCoins();
  EXPECT_GE(spawned, 1);
  row.SetAmount(20000.0f);
  // Extended, not a second routine: the pending coins grew by five.
  EXPECT_EQ(row.PendingCoins() + row.SpawnedCoins(), 12);
  StepFrames(400);
  EXPECT_FALSE(row.IsCounting());
  EXPECT_EQ(row.SpawnedCoins(), 12);
  EXPECT_EQ(row.ColumnCounts(), (std::vector<int32_t>{7, 5, 0}));
  // A row without columns keeps its amount and throws no coin.
  BidderRow& bare = *tile.timed->rows[1];
  bare.coinColumns.clear();
  bare.SetAmount(10000.0f);
  EXPECT_FALSE(bare.IsCounting());
  StepFrames(60);
  EXPECT_EQ(bare.SpawnedCoins(), 0);

  BidderRow& mirrored = *tile.timed->rows[2];
  ASSERT_TRUE(mirrored.IsMirrored());
  mirrored.ShowSpeech("<b>hi</b>");
  StepFrames(60);
  EXPECT_EQ(mirrored.bubbleImage->transform()->localScale(), Vector3(-1.0f, 1.0f, 1.0f));
  EXPECT_EQ(mirrored.speechText->transform()->localScale(), Vector3(-1.0f, 1.0f, 1.0f));
  EXPECT_EQ(mirrored.speechText->text().find('<'), std::string::npos);
  mirrored.HideSpeech();
  StepFrames(60);
  EXPECT_EQ(mirrored.bubbleImage->transform()->localScale(), Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(AuctionScreenTest, AnAuctionLogsItsBidsSellsTheParcelAndCloses) {
  UseTestLanguage({{TimedAuctionPanel::kFirstBidKey, "first {name} {price}"},
                   {TimedAuctionPanel::kLaterBidKey, "later {name} {previous} {price}"},
                   {TimedAuctionPanel::kResultKey, "sold {name} {share} {price}"},
                   {TimedAuctionPanel::kFirstBidYouKey, "you first {price}"},
                   {TimedAuctionPanel::kLaterBidYouKey, "you later {previous} {price}"},
                   {TimedAuctionPanel::kOutbidYouKey, "over you {name} {price}"},
                   {TimedAuctionPanel::kResultYouKey, "you sold {share} {price}"}});
  // A name that looks like markup is shown as text in the rows and the log.
  StartGame([](simulation::Campaign& campaign) { campaign.Player().Name = "<b>Me"; });
  OpenScreen();
  AuctionTile& tile = Tile();
  const int32_t share = Campaign().GetCurrentRoundValue();
  ASSERT_GT(share, 0);
  // Everyone rich enough to bid on.
  for (const auto& participant : Campaign().Participants) participant->SetMoney(1000000);
  tile.OpenTimedAuction();
  ASSERT_TRUE(tile.timed);
  TimedAuctionPanel& panel = *tile.timed;
  panel.seed = 11;
  StepFrames(2);
  ASSERT_TRUE(panel.Auction());
  // Before the start the main button starts; while it runs it does nothing.
  panel.OnMainButton();
  ASSERT_TRUE(panel.Auction()->IsStarted);
  EXPECT_EQ(panel.PlayerBid(), panel.openingPrice);
  panel.OnMainButton();
  EXPECT_FALSE(panel.Auction()->IsFinished);
  // The player opens; a computer bidder's answer outbids the player. The lines about the player
  // are its own ("you ..."), not a third person's with the player's name.
  panel.PlaceBid();
  ASSERT_EQ(panel.Auction()->HighestBid(), panel.Auction()->PlayerBidder);
  EXPECT_EQ(panel.logText->text().rfind("you first ", 0), 0u) << panel.logText->text();
  EXPECT_EQ(panel.logText->text().find('<'), std::string::npos) << panel.logText->text();
  for (const auto& row : panel.rows) {
    EXPECT_EQ(row->nameText->text().find('<'), std::string::npos) << row->nameText->text();
  }
  for (int i = 0; i < 3000 && panel.Auction()->HighestBid() == panel.Auction()->PlayerBidder &&
                  !panel.Auction()->IsFinished;
       ++i) {
    StepFrames(1);
  }
  ASSERT_FALSE(panel.Auction()->IsFinished);
  EXPECT_EQ(panel.logText->text().rfind("over you ", 0), 0u) << panel.logText->text();
  // Outbid every time until it ends.
  bool outbidLine = false;
  for (int i = 0; i < 60000 && !panel.Auction()->IsFinished; ++i) {
    if (panel.Auction()->HighestBid() != panel.Auction()->PlayerBidder) {
      panel.SetPlayerBid(panel.Auction()->CurrentPrice() + 1);
      panel.PlaceBid();
      outbidLine = outbidLine || panel.logText->text().rfind("you later ", 0) == 0;
    }
    StepFrames(1);
  }
  EXPECT_TRUE(outbidLine) << "the player outbidding a computer";
  ASSERT_TRUE(panel.Auction()->IsFinished);
  EXPECT_EQ(panel.goingState, 3);
  // Every row shows the money and shares the sale left; the player's own row takes no line.
  StepFrames(60);
  for (const auto& row : panel.rows) {
    SCOPED_TRACE(row->Participant()->Name);
    EXPECT_EQ(row->moneyText->text(),
              PlatformHelpers::FormatMoneyRounded(static_cast<float>(row->Participant()->Money())));
    EXPECT_EQ(row->shareText->text().rfind(std::to_string(row->Participant()->Share), 0), 0u);
    if (row->Participant() == &Campaign().Player()) {
      EXPECT_EQ(row->bubbleImage->transform()->localScale(), Vector3(0.0f, 0.0f, 0.0f));
    }
  }
  EXPECT_EQ(panel.logText->text().rfind("you sold ", 0), 0u);
  EXPECT_NE(panel.logText->text().find(" " + std::to_string(share) + " "), std::string::npos);
  EXPECT_EQ(Campaign().Player().Share, share);
  EXPECT_EQ(Campaign().GetCurrentRoundValue(), 0);
  EXPECT_TRUE(panel.resultButtons->activeSelf());
  panel.OnMainButton();
  StepFrames(2);
  EXPECT_FALSE(tile.timed);
}

// Each bid shows in its bidder's bubble as the bidder's own line, or, for a name without one
// (an account's name is no character's), as the general line: never as the raw key.
TEST_F(AuctionScreenTest, EachBidSaysItsBiddersOwnLineOrTheGeneralOne) {
  UseTestLanguage({{"campaign.auction.speech.Ada.bid", "Ada says {price}"},
                   {TimedAuctionPanel::kGenericBidKey, "anyone says {price}"}});
  StartGame([](simulation::Campaign& campaign) {
    for (const auto& participant : campaign.Participants) {
      if (participant->Name == "Bram") participant->Name = "bram.k";
    }
  });
  OpenScreen();
  TimedAuctionPanel* opened = OpenRichTimedAuction(3);
  ASSERT_TRUE(opened);
  TimedAuctionPanel& panel = *opened;
  panel.OnMainButton();
  ASSERT_TRUE(panel.Auction()->IsStarted);
  const struct {
    const char* name;
    const char* line;
  } cases[] = {{"Ada", "Ada says "}, {"bram.k", "anyone says "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    simulation::TimedAuction& auction = *panel.Auction();
    auction.PlaceBid(c.name, auction.CurrentPrice() + 1);
    const simulation::AuctionBidderState* highest = auction.HighestBid();
    ASSERT_NE(highest, nullptr);
    ASSERT_EQ(highest->Participant->Name, c.name);
    const auto row = std::ranges::find_if(
        panel.rows, [&c](const Ref<BidderRow>& r) { return r->Name() == c.name; });
    ASSERT_NE(row, panel.rows.end());
    EXPECT_EQ((*row)->speechText->text(),
              c.line + PlatformHelpers::FormatMoneyRounded(static_cast<float>(highest->Bid)));
  }
}

// A bidder's bubble stands clear of every row and every other bubble, so a computer's line is
// never read as the player's (the lower seat's bubble lay over the seat above it), with the
// largest field the campaigns have.
TEST_F(AuctionScreenTest, EachBiddersBubbleStandsClearOfTheOtherRowsAndBubbles) {
  StartGame(
      [](simulation::Campaign& campaign) {
        // A parcel for sale this round, whatever the draw gave it.
        for (auto& value : campaign.RoundValues) value = std::max(value, 20);
      },
      std::make_shared<const simulation::CampaignDefinition>(
          simulation::ReadCampaignDefinitionJson(SourceData("campaigns/full.json"))));
  OpenScreen();
  AuctionTile& tile = Tile();
  tile.OpenTimedAuction();
  ASSERT_TRUE(tile.timed);
  TimedAuctionPanel& panel = *tile.timed;
  StepFrames(2);
  ASSERT_EQ(panel.rows.size(), 4u);
  for (const auto& row : panel.rows) row->ShowSpeech("Next time.");
  StepSeconds(1.0);
  struct Box {
    float left, bottom, right, top;
  };
  const auto boxOf = [](const Ref<platform::engine::Transform>& transform) {
    std::array<Vector3, 4> c;
    transform.As<platform::engine::RectTransform>()->GetWorldCorners(c);
    return Box{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
               std::max(c[0].y, c[2].y)};
  };
  const auto overlap = [](const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
  };
  for (std::size_t i = 0; i < panel.rows.size(); ++i) {
    const Box bubble = boxOf(panel.rows[i]->bubbleImage->transform());
    ASSERT_GT(bubble.right - bubble.left, 0.0f) << "the bubble shows";
    for (std::size_t j = 0; j < panel.rows.size(); ++j) {
      if (j == i) continue;
      EXPECT_FALSE(overlap(bubble, boxOf(panel.rows[j]->transform())))
          << "bubble " << i << " over row " << j;
      EXPECT_FALSE(overlap(bubble, boxOf(panel.rows[j]->bubbleImage->transform())))
          << "bubble " << i << " over bubble " << j;
    }
  }
}

// The auction and its screen run on real time: a campaign screen that paused the game leaves
// them going (the intro shows, the computers bid), and the title names the stake's share. Before
// anyone bids, started or not, the auctioneer asks for a first bid; "going once" counts the
// silence after one.
TEST_F(AuctionScreenTest, TheAuctionRunsOnRealTimeAndItsTitleNamesTheShare) {
  UseTestLanguage({{TimedAuctionPanel::kOpeningCallKey, "who first"},
                   {TimedAuctionPanel::kFirstCallKey, "going once"}});
  StartGame();
  OpenScreen();
  TimedAuctionPanel* opened = OpenRichTimedAuction(5);
  ASSERT_TRUE(opened);
  TimedAuctionPanel& panel = *opened;
  const std::string share = std::to_string(Campaign().GetCurrentRoundValue());
  EXPECT_EQ(panel.titleText->text().rfind(share + " ", 0), 0u) << panel.titleText->text();
  platform::engine::Time::SetTimeScale(0.0f);
  StepSeconds(2.0);
  EXPECT_EQ(panel.introElementB->localScale(), Vector3(1.0f, 1.0f, 1.0f)) << "the intro ran";
  EXPECT_EQ(panel.callBanner->localScale(), Vector3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(panel.callText->text(), "who first");
  panel.OnMainButton();
  ASSERT_TRUE(panel.Auction()->IsStarted);
  // The opening phase's first computer bid comes after the first delay, in real seconds.
  StepSeconds(panel.Auction()->Settings.MinDelay - 0.5);
  EXPECT_EQ(panel.Auction()->HighestBid(), nullptr);
  // Until then the banner still asks for it (it had shrunk away at the start, leaving no call).
  EXPECT_EQ(panel.callBanner->localScale(), Vector3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(panel.callText->text(), "who first");
  StepSeconds(1.0);
  EXPECT_NE(panel.Auction()->HighestBid(), nullptr);
  EXPECT_FALSE(panel.Auction()->IsFinished);
  // The silence after that bid brings the first call.
  for (int i = 0; i < 600 && panel.goingState == 0 && !panel.Auction()->IsFinished; ++i) {
    StepSeconds(0.05);
  }
  EXPECT_EQ(panel.callText->text().rfind("going once", 0), 0u) << panel.callText->text();
  platform::engine::Time::SetTimeScale(1.0f);
}

// In an online campaign the other bidders are persons, and the service sells no parcel: the tile
// offers neither parcel auction there (its openers open nothing, its badge and texts name no
// parcel), only the stage's bid list when due, and reads as selling nothing otherwise. A local
// campaign's tile still sells the parcel, and once it is sold names it no more: its title and
// line read "The round's parcel for sale" and "Bid for the round's parcel" over nothing for sale.
class AuctionTileSaleTest : public OnlineCampaignFixture {
 protected:
  AuctionTileSaleTest() : OnlineCampaignFixture(kSlot, kPlayer) {}
  static constexpr int32_t kSlot = 31;
  static constexpr int32_t kPlayer = 7;

  // The player and two rivals in `round` at the service.
  void HoldRound(int32_t round) {
    using J = OnlineServiceProtocol::CampaignJson;
    nlohmann::json state = {{J::kRound, round}, {J::kPlayerMoney, 5000}, {J::kMembers, {}}};
    nlohmann::json level = {{J::kMembers, nlohmann::json::array()}};
    const std::pair<int32_t, const char*> members[] = {{kPlayer, "me"}, {3, "Ann"}, {4, "Bo"}};
    for (int32_t seat = 0; seat < 3; ++seat) {
      const auto& [user, name] = members[seat];
      state[J::kMembers].push_back(
          {{J::kUserId, user}, {J::kSlotPosition, seat}, {J::kShare, 10}, {J::kName, name}});
      level[J::kMembers].push_back({{J::kUserId, user},
                                    {J::kSlotPosition, seat},
                                    {J::kRound, round},
                                    {J::kMarkA, 0},
                                    {J::kMarkB, 0},
                                    {J::kMarkC, 0}});
    }
    Hold(state, level);
  }
};

TEST_F(AuctionTileSaleTest, TheTileSellsTheRoundsParcelInALocalCampaignOnly) {
  struct Case {
    const char* what;
    bool online;
    int32_t round;
    bool parcel;        // both parcel auctions offered and opened
    bool stage;         // the stage's bid list offered (online)
    bool sold = false;  // the round's parcel sold already
  };
  // The short campaign's rounds all have share points at stake; online, rounds 1 and 2 take
  // bid lists and the last round none.
  for (const Case& c : {Case{"local", false, 2, true, false},
                        Case{"local, the parcel sold", false, 2, false, false, true},
                        Case{"online, a round that takes lists", true, 2, false, true},
                        Case{"online, the last round", true, 3, false, false}}) {
    SCOPED_TRACE(c.what);
    const auto prepare = [&c](simulation::Campaign& campaign) {
      campaign.Round = c.round;
      // The round shown already: no review of the round before it opens over the screen.
      GameSession::GetLevelProgress()->ShownRound = c.round;
      if (c.sold) campaign.RoundValues.at(static_cast<std::size_t>(c.round - 1)) = 0;
    };
    if (c.online) HoldRound(c.round);
    CampaignUI& screen = c.online ? OpenOnlineScreen(prepare) : OpenShortCampaignScreen(prepare);
    ASSERT_EQ(Campaign().GetCurrentRoundValue() > 0, !c.sold);
    AnswerHints(screen);
    AuctionTile& tile = PanelOf<AuctionTile>(CampaignPanel::Kind::Auction);
    tile.RefreshContent(false);
    std::vector<int32_t> ids;
    for (const auto& entry : tile.entries) ids.push_back(entry->id);
    const auto offers = [&ids](int32_t id) {
      return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    EXPECT_EQ(offers(AuctionTile::kTimedEntry), c.parcel);
    EXPECT_EQ(offers(AuctionTile::kLotEntry), c.parcel);
    if (c.online) {
      EXPECT_EQ(offers(AuctionTile::kStageEntry), c.stage);
    }
    EXPECT_EQ(AuctionTile::IsParcelForSale(), c.parcel);

    tile.OpenTimedAuction();
    EXPECT_EQ(static_cast<bool>(tile.timed), c.parcel);
    if (tile.timed)
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(tile.timed->gameObject()));
    StepFrames(1);
    tile.OpenLotAuction();
    EXPECT_EQ(static_cast<bool>(tile.lot), c.parcel);
    if (tile.lot)
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(tile.lot->gameObject()));
    StepFrames(1);

    // Opened as the player opens it: without a parcel for sale its frame names none; with nothing
    // to offer it says so, and online its badge stays off.
    tile.RefreshBadge();
    if (c.online && !c.stage) {
      EXPECT_FALSE(tile.IsBadgeShown());
    }
    ASSERT_TRUE(screen.ShowPanel(CampaignPanel::Kind::Auction));
    StepUntil([&tile] { return tile.frame && tile.frame->gameObject()->activeSelf(); });
    ASSERT_TRUE(tile.panelRecord && tile.hintRecord && tile.titleText && tile.hintCaptionText &&
                tile.captionText);
    const std::string parcelTitle = CampaignText(tile.panelRecord->Text.GetTextKeyB());
    const std::string parcelHint = CampaignText(tile.hintRecord->GetTextKeyC());
    if (c.parcel) {
      EXPECT_EQ(tile.titleText->text(), parcelTitle);
      EXPECT_EQ(tile.hintCaptionText->text(), parcelHint);
    } else {
      for (const auto& text : {tile.titleText, tile.hintCaptionText, tile.captionText}) {
        EXPECT_NE(text->text(), parcelTitle);
        EXPECT_NE(text->text(), parcelHint);
      }
      EXPECT_NE(tile.hintCaptionText->text(), std::string());
    }
    EXPECT_EQ(tile.captionText->text(),
              tile.entries.empty() ? CampaignText(AuctionTile::kEmptyKey) : std::string());
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

}  // namespace
}  // namespace frontend
