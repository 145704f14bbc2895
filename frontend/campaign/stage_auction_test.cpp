// The stage auction screen: its map maths, the continue button's steps through the
// introduction, the help pages and the auction, the claims and their flags, and the online
// money notice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/auction_tile.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/stage_auction_layout.h"
#include "frontend/campaign/stage_auction_screen.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using platform::engine::Vector2;

TEST(StageMap, FanAnglesTooltipRadiusAndDepthOrder) {
  struct Fan {
    int32_t count;
    std::vector<float> degrees;
  };
  for (const Fan& f :
       {Fan{3, {60.0f, 0.0f, -60.0f}}, Fan{4, {67.5f, 22.5f, -22.5f, -67.5f}},
        Fan{7,
            {90.0f - 90.0f / 7.0f, 90.0f - 90.0f / 7.0f - 25.0f, 90.0f - 90.0f / 7.0f - 150.0f}}}) {
    for (std::size_t k = 0; k < f.degrees.size(); ++k) {
      const int32_t index = f.count == 7 && k == 2 ? 6 : static_cast<int32_t>(k);
      EXPECT_FLOAT_EQ(stage_map::FanAngle(f.count, index), f.degrees[k]) << f.count << " " << k;
    }
  }
  EXPECT_EQ(stage_map::FanAngle(0, 0), 0.0f);

  // 44 units: 1936 < 2000 shows; 45: 2025 does not; scale and zoom widen the radius.
  EXPECT_TRUE(stage_map::ShowsEntryInfo(44.0f * 44.0f, 1.0f, 1.0f));
  EXPECT_FALSE(stage_map::ShowsEntryInfo(45.0f * 45.0f, 1.0f, 1.0f));
  EXPECT_FALSE(stage_map::ShowsEntryInfo(2000.0f, 1.0f, 1.0f));
  EXPECT_TRUE(stage_map::ShowsEntryInfo(45.0f * 45.0f, 1.0f, 1.25f));
  const std::vector<Vector2> markers{{0.0f, 0.0f}, {44.0f, 0.0f}, {10.0f, 0.0f}};
  const stage_map::Nearest nearest = stage_map::NearestMarker(markers, {40.0f, 0.0f});
  EXPECT_EQ(nearest.Index, 1);
  EXPECT_FLOAT_EQ(nearest.SquaredDistance, 16.0f);
  EXPECT_EQ(stage_map::NearestMarker({}, {0.0f, 0.0f}).Index, -1);

  // Higher tokens are drawn first; equal heights keep their list order.
  const std::vector<float> heights{10.0f, 30.0f, 10.0f, 20.0f};
  EXPECT_EQ(stage_map::DepthRanks(heights), (std::vector<int32_t>{2, 0, 3, 1}));
}

// Slots are placed from the extent's lower corner, inside the map's margin: the short
// campaign's positions run from (30, 20) across (250, 65).
TEST(StageMap, ASlotsPlaceCountsFromTheExtentsLowerCornerWithinTheMargin) {
  struct Case {
    Vector2 position;
    Vector2 expected;
  };
  const Vector2 lower{30.0f, 20.0f};
  const Vector2 extent{250.0f, 65.0f};
  const Vector2 size{1070.0f, 600.0f};
  for (const Case& c :
       {Case{{30.0f, 20.0f}, {30.0f, 30.0f}}, Case{{280.0f, 85.0f}, {1040.0f, 570.0f}},
        Case{{155.0f, 52.5f}, {535.0f, 300.0f}}}) {
    SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y);
    const Vector2 p = stage_map::MapPoint(c.position, lower, extent, size, 30.0f);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
  }
  // A single position (no extent) lies on the inner lower-left corner.
  EXPECT_EQ(stage_map::MapPoint({7.0f, 7.0f}, {7.0f, 7.0f}, {}, size, 30.0f),
            Vector2(30.0f, 30.0f));
}

