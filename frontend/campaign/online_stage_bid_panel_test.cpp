// The online stage bid panel over the scripted online campaign: bidding (the rows, the price
// ladder within what the player may spend, the list sent and its refusal) and the review's
// replay of a resolved round from the service's record, which leaves the running campaign as
// it was; and how the game opens it: the Auctions tile while the round takes lists, the review
// as such a round ends.
#include "frontend/campaign/online_stage_bid_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/auction_tile.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/online_campaign_controller.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_transition_panel.h"
#include "frontend/campaign/stage_auction_screen.h"
#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "simulation/campaign/campaign_record_io.h"
#include "simulation/core/binary_writer.h"
#include "testing/campaign_fixture/online_campaign_fixture.h"

namespace frontend {
namespace {

using platform::engine::Object;
using platform::engine::Ref;
using C = OnlineServiceProtocol::Campaign;
using J = OnlineServiceProtocol::CampaignJson;

constexpr int32_t kBidSlot = 23;
constexpr int32_t kBidPlayer = 7;
constexpr int32_t kBidRival = 3;
constexpr int32_t kBidThird = 4;

nlohmann::json BidMember(int32_t user, int32_t slot, const std::string& name) {
  return {{J::kUserId, user}, {J::kSlotPosition, slot}, {J::kShare, 10}, {J::kName, name}};
}

std::vector<uint8_t> CampaignBytes(const simulation::Campaign& campaign) {
  simulation::BinaryWriter writer;
  simulation::CampaignRecordIO::WriteCampaign(writer, campaign);
  return writer.Bytes();
}

TEST(StageBidAffordability, MoneyLessTheLoansMustCoverTheBid) {
  struct Case {
    int32_t money, loans, unit, bid;
    bool affordable;
  };
  for (const Case& c :
       {Case{2500, 0, 1000, 2500, true}, Case{2500, 0, 1000, 2501, false},
        Case{5000, 2, 1000, 3000, true}, Case{5000, 2, 1000, 3500, false},
        Case{INT32_MIN, 1, INT32_MAX, 1, false}, Case{INT32_MAX, -1, INT32_MAX, INT32_MAX, true}}) {
    EXPECT_EQ(CanAffordStageBid(c.money, c.loans, c.unit, c.bid), c.affordable)
        << c.money << " " << c.loans << " " << c.unit << " " << c.bid;
  }
}

class OnlineStageBidPanelTest : public OnlineCampaignFixture {
 protected:
  OnlineStageBidPanelTest() : OnlineCampaignFixture(kBidSlot, kBidPlayer) {}

  // Three members in `round`, each with its progress marks at `marks`; the service's copy too.
  void HoldThree(int32_t round, int32_t money, int32_t marks = 0) {
    nlohmann::json state = {{J::kId, kBidSlot},
                            {J::kRound, round},
                            {J::kPlayerMoney, money},
                            {J::kMembers,
                             {BidMember(kBidPlayer, 0, "me"), BidMember(kBidRival, 1, "Ann"),
                              BidMember(kBidThird, 2, "Bo")}}};
    nlohmann::json level = {{J::kMembers, nlohmann::json::array()}};
    for (const int32_t user : {kBidPlayer, kBidRival, kBidThird}) {
      level[J::kMembers].push_back(
          {{J::kUserId, user},
           {J::kSlotPosition, static_cast<int32_t>(level[J::kMembers].size())},
           {J::kRound, round},
           {J::kMarkA, marks},
           {J::kMarkB, marks},
           {J::kMarkC, marks}});
    }
    Hold(state, level);
  }

  // With `shown` the game has shown that round already (the screen opens on a round reached
  // beyond it).
  CampaignUI& OpenCampaign(int32_t round, int32_t money, int32_t shown = 0) {
    return OpenOnlineScreen([&](simulation::Campaign& campaign) {
      campaign.Round = round;
      campaign.Player().SetMoney(money);
      GameSession::GetLevelProgress()->ShownRound = shown;
    });
  }

  Ref<StageAuctionScreen> OpenStage(CampaignUI& ui, bool fast = false) {
    const auto prefab = platform::engine::Resources::Load<platform::engine::Prefab>(
        StageAuctionScreen::kPrefabPath);
    if (!prefab) throw std::logic_error("no stage auction prefab");
    Ref<StageAuctionScreen> s =
        Object::Instantiate(prefab->As<StageAuctionScreen>(), ui.transform());
    Panel(*s).fastMode = fast;
    StepFrames(2);
    return s;
  }

  static OnlineStageBidPanel& Panel(StageAuctionScreen& s) {
    OnlineStageBidPanel* panel = s.GetComponentInChildren<OnlineStageBidPanel>().get();
    if (panel == nullptr) throw std::logic_error("no bid panel");
    return *panel;
  }

  static AuctionTile& Tile(CampaignUI& ui) {
    auto* tile = dynamic_cast<AuctionTile*>(ui.Panel(CampaignPanel::Kind::Auction));
    if (tile == nullptr) throw std::logic_error("no auctions tile");
    return *tile;
  }

  // Round 1's review, opening: modal, the finished round current, round 2's year; its replay
  // skipped, then back to the campaign. `s` is the review's screen.
  void LeaveRoundOnesReview(CampaignUI& ui, Ref<StageAuctionScreen>& s) {
    AuctionTile& tile = Tile(ui);
    StepUntil([&] { return static_cast<bool>(tile.stage); });
    s = tile.stage;
    ASSERT_TRUE(s);
    EXPECT_TRUE(ui.modalOpen);
    EXPECT_EQ(ui.CurrentRound(), 1);
    OnlineStageBidPanel& panel = Panel(*s);
    StepUntil([&] { return panel.reviewMode; });
    EXPECT_EQ(panel.yearLabel->text(), "1902");
    panel.SkipReplay();
    StepUntil([&] { return panel.replayFinished; });
    panel.BackToCampaign();
  }

  // The tile's entry of that id after a refresh, or null.
  static PanelEntry* TileEntry(AuctionTile& tile, int32_t id) {
    tile.RefreshContent(false);
    for (const auto& entry : tile.entries) {
      if (entry && entry->id == id) return entry.get();
    }
    return nullptr;
  }

  // The player's list of the round, one slot per row, sent from the Auctions tile's screen.
  void SendListFromTheTile(CampaignUI& ui, int32_t round) {
    AuctionTile& tile = Tile(ui);
    tile.OpenStageAuction();
    if (!tile.stage) throw std::logic_error("the tile opened no stage auction");
    const Ref<StageAuctionScreen> s = tile.stage;
    StepFrames(2);
    OnlineStageBidPanel& panel = Panel(*s);
    const std::vector<simulation::CampaignLevel*> slots = StageSlots(round);
    if (slots.size() < panel.rows.size()) throw std::logic_error("too few slots");
    panel.OnEntryClicked(slots[0]);  // shows the stage
    for (std::size_t i = 0; i < panel.rows.size(); ++i) panel.OnEntryClicked(slots[i]);
    panel.Submit();
    StepUntil([&] { return !s; });
  }

  // The game starts again on the slot: a new campaign manager, the slot's saved game read back
  // (its campaign is rebuilt from the service's states, so the running one stands in for it) and
  // the campaign screen opened anew.
  CampaignUI& Restart() {
    const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
    Object::Destroy(Ref<Object>(manager->gameObject()));
    StepFrames(1);
    auto reloaded = std::make_shared<SaveGame>(SaveManager::LoadSlot(kBidSlot));
    reloaded->campaign = campaign;
    GameSession::SetRunningSaveGame(reloaded);
    manager = CampaignManager::Instance();
    manager->SetCurrentSlot(kBidSlot);
    manager->SetBasePath(script.BasePath());
    manager->StoreCampaignState(OnlineCampaignState::FromJson(script.State()));
    manager->StoreLevelState(OnlineLevelState::FromJson(script.LevelState()));
    CampaignUI& ui = OpenScreen({.Online = true});
    manager->StopCampaignPolling();
    manager->StopLevelStatePolling();
    return ui;
  }