// The waiting tokens fan out from the anchor: each `radius` away, in its fan direction, apart.
TEST(StageMap, TheWaitingTokensStandApartOnTheirFan) {
  for (const int32_t count : {1, 2, 3, 4, 6}) {
    SCOPED_TRACE(count);
    std::vector<Vector2> places;
    for (int32_t i = 0; i < count; ++i) {
      const Vector2 p = stage_map::FanOffset(count, i, 100.0f);
      EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 100.0f, 0.01f);
      EXPECT_GT(p.y, 0.0f) << "above the anchor";
      // Wider apart than a token (36 units).
      for (const Vector2 q : places) EXPECT_GT(std::hypot(p.x - q.x, p.y - q.y), 40.0f);
      places.push_back(p);
    }
  }
  // Turned by its fan angle, a token's "up" points along its offset.
  const Vector2 left = stage_map::FanOffset(3, 0, 10.0f);
  EXPECT_NEAR(left.x, -10.0f * std::sin(60.0f * std::numbers::pi_v<float> / 180.0f), 1e-4f);
}

TEST(StageMap, TheClaimDialogAvoidsTheMarkerAndFallsBackUntested) {
  const Vector2 dialog{1920.0f, 1080.0f};
  const Vector2 panel{900.0f, 420.0f};
  std::vector<Vector2> tried;
  const auto coversAll = [&](Vector2 p) {
    tried.push_back(p);
    return true;
  };
  const Vector2 fallback =
      stage_map::ClaimDialogPosition({10.0f, 20.0f}, 5.0f, dialog, panel, coversAll);
  EXPECT_EQ(fallback, Vector2(510.0f, 210.0f - 540.0f));
  ASSERT_EQ(tried.size(), 3u);
  EXPECT_EQ(tried[0], Vector2(10.0f, 20.0f));
  EXPECT_EQ(tried[1], Vector2(510.0f, 5.0f));
  EXPECT_EQ(tried[2], Vector2(510.0f, 540.0f - 210.0f));
  // The first free candidate is kept.
  const Vector2 second = stage_map::ClaimDialogPosition({10.0f, 20.0f}, 5.0f, dialog, panel,
                                                        [](Vector2 p) { return p.x == 10.0f; });
  EXPECT_EQ(second, Vector2(510.0f, 5.0f));
  // Strictly inside: a point on the box's edge is not covered.
  EXPECT_TRUE(stage_map::StrictlyInside({1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f}));
  EXPECT_FALSE(stage_map::StrictlyInside({2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f}));
}

class StageAuctionScreenTest : public ShortCampaignFixture {
 protected:
  void SetUp() override {
    ShortCampaignFixture::SetUp();
    StageAuctionScreen::ForgetConfirmedLinks();
    StageAuctionScreen::SetConfirmClaimsEnabled(true);
  }

  // The screen opened from the Auctions tile, started.
  StageAuctionScreen& Open(int32_t seed = 3) {
    OpenScreen();
    auto& tile = PanelOf<AuctionTile>(CampaignPanel::Kind::Auction);
    EXPECT_TRUE(AuctionTile::IsStageAuctionDue());
    tile.OpenStageAuction();
    if (!tile.stage) throw std::logic_error("no stage auction screen");
    tile.stage->seed = seed;
    StepFrames(2);
    return *tile.stage;
  }

  static std::string Message(const StageAuctionScreen& s) {
    return s.messageText ? s.messageText->text() : std::string();
  }
  static bool Shown(const Ref<platform::engine::Button>& b) {
    return b && b->gameObject()->activeSelf();
  }
  // Round 2's auction, everyone rich, started from its continue button.
  StageAuctionScreen& OpenStarted() {
    StartGame([](simulation::Campaign& c) {
      c.Round = 2;
      for (const auto& p : c.Participants) p->SetMoney(50000);
    });
    GameSession::SetOptionC(true);
    StageAuctionScreen& s = Open();
    s.OnContinue();
    return s;
  }
  // The short campaign with that notice value (raw) on its second stage, the ridge of rounds 2
  // and 3; under another name when given.
  static std::shared_ptr<const simulation::CampaignDefinition> WithRidgeNotice(
      int32_t raw, const std::string& name = {}) {
    auto d = std::make_shared<simulation::CampaignDefinition>(*ShortDefinition());
    d->Stages.at(1).NoticeValue = simulation::FixedQ16::FromRaw(raw);
    if (!name.empty()) d->Name = name;
    return d;
  }
  // Closes the introduction pop-up each time it shows, until the introduction is over.
  void RunIntroduction(StageAuctionScreen& s) {
    for (int32_t i = 0; i < 40 && !s.introDone; ++i) {
      if (s.introPopup && s.introPopup->activeSelf()) s.introPopup->SetActive(false);
      StepFrames(1);
    }
  }
  // Frames until the auction waits for the player, or is over.
  void UntilPlayersTurn(StageAuctionScreen& s) {
    for (int32_t i = 0; i < 600; ++i) {
      const simulation::StageAuction* a = s.Auction();
      if (a == nullptr || a->IsFinished || (a->HasStarted() && !a->IsComputerTurn())) return;
      StepFrames(1);
    }
  }
  // An open slot of the stage the player can pay and nobody holds.
  static simulation::CampaignLevel* FreeSlot(StageAuctionScreen& s) {
    for (simulation::CampaignLevel* level : s.Auction()->OpenLevels) {
      if (s.Auction()->HolderOf(level) == nullptr) return level;
    }
    return nullptr;
  }
};

TEST_F(StageAuctionScreenTest, TheFirstVisitIntroducesThenPlacesEveryoneAroundTheStart) {
  UseTestLanguage({{StageAuctionScreen::kFirstRoundKey, "first"},
                   {StageAuctionScreen::kChooseStartKey, "choose"},
                   {StageAuctionScreen::kPlacedKey, "placed"}});
  // Two bidders over three slots: enough free slots to place everyone.
  StartGame([](simulation::Campaign& c) { c.Participants[2]->IsOut = true; });
  StageAuctionScreen& s = Open();
  // No rows until the introduction; the first-round message waits for the continue button.
  EXPECT_TRUE(s.rows.empty());
  EXPECT_FALSE(s.introDone);
  EXPECT_EQ(Message(s), "first");
  EXPECT_TRUE(Shown(s.continueButton));
  EXPECT_EQ(s.tokens.size(), 2u);

  s.OnContinue();
  EXPECT_TRUE(s.introRunning);
  RunIntroduction(s);
  ASSERT_TRUE(s.introDone);
  EXPECT_FALSE(s.introRunning);
  EXPECT_EQ(s.rows.size(), 2u);
  EXPECT_EQ(Message(s), "choose");
  EXPECT_TRUE(Shown(s.startButton));

  s.OnContinue();
  ASSERT_TRUE(s.Auction()->IsFinished);
  EXPECT_EQ(Message(s), "placed");
  EXPECT_TRUE(Shown(s.acknowledgeButton));
  const simulation::Participant& player = Campaign().Player();
  ASSERT_NE(player.LevelIndex, -1);
  // Placed for free, the poorest nearest to the start point.
  EXPECT_EQ(Campaign().Levels[static_cast<std::size_t>(player.LevelIndex)].OwnerName, player.Name);
  s.OnContinue();
  StepFrames(2);
  EXPECT_EQ(StageAuctionScreen::ConfirmedLinkId(Campaign()), player.LevelIndex);
}

// Every slot of the short campaign lies whole on the map; the waiting tokens' names stand apart,
// level, clear of each other.
// The status image draws nothing until a status sprite is set (without one it stood as a white
// box under the Help button).
TEST_F(StageAuctionScreenTest, TheStatusImageDrawsNothingWithoutAStatusSprite) {
  StartGame([](simulation::Campaign& c) { c.Round = 2; });
  StageAuctionScreen& s = Open();
  StepFrames(2);
  ASSERT_TRUE(s.statusImage);
  EXPECT_FALSE(s.statusImage->isActiveAndEnabled());
}