  // The game last showed round `shown`; meanwhile every member played round 1 and stands at
  // round 2 (marks at 3). With `listsOfRoundOne` the service holds round 1's lists, the player
  // claiming the first slot of round 2's stage. The screen then opens, no poll running.
  CampaignUI& OpenOnRoundTwoReached(int32_t shown, bool listsOfRoundOne) {
    HoldThree(2, 5000, 3);
    StartGame([](simulation::Campaign& campaign) {
      campaign.Round = 2;
      campaign.Player().SetMoney(5000);
    });
    GameSession::GetLevelProgress()->ShownRound = shown;
    const std::vector<simulation::CampaignLevel*> slots = StageSlots(2);
    if (slots.empty()) throw std::logic_error("no slots in round 2");
    if (listsOfRoundOne) {
      script.SetStageBids(
          1, {{J::kRound, 1},
              {J::kClaims, {slots[0]->Number}},
              {J::kMembers,
               {{{J::kSlotPosition, 0},
                 {J::kPlayerMoney, 5000},
                 {J::kBids,
                  {{{J::kEntryId, slots[0]->Number}, {J::kValue, 2000}, {J::kSeat, 1}}}}}}}});
    }
    CampaignUI& ui = OpenScreen({.Online = true});
    manager->StopCampaignPolling();
    manager->StopLevelStatePolling();
    return ui;
  }

  // The slots of the stage that holds the round, in campaign order.
  std::vector<simulation::CampaignLevel*> StageSlots(int32_t round) {
    simulation::Campaign& campaign = *GameSession::Campaign();
    const std::optional<std::string> key = campaign.Def().GetStageOfRound(round);
    std::vector<simulation::CampaignLevel*> out;
    for (simulation::CampaignLevel& level : campaign.Levels) {
      if (key && level.StageKey == *key) out.push_back(&level);
    }
    return out;
  }
};

TEST_F(OnlineStageBidPanelTest, BidsClimbTheLadderWithinTheMoneyAndTheListGoesOnceFull) {
  HoldThree(3, 2500);
  CampaignUI& ui = OpenCampaign(3, 2500);
  Ref<StageAuctionScreen> s = OpenStage(ui);
  ASSERT_TRUE(s);
  OnlineStageBidPanel& panel = Panel(*s);
  ASSERT_FALSE(panel.reviewMode);
  // One row per member still in.
  ASSERT_EQ(panel.rows.size(), 3u);
  const std::vector<simulation::CampaignLevel*> slots = StageSlots(3);
  ASSERT_GE(slots.size(), 3u);
  // The first click only shows the stage.
  panel.OnEntryClicked(slots[0]);
  EXPECT_TRUE(s->stageShown);
  EXPECT_EQ(panel.rows[0]->entry, nullptr);
  for (int i = 0; i < 3; ++i) panel.OnEntryClicked(slots[static_cast<std::size_t>(i)]);
  panel.OnEntryClicked(slots[0]);  // already in a row
  ASSERT_TRUE(panel.submitButton->interactable());
  StageBidRow& first = *panel.rows[0];
  EXPECT_EQ(first.bid, 2000);

  // 2500 is all the player may spend: the raise to 2500 goes, the one to 3000 leaves it.
  first.OnRaise();
  EXPECT_EQ(first.bid, 2500);
  EXPECT_FALSE(first.raiseButton->interactable());
  first.OnRaise();
  EXPECT_EQ(first.bid, 2500);
  EXPECT_EQ(panel.rows[0].get(), &first);
  // Lowering from the base price leaves it there.
  StageBidRow& second = *panel.rows[1];
  EXPECT_FALSE(second.lowerButton->interactable());
  second.OnLower();
  EXPECT_EQ(second.bid, 2000);
  first.OnLower();
  EXPECT_EQ(first.bid, 2000);

  // A removed row bids 0 and sorts last; the list cannot go until it is full again.
  simulation::CampaignLevel* removed = first.entry;
  first.OnRemove();
  EXPECT_EQ(first.bid, 0);
  EXPECT_EQ(panel.rows.back().get(), &first);
  EXPECT_EQ(first.rank, 3);
  EXPECT_FALSE(panel.submitButton->interactable());
  panel.OnEntryClicked(removed);
  EXPECT_EQ(first.entry, removed);
  first.OnRaise();
  ASSERT_TRUE(panel.submitButton->interactable());

  // Refused: the rows stay and can go again; accepted: the highest bid is paid, the screen goes.
  script.RefuseNext(C::kSlotRecordPath);
  panel.Submit();
  StepUntil([&] { return !panel.waitIndicator->activeSelf(); });
  EXPECT_EQ(GameSession::Campaign()->Player().Money(), 2500);
  EXPECT_TRUE(s);
  EXPECT_TRUE(panel.submitButton->interactable());
  panel.Submit();
  StepUntil([&] { return !s; });
  EXPECT_EQ(GameSession::Campaign()->Player().Money(), 0);
  EXPECT_EQ(manager->GetCurrentLevelRecord()->Round, 3);
  const std::vector<::testing_support::RecordedRequest> posts = script.Posts(C::kSlotRecordPath);
  ASSERT_EQ(posts.size(), 2u);
  const nlohmann::json sent = nlohmann::json::parse(posts.back().body);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0][J::kValue], 2500);
  EXPECT_EQ(sent[0][J::kEntryId], removed->Number);
  EXPECT_EQ(sent[0][J::kSeat], 1);
  EXPECT_EQ(script.State()[J::kPlayerMoney], 0);
  EXPECT_EQ(script.StageBids(3)[J::kMembers][0][J::kBids], sent);
}