TEST_F(StageAuctionScreenTest, TheSlotsLieOnTheMapAndTheWaitingNamesApart) {
  StartGame([](simulation::Campaign& c) { c.Round = 2; });
  StageAuctionScreen& s = Open();
  StepFrames(2);
  const auto rectOf = [](const platform::engine::RectTransform& rt) {
    std::array<platform::engine::Vector3, 4> corners;
    rt.GetWorldCorners(corners);
    return platform::engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x,
                                  corners[2].y - corners[0].y);
  };
  ASSERT_TRUE(s.mapRect);
  const platform::engine::Rect map = rectOf(*s.mapRect);
  ASSERT_FALSE(s.markerList.empty());
  for (const auto& marker : s.markerList) {
    ASSERT_TRUE(marker);
    const platform::engine::Rect r =
        rectOf(*marker->transform().As<platform::engine::RectTransform>());
    EXPECT_GE(r.xMin(), map.xMin());
    EXPECT_LE(r.xMax(), map.xMax());
    EXPECT_GE(r.yMin(), map.yMin());
    EXPECT_LE(r.yMax(), map.yMax());
  }
  ASSERT_GE(s.tokenList.size(), 3u);
  std::vector<platform::engine::Rect> names;
  for (const auto& token : s.tokenList) {
    ASSERT_TRUE(token && token->nameText);
    const auto& name = *token->nameText->transform().As<platform::engine::RectTransform>();
    EXPECT_NEAR(name.rotation().z, 0.0f, 1e-4f) << "level";
    // The name's glyphs, about its middle.
    const platform::engine::Rect box = rectOf(name);
    const float width = token->nameText->preferredWidth();
    const platform::engine::Rect glyphs(box.center().x - width / 2.0f, box.yMin(), width,
                                        box.height);
    if (token->nameText->text().empty()) continue;
    for (const platform::engine::Rect& other : names) EXPECT_FALSE(glyphs.Overlaps(other));
    names.push_back(glyphs);
  }
}

TEST_F(StageAuctionScreenTest, RoundTwoShowsHelpFirstAndStartsOnThePagedContinue) {
  UseTestLanguage({{"campaign.stage.help1", "help one"}, {"campaign.stage.help2", "help two"}});
  StartGame([](simulation::Campaign& c) { c.Round = 2; });
  GameSession::SetOptionC(false);
  ASSERT_FALSE(GameSession::IsOptionCEnabled());
  StageAuctionScreen& s = Open();
  ASSERT_TRUE(s.introDone);
  ASSERT_NE(s.Auction(), nullptr);
  struct Step {
    const char* press;
    int32_t pendingStep;
    const char* message;
    bool started;
  };
  const Step steps[] = {
      {"continue", 1, "help one", false}, {"next", 2, "help two", false},
      {"previous", 1, "help one", false}, {"next", 2, "help two", false},
      {"continue", 0, "help two", true},
  };
  for (const Step& step : steps) {
    const std::string press = step.press;
    if (press == "continue") s.OnContinue();
    if (press == "next") s.NextHelpPage();
    if (press == "previous") s.PreviousHelpPage();
    EXPECT_EQ(s.pendingStep, step.pendingStep) << press;
    EXPECT_EQ(Message(s), step.message) << press;
    EXPECT_EQ(s.Auction()->HasStarted(), step.started) << press;
  }
  // Past the last page only the page count rises and the previous button shows.
  s.helpPage = 2;
  s.NextHelpPage();
  EXPECT_EQ(s.helpPage, 3);
  EXPECT_TRUE(Shown(s.previousPageButton));
  EXPECT_FALSE(Shown(s.nextPageButton));
}

TEST_F(StageAuctionScreenTest, TheSecondStagesFirstRoundShowsItsNoticeBeforeTheAuctionStarts) {
  UseTestLanguage({{"campaign.stage.help3", "notice"}});
  StartGame([](simulation::Campaign& c) {
    for (const auto& p : c.Participants) p->SetMoney(50000);
  });
  GameSession::SetOptionC(true);  // no round-2 help before the auction
  OpenScreen();
  auto& tile = PanelOf<AuctionTile>(CampaignPanel::Kind::Auction);
  ASSERT_EQ(Campaign().GetRoundsUntil(1), 2);
  struct Case {
    int32_t raw;
    int32_t round;
    bool notice;
  };
  for (const Case& c : {Case{0, 2, false}, Case{-65536, 2, false}, Case{1, 2, true},
                        Case{32768, 2, true}, Case{32768, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.raw) + " in round " + std::to_string(c.round));
    Campaign().Definition = WithRidgeNotice(c.raw);
    Campaign().Round = c.round;
    ASSERT_TRUE(AuctionTile::IsStageAuctionDue());
    tile.OpenStageAuction();
    ASSERT_TRUE(tile.stage);
    const Ref<StageAuctionScreen> screen = tile.stage;
    StepFrames(2);
    StageAuctionScreen& s = *screen;
    ASSERT_NE(s.Auction(), nullptr);
    s.OnContinue();
    EXPECT_EQ(s.pendingStep, c.notice ? 4 : 0);
    EXPECT_EQ(s.Auction()->HasStarted(), !c.notice);
    if (c.notice) {
      EXPECT_EQ(Message(s), "notice");
      EXPECT_TRUE(Shown(s.startButton));
      s.OnContinue();  // the start button
      EXPECT_EQ(s.pendingStep, 0);
      EXPECT_TRUE(s.Auction()->HasStarted());
    }
    s.Close();
    StepFrames(2);
  }
}

TEST_F(StageAuctionScreenTest, WithAStageNoticeTheRoundTwoHelpLeadsOnToItBeforeTheStart) {
  UseTestLanguage({{"campaign.stage.help1", "help one"},
                   {"campaign.stage.help2", "help two"},
                   {"campaign.stage.help3", "notice"}});
  StartGame([](simulation::Campaign& c) { c.Round = 2; }, WithRidgeNotice(32768));
  GameSession::SetOptionC(false);
  StageAuctionScreen& s = Open();
  ASSERT_NE(s.Auction(), nullptr);
  struct Step {
    const char* press;
    int32_t pendingStep;
    const char* message;
    bool start, next, previous;
  };
  // The start button waits for the notice's page, which the second page now leads on to.
  const Step steps[] = {
      {"continue", 1, "help one", false, true, false},
      {"next", 2, "help two", false, true, true},
      {"next", 2, "notice", true, false, true},
      {"previous", 1, "help two", false, true, true},
      {"previous", 1, "help one", false, true, false},
      {"next", 2, "help two", false, true, true},
      {"next", 2, "notice", true, false, true},
  };
  for (const Step& step : steps) {
    const std::string press = step.press;
    if (press == "continue") s.OnContinue();
    if (press == "next") s.NextHelpPage();
    if (press == "previous") s.PreviousHelpPage();
    SCOPED_TRACE(press + " to " + step.message);
    EXPECT_EQ(s.pendingStep, step.pendingStep);
    EXPECT_EQ(Message(s), step.message);
    EXPECT_EQ(Shown(s.startButton), step.start);
    EXPECT_EQ(Shown(s.nextPageButton), step.next);
    EXPECT_EQ(Shown(s.previousPageButton), step.previous);
    EXPECT_FALSE(s.Auction()->HasStarted());
  }

  // The second page offers the start at once without a notice, in campaign A and online; the
  // next page only with a notice.
  struct Case {
    const char* what;
    int32_t raw;
    std::string name;
    bool online;
    bool start, next;
  };
  for (const Case& c :
       {Case{"notice", 32768, "", false, false, true}, Case{"no notice", 0, "", false, true, false},
        Case{"campaign A", 32768, std::string(GameSession::kFamilyA), false, true, true},
        Case{"online", 32768, "", true, true, true}}) {
    SCOPED_TRACE(c.what);
    Campaign().Definition = WithRidgeNotice(c.raw, c.name);
    SceneLoader::State().IsCampaignGame = c.online;
    s.helpPage = 0;
    s.pendingStep = 1;
    s.NextHelpPage();
    SceneLoader::State().IsCampaignGame = false;
    EXPECT_EQ(s.pendingStep, 2);
    EXPECT_EQ(Shown(s.startButton), c.start);
    EXPECT_EQ(Shown(s.nextPageButton), c.next);
  }

  // From the notice's page the start button's continue starts the auction.
  Campaign().Definition = WithRidgeNotice(32768);
  s.NextHelpPage();
  EXPECT_EQ(Message(s), "notice");
  s.OnContinue();
  EXPECT_EQ(s.pendingStep, 0);
  EXPECT_TRUE(s.Auction()->HasStarted());
}