TEST_F(OnlineStageBidPanelTest, RoundTwoOpensOnTheFirstOfTwoHelpPagesTurnedByThePageButtons) {
  HoldThree(2, 5000);
  CampaignUI& ui = OpenCampaign(2, 5000);
  Ref<StageAuctionScreen> s = OpenStage(ui);
  const auto shown = [](const Ref<platform::engine::Button>& b) {
    return b && b->gameObject()->activeSelf();
  };
  EXPECT_EQ(s->messageText->text(), CampaignText(OnlineStageBidPanel::kHelpAKey));
  EXPECT_FALSE(shown(s->continueButton));
  ASSERT_TRUE(shown(s->nextPageButton));
  s->nextPageButton->onClick.Invoke();
  EXPECT_EQ(s->messageText->text(), CampaignText(OnlineStageBidPanel::kHelpBKey));
  EXPECT_TRUE(shown(s->startButton));
  ASSERT_TRUE(shown(s->previousPageButton));
  s->previousPageButton->onClick.Invoke();
  EXPECT_EQ(s->messageText->text(), CampaignText(OnlineStageBidPanel::kHelpAKey));
  EXPECT_TRUE(shown(s->nextPageButton));
  // The start button shows the stage.
  s->nextPageButton->onClick.Invoke();
  s->startButton->onClick.Invoke();
  EXPECT_TRUE(s->stageShown);
}

TEST_F(OnlineStageBidPanelTest, TheReviewReplaysTheRoundFromEveryonesBidsOnACopyOfTheCampaign) {
  HoldThree(2, 1000);
  CampaignUI& ui = OpenCampaign(2, 1000);
  const std::vector<simulation::CampaignLevel*> slots = StageSlots(2);
  ASSERT_GE(slots.size(), 3u);
  const int32_t a = slots[0]->Number, b = slots[1]->Number, c = slots[2]->Number;
  // The slots the round gave out were played since.
  for (simulation::CampaignLevel* slot : slots) slot->CompletedRound = 2;
  ASSERT_GT(slots.size(), 3u);
  auto bids = [](std::vector<std::pair<int32_t, int32_t>> list) {
    nlohmann::json out = nlohmann::json::array();
    int32_t rank = 1;
    for (const auto& [entry, value] : list) {
      out.push_back({{J::kEntryId, entry}, {J::kValue, value}, {J::kSeat, rank++}});
    }
    return out;
  };
  // The poorest bids first. The rival's bid on a (2000) is skipped: a is at 2000 already.
  script.SetStageBids(
      1,
      {{J::kRound, 1},
       {J::kClaims, {a, b, c}},
       {J::kMembers,
        {{{J::kSlotPosition, 0}, {J::kPlayerMoney, 3000}, {J::kBids, bids({{a, 2000}, {c, 2000}})}},
         {{J::kSlotPosition, 1}, {J::kPlayerMoney, 5000}, {J::kBids, bids({{a, 2000}, {b, 3000}})}},
         {{J::kSlotPosition, 2}, {J::kPlayerMoney, 8000}, {J::kBids, bids({{a, 9000}})}}}}});
  const std::vector<uint8_t> before = CampaignBytes(*GameSession::Campaign());
  ui.modalOpen = true;
  ui.SetCurrentRound(1);
  Ref<StageAuctionScreen> s = OpenStage(ui, true);
  OnlineStageBidPanel& panel = Panel(*s);
  StepUntil([&] { return panel.reviewMode; });
  EXPECT_EQ(panel.yearLabel->text(), "1902");
  EXPECT_FALSE(panel.submitButton->gameObject()->activeSelf());
  // The player's own list, its bids fixed.
  ASSERT_EQ(panel.rows.size(), 2u);
  EXPECT_EQ(panel.rows[0]->entryId, a);
  EXPECT_FALSE(panel.rows[0]->raiseButton->interactable());
  EXPECT_FALSE(panel.rows[0]->removeButton->activeSelf());
  // The slots the round gave out look free again; the others played since stay taken.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(s->markersByEntry.at(slots[i])->takenPart->activeSelf(), i >= 3) << i;
  }

  // Fast: 0.1 s before the first claim, 0.05 s between claims.
  std::optional<float> noticeGone;
  std::vector<float> claimedAt;
  for (int i = 0; i < 2000 && !panel.replayFinished; ++i) {
    const int32_t claimsBefore = panel.replayClaims;
    StepFrames(1);
    const float now = platform::engine::Time::time();
    if (!noticeGone && !panel.roundNotice->IsShowing()) noticeGone = now;
    if (panel.replayClaims != claimsBefore) claimedAt.push_back(now);
  }
  ASSERT_TRUE(panel.replayFinished);
  ASSERT_EQ(claimedAt.size(), 4u);
  ASSERT_TRUE(noticeGone);
  constexpr float kSlack = 3.0f / 64.0f;
  EXPECT_GE(claimedAt[0] - *noticeGone, 0.1f - 1e-4f);
  EXPECT_LE(claimedAt[0] - *noticeGone, 0.1f + kSlack);
  for (std::size_t i = 1; i < claimedAt.size(); ++i) {
    EXPECT_GE(claimedAt[i] - claimedAt[i - 1], 0.05f - 1e-4f) << i;
    EXPECT_LE(claimedAt[i] - claimedAt[i - 1], 0.05f + kSlack) << i;
  }
  // The third took a from the player at 2500: the player's row on a shows it, the one on c not.
  const auto rowOn = [&](int32_t entry) -> StageBidRow& {
    for (const auto& row : panel.rows) {
      if (row->entryId == entry) return *row;
    }
    throw std::logic_error("no row");
  };
  EXPECT_TRUE(rowOn(a).outbidMarks[0]->activeSelf());
  EXPECT_FALSE(rowOn(c).outbidMarks[0]->activeSelf());
  EXPECT_TRUE(panel.nextRoundButton->activeSelf());
  EXPECT_TRUE(panel.backButton->activeSelf());
  // Nothing of the running campaign changed: money, slots, flags, plans.
  EXPECT_EQ(CampaignBytes(*GameSession::Campaign()), before);
  // The record is kept: a second review asks the service nothing.
  EXPECT_NE(manager->StageBids(1), nullptr);

  panel.BackToCampaign();
  StepFrames(2);
  EXPECT_FALSE(s);
  EXPECT_FALSE(ui.modalOpen);
}