TEST_F(StageAuctionScreenTest, ThePlayerClaimsThroughTheDialogAndEveryoneEndsWithASlot) {
  UseTestLanguage({{StageAuctionScreen::kClaimableKey, "claimable"},
                   {StageAuctionScreen::kTooExpensiveKey, "too dear"}});
  StageAuctionScreen& s = OpenStarted();
  ASSERT_TRUE(s.Auction()->HasStarted());
  UntilPlayersTurn(s);
  ASSERT_FALSE(s.Auction()->IsFinished);
  simulation::CampaignLevel* slot = FreeSlot(s);
  ASSERT_NE(slot, nullptr);

  // A price equal to the money is claimable; one unit less money is too dear.
  simulation::Participant& player = Campaign().Player();
  player.SetMoney(slot->Price);
  s.ShowEntryInfo(*slot);
  EXPECT_EQ(s.tooltipLabel->text(), "claimable");
  player.SetMoney(slot->Price - 1);
  s.ClearEntryInfo();
  s.ShowEntryInfo(*slot);
  EXPECT_EQ(s.tooltipLabel->text(), "too dear");
  player.SetMoney(50000);

  // The click opens the dialog (not while the map moves); confirming claims.
  s.focusRunning = true;
  s.OnEntryClicked(slot);
  EXPECT_FALSE(s.claimDialog->gameObject()->activeSelf());
  s.focusRunning = false;
  s.runningFocusCount = 0;
  // The pointer over the slot shows its tooltip; the click's question takes it away, and the
  // pointer still over the slot does not bring it back while the question is open.
  const auto marker = s.markersByEntry.find(slot);
  ASSERT_NE(marker, s.markersByEntry.end());
  const platform::engine::Vector3 at = marker->second->transform()->position();
  s.ClearEntryInfo();
  s.pointerOverMap = true;
  MoveMouse({at.x, at.y});
  StepFrames(1);
  ASSERT_EQ(s.tooltipLabel->text(), "claimable");
  s.OnEntryClicked(slot);
  ASSERT_TRUE(s.claimDialog->gameObject()->activeSelf());
  EXPECT_EQ(s.tooltipLabel->text(), "");
  StepFrames(2);
  EXPECT_EQ(s.tooltipLabel->text(), "");
  // Answered, the question gives the map its tooltip back.
  s.OnCancelClaim();
  StepFrames(1);
  EXPECT_EQ(s.tooltipLabel->text(), "claimable");
  s.pointerOverMap = false;
  s.OnEntryClicked(slot);
  ASSERT_TRUE(s.claimDialog->gameObject()->activeSelf());
  const int32_t price = s.Auction()->NextBidFor(slot);
  s.OnConfirmClaim();
  EXPECT_FALSE(s.claimDialog->gameObject()->activeSelf());
  EXPECT_EQ(s.Auction()->HolderOf(slot), &player);
  EXPECT_EQ(slot->Price, price);

  for (int32_t round = 0; round < 20 && !s.Auction()->IsFinished; ++round) {
    UntilPlayersTurn(s);
    if (s.Auction()->IsFinished) break;
    simulation::CampaignLevel* free = FreeSlot(s);
    ASSERT_NE(free, nullptr);
    s.OnEntryClicked(free);
    s.OnConfirmClaim();
  }
  ASSERT_TRUE(s.Auction()->IsFinished);
  for (const auto& p : Campaign().Participants) EXPECT_NE(p->LevelIndex, -1) << p->Name;
  // The leave press closes the screen and keeps the player's slot.
  const int32_t held = player.LevelIndex;
  s.OnContinue();
  StepFrames(2);
  EXPECT_EQ(StageAuctionScreen::ConfirmedLinkId(Campaign()), held);
  EXPECT_FALSE(CampaignUI::Instance()->modalOpen);
}