TEST_F(OnlineStageBidPanelTest, TheAuctionsTileOpensTheBidListInARoundThatTakesListsUntilItWent) {
  // The short campaign: round 1 in the meadow, rounds 2 and 3 on the ridge. A round's lists give
  // out the next round's slots, so rounds 1 and 2 take lists and the last round none.
  HoldThree(2, 5000);
  CampaignUI& ui = OpenCampaign(2, 5000);
  simulation::Campaign& campaign = *GameSession::Campaign();
  for (const auto& [round, takes] :
       std::vector<std::pair<int32_t, bool>>{{0, false}, {1, true}, {2, true}, {3, false}}) {
    EXPECT_EQ(AuctionTile::IsOnlineAuctionRound(campaign, round), takes) << round;
  }
  // No list is due in the last round, nor once a rival holds more than half, nor for a player
  // who is out.
  const OnlineCampaignState held = *manager->CampaignState();
  struct Case {
    const char* what;
    int32_t round;
    int32_t rivalShare;
    std::optional<int32_t> playerExit;
  };
  for (const Case& c : {Case{"last round", 3, 10, std::nullopt}, Case{"rival", 2, 51, std::nullopt},
                        Case{"out", 2, 10, 2}}) {
    SCOPED_TRACE(c.what);
    OnlineCampaignState state = held;
    state.Round = c.round;
    state.Members[1].Share = c.rivalShare;
    state.Members[0].ExitRound = c.playerExit;
    manager->StoreCampaignState(state);
    campaign.Round = c.round;
    EXPECT_FALSE(AuctionTile::IsStageAuctionDue());
  }
  manager->StoreCampaignState(held);
  campaign.Round = 2;

  // Due: the tile's entry opens the screen for the player's list, the campaign screen not modal.
  AuctionTile& tile = Tile(ui);
  ASSERT_TRUE(AuctionTile::IsStageAuctionDue());
  PanelEntry* entry = TileEntry(tile, AuctionTile::kStageEntry);
  ASSERT_NE(entry, nullptr);
  entry->button->onClick.Invoke();
  ASSERT_TRUE(tile.stage);
  const Ref<StageAuctionScreen> s = tile.stage;
  StepFrames(2);
  EXPECT_FALSE(ui.modalOpen);
  OnlineStageBidPanel& panel = Panel(*s);
  EXPECT_FALSE(panel.reviewMode);
  EXPECT_TRUE(panel.submitButton->gameObject()->activeSelf());
  ASSERT_EQ(panel.rows.size(), 3u);
  const std::vector<simulation::CampaignLevel*> slots = StageSlots(2);
  ASSERT_GE(slots.size(), 3u);
  panel.OnEntryClicked(slots[0]);  // shows the stage
  for (int i = 0; i < 3; ++i) panel.OnEntryClicked(slots[static_cast<std::size_t>(i)]);
  panel.Submit();
  StepUntil([&] { return !s; });
  EXPECT_EQ(script.Posts(C::kSlotRecordPath).size(), 1u);
  // The list went: the tile offers it no more.
  EXPECT_FALSE(AuctionTile::IsStageAuctionDue());
  EXPECT_EQ(TileEntry(tile, AuctionTile::kStageEntry), nullptr);
  tile.OpenStageAuction();
  EXPECT_FALSE(tile.stage);
}

TEST_F(OnlineStageBidPanelTest, ASentListIsNotOfferedAgainAfterARestartButTheNextRoundsIs) {
  HoldThree(1, 5000);
  CampaignUI& first = OpenCampaign(1, 5000);
  ASSERT_TRUE(AuctionTile::IsStageAuctionDue());
  SendListFromTheTile(first, 1);
  ASSERT_EQ(script.Posts(C::kSlotRecordPath).size(), 1u);
  ASSERT_FALSE(AuctionTile::IsStageAuctionDue());

  CampaignUI& ui = Restart();
  EXPECT_FALSE(AuctionTile::IsStageAuctionDue());
  EXPECT_EQ(TileEntry(Tile(ui), AuctionTile::kStageEntry), nullptr);

  // Round 2 takes lists too: its own is due, sent, and again not offered after a restart.
  HoldThree(2, 3000);
  GameSession::Campaign()->Round = 2;
  ASSERT_TRUE(AuctionTile::IsStageAuctionDue());
  ASSERT_NE(TileEntry(Tile(ui), AuctionTile::kStageEntry), nullptr);
  SendListFromTheTile(ui, 2);
  EXPECT_EQ(script.Posts(C::kSlotRecordPath).size(), 2u);
  Restart();
  EXPECT_FALSE(AuctionTile::IsStageAuctionDue());
  // The saved game keeps the latest round's note only.
  const std::vector<std::string>& keys = GameSession::RunningSaveGame()->stringListA;
  EXPECT_EQ(std::count(keys.begin(), keys.end(), CampaignManager::StageBidsSentKey(2)), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), CampaignManager::StageBidsSentKey(1)), 0);
}