TEST_F(StageAuctionScreenTest, APointerWhereOnlyDestroyedMarkersStoodFindsNoSlot) {
  StageAuctionScreen& s = OpenStarted();
  UntilPlayersTurn(s);
  ASSERT_FALSE(s.Auction()->IsFinished);
  ASSERT_FALSE(s.markerList.empty());
  for (const auto& marker : s.markerList) {
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(marker->gameObject()));
  }
  StepFrames(1);
  // The map over the screen's origin, where a destroyed marker's point used to be.
  s.mapRect->SetPosition(platform::engine::Vector3());
  s.pointerOverMap = true;
  s.PointAt({0.0f, 0.0f});
  EXPECT_EQ(s.tooltipLabel->text(), "");
  s.ClickAt({0.0f, 0.0f});
  EXPECT_EQ(s.tooltipLabel->text(), "");
  EXPECT_FALSE(s.claimDialog->gameObject()->activeSelf());
}

TEST_F(StageAuctionScreenTest, OnlyTheOutbidAndABidAbove9999SetTheirFlags) {
  StartGame([](simulation::Campaign& c) { c.Round = 2; });
  StageAuctionScreen& s = Open();
  ASSERT_NE(s.Auction(), nullptr);
  simulation::Participant& player = Campaign().Player();
  simulation::Participant& other = *Campaign().Participants[1];
  simulation::CampaignLevel* level = s.Auction()->OpenLevels.front();
  s.Auction()->BidPlaced.Raise(s.Auction(), {nullptr, &player, level, 9999});
  EXPECT_FALSE(s.bigBidAchievement);
  EXPECT_FALSE(s.outbidAchievement);
  s.Auction()->BidPlaced.Raise(s.Auction(), {nullptr, &other, level, 20000});
  EXPECT_FALSE(s.bigBidAchievement);
  s.Auction()->BidPlaced.Raise(s.Auction(), {&other, &player, level, 10000});
  EXPECT_TRUE(s.bigBidAchievement);
  EXPECT_TRUE(s.outbidAchievement);
}

TEST_F(StageAuctionScreenTest, OnlineWithoutTheBasePriceTheMoneyNoticeThenClose) {
  UseTestLanguage({{StageAuctionScreen::kMoneyKey, "need {money}"}});
  StartGame([](simulation::Campaign& c) { c.Player().SetMoney(1999); });
  SceneLoader::State().IsCampaignGame = true;
  platform::engine::Ref<platform::engine::Canvas> canvas =
      platform::engine::CanvasFixture::MakeCanvas("Stage");
  RegisterStageAuctionPrefabs();
  const auto prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(StageAuctionScreen::kPrefabPath);
  ASSERT_TRUE(prefab);
  const Ref<StageAuctionScreen> s =
      platform::engine::Object::Instantiate(prefab->As<StageAuctionScreen>(), canvas->transform());
  StepFrames(2);
  ASSERT_TRUE(s);
  // Online: no auction and no rows, the map and the tokens only.
  EXPECT_EQ(s->Auction(), nullptr);
  EXPECT_TRUE(s->rows.empty());
  EXPECT_EQ(s->tokens.size(), 3u);
  s->OnContinue();
  EXPECT_EQ(Message(*s), "need " + PlatformHelpers::FormatMoneyRounded(2000.0f));
  EXPECT_TRUE(s->moneyWarningShown);
  s->OnContinue();
  StepFrames(2);
  EXPECT_FALSE(s);
  SceneLoader::State().IsCampaignGame = false;
}

}  // namespace
}  // namespace frontend