TEST_F(OnlineStageBidPanelTest, AnAuctionRoundsEndShowsItsReviewBeforeTheNextRoundIsEntered) {
  // Every member has played round 1 and stands at round 2 (marks at 3): a poll enters round 2.
  // The screen opened on it shown already; each poll below sets the round shown before it.
  HoldThree(2, 5000, 3);
  CampaignUI& ui = OpenCampaign(2, 5000, 2);
  const std::vector<simulation::CampaignLevel*> slots = StageSlots(2);
  ASSERT_GE(slots.size(), 3u);
  // Round 1's lists: each member bid on one slot of round 2's stage.
  nlohmann::json members = nlohmann::json::array();
  for (int32_t seat = 0; seat < 3; ++seat) {
    members.push_back({{J::kSlotPosition, seat},
                       {J::kPlayerMoney, 5000},
                       {J::kBids,
                        {{{J::kEntryId, slots[static_cast<std::size_t>(seat)]->Number},
                          {J::kValue, 2000},
                          {J::kSeat, 1}}}}});
  }
  script.SetStageBids(1, {{J::kRound, 1},
                          {J::kClaims, {slots[0]->Number, slots[1]->Number, slots[2]->Number}},
                          {J::kMembers, members}});
  for (int32_t level = 1; level <= 3; ++level) {
    OnlineLevelRecord record;
    record.LevelNumber = level;
    record.Result = {level, kBidPlayer, 0, 1000, ""};
    manager->MutableLevelRecords().push_back(record);
  }
  AuctionTile& tile = Tile(ui);
  const auto poll = [&](int32_t shown) {
    GameSession::GetLevelProgress()->ShownRound = shown;
    ui.OnlineController()->OnRefreshTick();
    StepUntil([&] { return !ui.OnlineController()->IsRefreshPending(); });
  };

  // Round 1 took lists: its review opens modal over the screen before round 2 is entered.
  poll(1);
  StepUntil([&] { return static_cast<bool>(tile.stage); });
  const Ref<StageAuctionScreen> s = tile.stage;
  EXPECT_TRUE(ui.modalOpen);
  EXPECT_EQ(ui.CurrentRound(), 1);
  OnlineStageBidPanel& panel = Panel(*s);
  StepUntil([&] { return panel.reviewMode; });
  // A poll while the review is open does not enter the round behind it.
  ui.OnlineController()->OnRefreshTick();
  StepUntil([&] { return !ui.OnlineController()->IsRefreshPending(); });
  StepFrames(2);
  EXPECT_TRUE(ui.modalOpen);
  EXPECT_EQ(ui.CurrentRound(), 1);
  EXPECT_EQ(panel.yearLabel->text(), "1902");
  ASSERT_EQ(panel.rows.size(), 1u);
  EXPECT_EQ(panel.rows[0]->entryId, slots[0]->Number);
  panel.SkipReplay();
  StepUntil([&] { return panel.replayFinished; });
  EXPECT_EQ(panel.replayClaims, 3);
  // The next-round button goes on to round 2's transition.
  ASSERT_TRUE(ui.roundTransition);
  panel.ShowNextRound();
  StepFrames(2);
  EXPECT_FALSE(s);
  EXPECT_FALSE(ui.modalOpen);
  EXPECT_EQ(ui.CurrentRound(), 2);
  EXPECT_EQ(GameSession::GetLevelProgress()->ShownRound, 2);
  EXPECT_TRUE(ui.roundTransition->gameObject()->activeSelf());
  EXPECT_EQ(ui.roundTransition->yearText->text(), "1902");

  // Round 2 took lists too, but the service has no record of it: round 3 is entered at once.
  ui.roundTransition->gameObject()->SetActive(false);
  HoldThree(3, 5000, 4);
  poll(2);
  // The screen takes round 3 before the review's request goes out: wait for the request itself.
  StepUntil([&] { return script.Requests(C::kStageBidsPath).size() == 2u; });
  StepFrames(2);
  EXPECT_EQ(ui.CurrentRound(), 3);
  EXPECT_FALSE(tile.stage);
  EXPECT_FALSE(ui.modalOpen);
  EXPECT_EQ(script.Requests(C::kStageBidsPath).size(), 2u);
}

TEST_F(OnlineStageBidPanelTest, TheHubsRoundMessageOpensTheReviewOfAnAuctionRoundAsAPollWould) {
  // Everyone stands at round 2 of the service's 3 (marks at 3): the hub offers to go on to round 2.
  // The screen opened on it shown already, and the test sets round 1 shown below.
  HoldThree(3, 5000, 3);
  CampaignUI& ui = OpenCampaign(3, 5000, 2);
  const std::vector<simulation::CampaignLevel*> slots = StageSlots(2);
  ASSERT_GE(slots.size(), 1u);
  script.SetStageBids(
      1, {{J::kRound, 1},
          {J::kClaims, {slots[0]->Number}},
          {J::kMembers,
           {{{J::kSlotPosition, 0},
             {J::kPlayerMoney, 5000},
             {J::kBids, {{{J::kEntryId, slots[0]->Number}, {J::kValue, 2000}, {J::kSeat, 1}}}}}}}});
  GameSession::GetLevelProgress()->ShownRound = 1;
  PrefabPanel& hub = *ui.Hub();
  const auto goOn = [&] {
    hub.Clear();
    ASSERT_TRUE(hub.entryActions.contains(OnlineCampaignController::kRoundEntryId));
    hub.entryActions[OnlineCampaignController::kRoundEntryId]();
  };
  AuctionTile& tile = Tile(ui);

  // Round 1 took lists: going on shows its review first, modal, the finished round current.
  goOn();
  Ref<StageAuctionScreen> s;
  ASSERT_NO_FATAL_FAILURE(LeaveRoundOnesReview(ui, s));
  StepFrames(2);
  EXPECT_FALSE(s);
  EXPECT_FALSE(ui.modalOpen);
  EXPECT_EQ(GameSession::GetLevelProgress()->ShownRound, 2);

  // Round 2 is shown now: going on again enters it without a second review.
  goOn();
  StepFrames(4);
  EXPECT_FALSE(tile.stage);
  EXPECT_FALSE(ui.modalOpen);
  EXPECT_EQ(ui.CurrentRound(), 2);
  EXPECT_EQ(script.Requests(C::kStageBidsPath).size(), 1u);
}

TEST_F(OnlineStageBidPanelTest, TheScreenOpensOnAReachedRoundThroughTheFinishedRoundsReview) {
  CampaignUI& ui = OpenOnRoundTwoReached(1, true);
  // Round 1 took lists: its review opens as the screen does, modal, the finished round current.
  Ref<StageAuctionScreen> s;
  ASSERT_NO_FATAL_FAILURE(LeaveRoundOnesReview(ui, s));
  StepUntil([&] { return ui.CurrentRound() == 2; });
  EXPECT_FALSE(s);
  EXPECT_FALSE(ui.modalOpen);
  EXPECT_EQ(GameSession::GetLevelProgress()->ShownRound, 2);
  EXPECT_EQ(script.Requests(C::kStageBidsPath).size(), 1u);
}

TEST_F(OnlineStageBidPanelTest, WithoutRoundOnesListsTheScreenOpensOnTheReachedRoundAtOnce) {
  CampaignUI& ui = OpenOnRoundTwoReached(1, false);
  // The review's request finds no record: round 2 is entered without it.
  StepUntil([&] { return ui.CurrentRound() == 2; });
  EXPECT_FALSE(Tile(ui).stage);
  EXPECT_FALSE(ui.modalOpen);
  EXPECT_EQ(GameSession::GetLevelProgress()->ShownRound, 2);
  EXPECT_EQ(script.Requests(C::kStageBidsPath).size(), 1u);
}

TEST_F(OnlineStageBidPanelTest, AReachedRoundShownAlreadyIsNotEnteredAgainAsTheScreenOpens) {
  CampaignUI& ui = OpenOnRoundTwoReached(2, true);
  StepFrames(10);
  EXPECT_FALSE(Tile(ui).stage);
  EXPECT_FALSE(ui.modalOpen);
  EXPECT_EQ(ui.CurrentRound(), -1);
  EXPECT_TRUE(script.Requests(C::kStageBidsPath).empty());
}

// Mark C is how far the player's progress reaches: none yet, or some.
class OpeningHintTest : public OnlineStageBidPanelTest,
                        public ::testing::WithParamInterface<int32_t> {};

TEST_P(OpeningHintTest, AnOpeningScreenPointsAPlayerWithoutProgressAtTheHub) {
  const int32_t marks = GetParam();
  HoldThree(2, 5000, marks);
  CampaignUI& ui = OpenCampaign(2, 5000, 2);
  const std::string text = CampaignText(CampaignUI::kFirstLevelKey);
  bool queued = ui.hintQueue->Current && ui.hintQueue->Current->Message == text;
  for (const auto& item : ui.hintQueue->Items) queued = queued || item->Message == text;
  EXPECT_EQ(queued, marks <= 0);
}

INSTANTIATE_TEST_SUITE_P(Marks, OpeningHintTest, ::testing::Values(0, 3));

}  // namespace
}  // namespace frontend
