// The campaign screen of an online campaign game over the scripted online campaign on the local
// server: the online controller's requests (applied only once the service accepted them), its
// single-flight polls, the majority warning, the stage notices, replies that come after the
// screen went, and the members' rows.
#include "frontend/campaign/online_campaign_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/build_config.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/level_launch_info.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_end_ceremony.h"
#include "frontend/campaign/campaign_intro_controller.h"
#include "frontend/campaign/campaign_results_screen.h"
#include "frontend/campaign/campaign_screen_flow.h"
#include "frontend/campaign/campaign_screen_guides.h"
#include "frontend/campaign/campaign_sub_screens.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/card_game.h"
#include "frontend/campaign/card_game_panel.h"
#include "frontend/campaign/card_game_tile.h"
#include "frontend/campaign/money_stack_panel.h"
#include "frontend/campaign/online_participant_row.h"
#include "frontend/campaign/panel_view.h"
#include "frontend/campaign/participant_marker.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_payment_panel.h"
#include "frontend/campaign/round_report_data.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/campaign/round_summary.h"
#include "frontend/campaign/round_transition_panel.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/account_panel.h"
#include "frontend/menus/claimable_entry.h"
#include "frontend/menus/online_campaign_entry.h"
#include "frontend/menus/online_entry_list.h"
#include "frontend/menus/task_list_panel.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/screen_probe.h"
#include "simulation/model/binary_record_io.h"
#include "testing/campaign_fixture/online_campaign_fixture.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/log_capture/log_capture.h"
#include "testing/online_service_server/online_campaign_script.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/screen_check/confirm_reading.h"
#include "testing/screen_check/screen_rules.h"

namespace frontend {
namespace {

using platform::engine::Object;
using platform::engine::Ref;
using ::testing_support::ConfirmReading;
using ::testing_support::OnlineCampaignScript;
using ::testing_support::ReadConfirmDialog;
using ::testing_support::ScriptedReply;
using C = OnlineServiceProtocol::Campaign;
using J = OnlineServiceProtocol::CampaignJson;

constexpr int32_t kSlot = 21;
constexpr int32_t kPlayer = 7;
constexpr int32_t kRival = 3;
constexpr int32_t kThird = 4;

nlohmann::json Member(int32_t user, int32_t slot, int32_t share, const std::string& name,
                      std::optional<int32_t> exitRound = std::nullopt) {
  nlohmann::json m = {{J::kUserId, user},
                      {J::kSlotPosition, slot},
                      {J::kShare, share},
                      {J::kName, name},
                      {J::kSeated, user == -1}};
  if (exitRound) m[J::kExitRound] = *exitRound;
  return m;
}

nlohmann::json LevelMember(int32_t user, int32_t slot, int32_t round, int32_t marks = 0,
                           int32_t finished = 0) {
  return {{J::kUserId, user}, {J::kSlotPosition, slot}, {J::kRound, round},      {J::kMarkA, marks},
          {J::kMarkB, marks}, {J::kMarkC, marks},       {J::kFinished, finished}};
}

class OnlineCampaignControllerTest : public OnlineCampaignFixture {
 protected:
  OnlineCampaignControllerTest() : OnlineCampaignFixture(kSlot, kPlayer) {}

  void SetUp() override {
    OnlineCampaignFixture::SetUp();
    CopyData("localization/en.asset.json");
    Localization::SetLanguage(
        platform::engine::Resources::Load<LocalizationLanguage>("localization/en"));
  }

  // Two members in round 1, neither has played: the player and Ann.
  void HoldTwo(int32_t ownShare = 10, int32_t rivalShare = 20) {
    Hold(
        {{J::kRound, 1},
         {J::kPlayerMoney, 1000},
         {J::kMembers, {Member(kPlayer, 0, ownShare, "me"), Member(kRival, 1, rivalShare, "Ann")}}},
        {{J::kMembers, {LevelMember(kPlayer, 0, 1), LevelMember(kRival, 1, 1)}}});
  }

  // The online screen, the player with 1000 of money.
  CampaignUI& OpenScreen(const std::function<void(simulation::Campaign&)>& prepare = nullptr,
                         bool afterLevel = false) {
    return OpenOnlineScreen(
        [&](simulation::Campaign& campaign) {
          campaign.Player().SetMoney(1000);
          if (prepare) prepare(campaign);
        },
        afterLevel);
  }

  std::vector<std::string> QueuedTexts(const CampaignUI& screen) const {
    std::vector<std::string> texts;
    const HintQueue& queue = *screen.hintQueue;
    if (queue.Current && queue.Current->Message && (queue.IsShown() || queue.HasTarget())) {
      texts.push_back(*screen.hintQueue->Current->Message);
    }
    for (const auto& item : screen.hintQueue->Items) {
      if (item->Message) texts.push_back(*item->Message);
    }
    return texts;
  }
  int32_t CountQueued(const CampaignUI& screen, const std::string& text) const {
    int32_t n = 0;
    for (const std::string& t : QueuedTexts(screen)) n += t == text ? 1 : 0;
    return n;
  }
  // Answers the shown hints until none is left.
  // The first round's intro box closed, the hub's level menu it opens left, the hints it held
  // answered.
  void ReadIntroBox(CampaignUI& screen) {
    screen.gameObject()->GetComponent<CampaignIntroController>()->introBoxButton->onClick.Invoke();
    PrefabPanel& hub = *screen.Hub();
    StepUntil([&] { return hub.IsSubScreenOpen(); });
    if (hub.levelInstance) {
      if (const Ref<CampaignLevelMenu> menu =
              hub.levelInstance->GetComponentInChildren<CampaignLevelMenu>()) {
        menu->Close();
      }
    }
    ClearHints(screen);
  }

  void ClearHints(CampaignUI& screen) {
    for (int i = 0; i < 2000; ++i) {
      if (screen.hintQueue->IsShown()) screen.hintQueue->Dismiss();
      StepFrames(1);
      if (!screen.hintQueue->HasItems() && !screen.hintQueue->HasTarget() &&
          !screen.hintQueue->IsShown()) {
        return;
      }
    }
    ADD_FAILURE() << "hints stay: running " << screen.hintQueue->Running << " shown "
                  << screen.hintQueue->IsShown() << " items " << screen.hintQueue->Items.size()
                  << " target " << screen.hintQueue->HasTarget();
  }
};

TEST_F(OnlineCampaignControllerTest, RequestsChangeTheCampaignOnlyOnceTheServiceAcceptedThem) {
  HoldTwo();
  CampaignUI& screen = OpenScreen([](simulation::Campaign& c) {
    auto definition = std::make_shared<simulation::CampaignDefinition>(c.Def());
    definition->LoanUnitAmount = 100;
    simulation::ShopItem drill;
    drill.Id = "drill";
    drill.Price = 300;
    simulation::ShopItem pump;
    pump.Id = "pump";
    pump.Price = 5000;
    definition->ShopItems = {drill, pump};
    c.Definition = definition;
    c.Player().ExtraValue = 1;
  });
  OnlineCampaignScript::ActionRules rules;
  rules.loanValue = 100;
  rules.unitPrice = 100;
  rules.upgradePrices = {{"drill", 300}};
  rules.itemPrices = {{0, 300}, {1, 5000}};
  script.SetActionRules(rules);
  const simulation::ShopItem& drill = Campaign().Def().ShopItems[0];
  const simulation::ShopItem& pump = Campaign().Def().ShopItems[1];
  simulation::Participant& player = Campaign().Player();

  struct Case {
    const char* what;
    std::function<void(const RequestDone&)> raise;
    // Set up before the request (a refusal, a failure).
    std::function<void()> before;
    bool done;
    int32_t money;
    int32_t loans;
    // Posts on the path this request sent (0: refused before asking).
    std::string_view path;
    size_t posts;
  };
  const auto units = [&screen](base::Event<UnitsRequest>& event, int32_t n) {
    return [&event, n](const RequestDone& done) { event.Raise({done, n}); };
  };
  const Case cases[] = {
      {"a loan", units(screen.LoanTakeRequested, 2), nullptr, true, 1200, 2, C::kLoanTakePath, 1},
      {"a refused loan", units(screen.LoanTakeRequested, 1),
       [this] { script.RefuseNext(C::kLoanTakePath); }, false, 1200, 2, C::kLoanTakePath, 2},
      {"a repayment of more than is held is one of what is held",
       units(screen.LoanRepayRequested, 5), nullptr, true, 1000, 0, C::kLoanRepayPath, 1},
      {"nothing to repay asks nothing", units(screen.LoanRepayRequested, 1), nullptr, false, 1000,
       0, C::kLoanRepayPath, 1},
      {"a unit sale", [&](const RequestDone& d) { screen.UnitSaleRequested.Raise({d}); }, nullptr,
       true, 1100, 0, C::kUnitSalePath, 1},
      {"a refused upgrade is not added",
       [&](const RequestDone& d) {
         screen.UpgradePurchaseRequested.Raise({d, &drill});
       },
       [this] { script.RefuseNext(C::kUpgradePath); }, false, 1100, 0, C::kUpgradePath, 1},
      {"an upgrade",
       [&](const RequestDone& d) {
         screen.UpgradePurchaseRequested.Raise({d, &drill});
       },
       nullptr, true, 800, 0, C::kUpgradePath, 2},
      {"an item above the money asks nothing",
       [&](const RequestDone& d) {
         screen.PurchaseRequested.Raise({d, &pump});
       },
       nullptr, false, 800, 0, C::kRoundItemPath, 0},
      {"a timed offer is not offered",
       [&](const RequestDone& d) { screen.TimedOfferRequested.Raise({d}); }, nullptr, false, 800, 0,
       C::kRoundItemPath, 0},
      {"the artifact panel gets no offers to take",
       [&](const RequestDone& d) {
         screen.ArtifactOffersRequested.Raise(
             {[d](std::vector<ArtifactOffer> offers) { d(offers.empty()); }});
       },
       nullptr, true, 800, 0, C::kRoundItemPath, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string_view(c.what).rfind("a repayment", 0) == 0) {
      // Two held; five asked: both are repaid.
      ASSERT_EQ(player.LoanUnits, 2);
    }
    if (c.before) c.before();
    std::optional<bool> answer;
    c.raise([&answer](bool done) { answer = done; });
    StepUntil([&] { return answer.has_value(); });
    EXPECT_EQ(*answer, c.done);
    EXPECT_EQ(player.Money(), c.money);
    EXPECT_EQ(player.LoanUnits, c.loans);
    EXPECT_EQ(script.Posts(c.path).size(), c.posts);
  }
  // The repayment asked the service for the two held, not five.
  ASSERT_EQ(script.Posts(C::kLoanRepayPath).size(), 1u);
  EXPECT_NE(script.Posts(C::kLoanRepayPath)[0].path.find("/repay/2"), std::string::npos);
  EXPECT_EQ(player.OwnedItems, (std::vector<std::string>{"drill"}));
  const auto& marked = SaveProfile::Current().MarkedIds;
  EXPECT_NE(std::find(marked.begin(), marked.end(), drill.GetTitleKey()), marked.end());
}

TEST_F(OnlineCampaignControllerTest, ALoanLostOnTheWayShowsTheConnectionPopupAndChangesNothing) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  ScriptedReply dropped = ScriptedReply::Status(200, "{}");
  dropped.drop = true;
  script.FailNext(C::kLoanTakePath, dropped, 10);
  const int32_t money = Campaign().Player().Money();
  std::optional<bool> answer;
  screen.LoanTakeRequested.Raise({[&answer](bool done) { answer = done; }, 1});
  StepUntil([&] { return answer.has_value(); });
  EXPECT_FALSE(*answer);
  EXPECT_EQ(Campaign().Player().Money(), money);
  EXPECT_EQ(Campaign().Player().LoanUnits, 0);
  EXPECT_EQ(Object::FindObjectsOfType<GlobalPopup>().size(), 1u);
}

TEST_F(OnlineCampaignControllerTest, ARefreshTickWhileOneIsPendingSendsNothingAndTheNextOneSends) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  OnlineCampaignController& controller = *screen.OnlineController();
  const auto sent = [this] { return script.Requests(C::kLevelStatePath).size(); };
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "after a failed refresh" : "after a refresh");
    // A level state the manager cannot read fails the refresh.
    if (fails) script.SetLevelState(nlohmann::json("damaged"));
    script.SetStateDelay(0.3);
    const size_t before = sent();
    controller.OnRefreshTick();
    controller.OnRefreshTick();
    EXPECT_TRUE(controller.IsRefreshPending());
    StepUntil([&] { return !controller.IsRefreshPending(); });
    EXPECT_EQ(sent(), before + 1);
    script.SetStateDelay(0.0);
    controller.OnRefreshTick();
    StepUntil([&] { return !controller.IsRefreshPending(); });
    EXPECT_EQ(sent(), before + 2);
  }
  // The level-state poll is single-flight too.
  script.SetStateDelay(0.3);
  const size_t states = script.Requests(C::kStatePath).size();
  controller.OnLevelStateTick();
  controller.OnLevelStateTick();
  StepUntil([&] { return !controller.IsLevelStatePending(); });
  EXPECT_EQ(script.Requests(C::kStatePath).size(), states + 1);
}

TEST_F(OnlineCampaignControllerTest, TheMajorityWarningIsForAMemberAboveHalfWithTheRoundsValue) {
  struct Case {
    const char* what;
    int32_t own;
    int32_t rival;
    int32_t third;
    int32_t roundValue;
    std::string text;
  };
  const std::string rival =
      Localization::GetWithParams(OnlineCampaignController::kOneRivalKey, {"name", "Ann"});
  const Case cases[] = {
      {"50 and a round of 0", 10, 50, 0, 0, ""},
      {"50 and a round of 1", 10, 50, 0, 1, rival},
      {"49 and a round of 1", 10, 49, 0, 1, ""},
      {"the player", 50, 10, 0, 1, Localization::Get(OnlineCampaignController::kSelfKey)},
      {"two rivals", 10, 50, 50, 1,
       Localization::GetWithParams(OnlineCampaignController::kTwoRivalsKey,
                                   {"first", "Ann", "second", "Bo"})},
      {"the player and a rival", 50, 10, 50, 1,
       Localization::GetWithParams(OnlineCampaignController::kSelfAndRivalKey, {"name", "Bo"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hold({{J::kRound, 1},
          {J::kMembers,
           {Member(kPlayer, 0, c.own, "me"), Member(kRival, 1, c.rival, "Ann"),
            Member(kThird, 2, c.third, "Bo")}}},
         {{J::kMembers,
           {LevelMember(kPlayer, 0, 1), LevelMember(kRival, 1, 1), LevelMember(kThird, 2, 1)}}});
    script.SetUserName(kRival, "Ann");
    script.SetUserName(kThird, "Bo");
    for (const int32_t user : {kRival, kThird}) {
      Promise<std::string> name = manager->FetchName(user);
      StepUntil([&] { return name.Status() != PromiseStatus::Pending; });
    }
    CampaignUI& screen = OpenScreen([&](simulation::Campaign& campaign) {
      std::fill(campaign.RoundValues.begin(), campaign.RoundValues.end(), c.roundValue);
    });
    if (c.text.empty()) {
      EXPECT_EQ(screen.OnlineController()->LastWarnedRound(), 0);
    } else {
      EXPECT_EQ(CountQueued(screen, c.text), 1);
      EXPECT_EQ(screen.OnlineController()->LastWarnedRound(), 1);
      // Once per level-record round, however often the state changes.
      ClearHints(screen);
      screen.RaiseStateChanged();
      screen.OnlineController()->CheckMajorityWarning();
      EXPECT_EQ(CountQueued(screen, c.text), 0);
    }
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(OnlineCampaignControllerTest, AStageNoticeOnlyAfterALevelAtAStageBoundaryWithoutALevel) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  OnlineCampaignController& controller = *screen.OnlineController();
  simulation::Campaign& campaign = Campaign();
  struct Case {
    const char* what;
    int32_t round;
    bool levelJustPlayed;
    bool holdsLevel;
    std::string text;
  };
  const std::string prefix = OnlineCampaignController::kStageNoticeKeyPrefix;
  int32_t between = 1;
  while (between == campaign.GetRoundsUntil(0) || between == campaign.GetRoundsUntil(1) ||
         between == campaign.GetRoundsUntil(2)) {
    ++between;
  }
  const Case cases[] = {
      {"the first boundary", campaign.GetRoundsUntil(0), true, false,
       Localization::Get(prefix + "0")},
      {"the second boundary", campaign.GetRoundsUntil(1), true, false,
       Localization::Get(prefix + "1")},
      {"no level just played", campaign.GetRoundsUntil(1), false, false, ""},
      {"no boundary", between, true, false, ""},
      {"a linked level", campaign.GetRoundsUntil(0), true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearHints(screen);
    campaign.Round = c.round;
    campaign.Player().LevelIndex = c.holdsLevel ? 0 : -1;
    SceneLoader::State().LevelEnded = c.levelJustPlayed;
    controller.ShowStageNotices();
    EXPECT_FALSE(SceneLoader::State().LevelEnded);
    if (c.text.empty()) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(CountQueued(screen, Localization::Get(prefix + std::to_string(k))), 0);
      }
    } else {
      EXPECT_EQ(CountQueued(screen, c.text), 1);
    }
    // The flag is used up: a second check shows nothing more.
    const size_t queued = QueuedTexts(screen).size();
    controller.ShowStageNotices();
    EXPECT_EQ(QueuedTexts(screen).size(), queued);
  }
}

// The leave question is modal: it stands over every part of the screen, the top bar's level
// button too (made after it), and a press there reaches its dimming, not the button. Its Cancel
// closes it, and the button opens the level's bubble again.
TEST_F(OnlineCampaignControllerTest,
       TheLeaveQuestionTakesThePressesOfTheWholeScreenUntilCancelled) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  ClearHints(screen);
  const std::optional<platform::engine::Vector2> level =
      PathCenter("CampaignScreen/SideView/Level");
  ASSERT_TRUE(level.has_value());
  // The round's intro box read (and the hub's level menu it opens left), the button opens the
  // level's bubble and closes it again.
  ReadIntroBox(screen);
  Click(*level);
  ASSERT_TRUE(screen.sideView->IsOpen());
  Click(*level);
  ASSERT_FALSE(screen.sideView->IsOpen());
  screen.ShowLeaveDialog();
  platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
  probe.StartRecording();
  StepFrames(2);
  const base::ScreenRecord record = probe.last();
  probe.StopRecording();
  // Drawn under the question's dimming, out of reach.
  std::optional<std::size_t> button;
  std::optional<std::size_t> dimming;
  for (std::size_t i = 0; i < record.elements.size(); ++i) {
    const base::ScreenElement& e = record.elements[i];
    if (e.path == "CampaignScreen/SideView/Level") {
      button = i;
      EXPECT_FALSE(e.reachable);
    }
    if (e.path.ends_with("/Blocker") && e.path.starts_with("CampaignScreen/ConfirmDialog")) {
      dimming = i;
    }
  }
  ASSERT_TRUE(button && dimming);
  EXPECT_LT(*button, *dimming);
  Click(*level);
  EXPECT_FALSE(screen.sideView->IsOpen());
  EXPECT_TRUE(screen.leaveDialog->gameObject()->activeSelf());

  Click(platform::engine::CanvasFixture::ScreenCenter(screen.leaveDialog->cancelButton));
  EXPECT_FALSE(screen.leaveDialog->gameObject()->activeSelf());
  Click(*level);
  EXPECT_TRUE(screen.sideView->IsOpen());
}

// A hint that comes while the leave question is open waits under its dimming, out of reach:
// the question stays the one thing the player can answer.
TEST_F(OnlineCampaignControllerTest, AHintThatComesWhileTheLeaveQuestionIsOpenStandsUnderIt) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  ClearHints(screen);
  // The round's intro box read (while it shows, hints wait for it).
  ReadIntroBox(screen);
  screen.ShowLeaveDialog();
  StepFrames(1);
  CampaignPanel* hub = screen.Panel(CampaignPanel::Kind::Hub);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(screen.ShowHint(*hub, "A hint over the question", {}));
  ASSERT_TRUE(StepUntilWithin([&] { return screen.hintQueue->IsShown(); }));
  platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
  probe.StartRecording();
  StepFrames(1);
  const base::ScreenRecord record = probe.last();
  probe.StopRecording();
  std::optional<std::size_t> dimming;
  std::vector<std::size_t> hint;
  for (std::size_t i = 0; i < record.elements.size(); ++i) {
    const base::ScreenElement& e = record.elements[i];
    if (e.path.ends_with("/Blocker") && e.path.starts_with("CampaignScreen/ConfirmDialog")) {
      dimming = i;
    }
    if (e.path.find("HintPanel/Bubble") != std::string::npos) {
      hint.push_back(i);
      EXPECT_FALSE(e.reachable) << e.path;
    }
  }
  ASSERT_TRUE(dimming.has_value());
  ASSERT_FALSE(hint.empty()) << "the hint's bubble is not drawn";
  for (const std::size_t i : hint) EXPECT_LT(i, *dimming) << record.elements[i].path;
  EXPECT_TRUE(screen.leaveDialog->gameObject()->activeSelf());
}

// The confirm questions of the campaign's leave, of a menus' online campaign entry in its removal
// mode and of a shared task's claim read their own title and message, their own confirm text on
// the confirm button and No on the cancel button, on the first show as on every later one.
TEST_F(OnlineCampaignControllerTest, EachConfirmQuestionReadsItsOwnTextsFromItsFirstShow) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  ClearHints(screen);
  const Ref<platform::engine::GameObject> root = screen.gameObject();
  const auto newDialog = [&root] {
    const Ref<platform::engine::GameObject> go = BuildConfirmDialogPrefab();
    go->transform()->SetParent(root->transform(), false);
    go->SetActive(false);
    return go->GetComponent<ConfirmDialog>();
  };
  const Ref<OnlineEntryList> list = root->AddComponent<OnlineEntryList>();
  list->removalMode = true;
  list->confirmDialog = newDialog();
  const auto child = [&root](const char* name) {
    const Ref<platform::engine::GameObject> go = platform::engine::GameObject::Create(name);
    go->transform()->SetParent(root->transform(), false);
    return go;
  };
  const Ref<OnlineCampaignEntry> entry = child("Entry")->AddComponent<OnlineCampaignEntry>();
  entry->list = list;
  const Ref<TaskListPanel> tasks = root->AddComponent<TaskListPanel>();
  tasks->confirmDialog = newDialog();
  const Ref<ClaimableEntry> task = child("Task")->AddComponent<ClaimableEntry>();
  task->Owner = tasks;

  const std::string no = Localization::Get(ConfirmDialog::kNegativeKey);
  struct Case {
    const char* what;
    Ref<ConfirmDialog> dialog;
    std::function<void()> show;
    ConfirmReading expected;
  };
  const Case cases[] = {
      {"the campaign's leave question",
       screen.leaveDialog,
       [&screen] { screen.ShowLeaveDialog(); },
       {CampaignText(CampaignUI::kLeaveTitleKey), CampaignText(CampaignUI::kLeaveMessageKey),
        CampaignText(CampaignUI::kLeaveConfirmKey), no}},
      {"an online campaign entry's leave question",
       list->confirmDialog,
       [&entry] { entry->OnMainButton(); },
       {Localization::Get(OnlineCampaignEntry::kLeaveTitleKey),
        Localization::Get(OnlineCampaignEntry::kLeaveMessageKey),
        Localization::Get(OnlineCampaignEntry::kLeaveConfirmKey), no}},
      {"a shared task's claim",
       tasks->confirmDialog,
       [&task] { task->OnClick(); },
       {Localization::Get(ClaimableEntry::kConfirmTitleKey),
        Localization::Get(ClaimableEntry::kConfirmMessageKey),
        Localization::Get(ClaimableEntry::kConfirmLabelKey), no}},
  };
  platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.dialog);
    for (const char* show : {"first", "second"}) {
      SCOPED_TRACE(show);
      c.show();
      ASSERT_TRUE(c.dialog->gameObject()->activeSelf());
      probe.StartRecording();
      StepFrames(1);
      const base::ScreenRecord record = probe.last();
      probe.StopRecording();
      EXPECT_EQ(ReadConfirmDialog(record), c.expected);
      c.dialog->cancelButton->onClick.Invoke();
      EXPECT_FALSE(c.dialog->gameObject()->activeSelf());
      StepFrames(1);
    }
  }
}

// The screen's Menu button in an online campaign: the leave dialog's confirm tells the service
// that the player leaves the slot and goes to the menu's online page; a refused post is only
// logged on the way.
TEST_F(OnlineCampaignControllerTest, LeavingTheCampaignPostsTheSlotAndGoesToTheOnlinePage) {
  HoldTwo();
  manager->SetSlotOpen(true);
  const std::string path =
      "/b" + OnlineServiceProtocol::FormatPath(OnlineServiceProtocol::kPostIdWithReplyPath, kSlot);
  for (const int status : {200, 500}) {
    SCOPED_TRACE(status);
    server.SetReply("POST", path, ScriptedReply::Status(status, "{}"));
    const std::size_t before = server.RequestsTo(path).size();
    ::testing_support::LogCapture log("LevelExitDialog");
    CampaignUI& screen = OpenScreen();
    screen.ShowLeaveDialog();
    ASSERT_TRUE(screen.leaveDialog->gameObject()->activeSelf());
    screen.leaveDialog->confirmButton->onClick.Invoke();
    StepUntilScene(SceneLoader::kMenuScene);
    EXPECT_EQ(SceneLoader::State().MenuPage, SceneLoader::kMenuPageOnline);
    StepUntil([&] { return server.RequestsTo(path).size() > before; });
    EXPECT_EQ(server.RequestsTo(path).size(), before + 1);
    if (status != 200) {
      StepUntil([&] { return !log.Lines().empty(); });
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].Level, "warning");
    }
  }
}

// A developer build's skip: the level counts as played, with the fixed result and no commands;
// any other build posts nothing.
TEST_F(OnlineCampaignControllerTest, ASkippedLevelPostsItsFixedResultWithoutCommands) {
  HoldTwo();
  OpenScreen();
  const auto developerBuild = [](bool on) {
    platform::engine::Resources::Load<BuildConfigAsset>(BuildConfig::kAssetPath)->DeveloperBuild =
        on;
    BuildConfig::Load();
  };
  developerBuild(false);
  CampaignUI::SkipLevel();
  StepFrames(30);
  EXPECT_TRUE(script.Posts(C::kLevelResultPath).empty());
  developerBuild(true);
  CampaignUI::SkipLevel();
  StepUntil([&] { return !script.Posts(C::kLevelResultPath).empty(); });
  const auto posts = script.Posts(C::kLevelResultPath);
  ASSERT_EQ(posts.size(), 1u);
  const nlohmann::json body = nlohmann::json::parse(posts[0].body);
  EXPECT_EQ(body[J::kLevelNumber], CampaignUI::kSkippedLevelValue);
  EXPECT_EQ(body[J::kCommands], simulation::BinaryRecordIO::EncodeCommandLog({}));
}

TEST_F(OnlineCampaignControllerTest, RepliesAfterTheScreenWentAreDropped) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  script.SetStateDelay(0.3);
  screen.OnlineController()->OnRefreshTick();
  std::optional<bool> answer;
  screen.LoanTakeRequested.Raise({[&answer](bool done) { answer = done; }, 1});
  SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
  StepUntilScene(SceneLoader::kMenuScene);
  StepFrames(60);
  // The manager's polling ticks reach nobody once the screen is gone.
  manager->CampaignRefreshDue().Raise();
  manager->LevelStateRefreshDue().Raise();
  StepFrames(30);
  EXPECT_FALSE(answer.has_value());
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST_F(OnlineCampaignControllerTest, AMemberIsDoneWhenOutWhenAnotherWonOrAfterTheirOwnLevel) {
  struct Case {
    const char* what;
    // Shares of the player, Ann and Bo; Ann's exit round (0: none); the player's finished count.
    int32_t own, ann, bo, annExit, ownFinished;
    bool ownDone, annDone, boDone;
  };
  const Case cases[] = {
      {"nobody", 10, 20, 30, 0, 0, false, false, false},
      {"out at the current level", 10, 20, 30, 2, 0, false, true, false},
      {"out at a later level", 10, 20, 30, 3, 0, false, false, false},
      {"another above half", 10, 51, 0, 0, 0, true, false, true},
      {"exactly half", 10, 50, 0, 0, 0, false, false, false},
      {"the player finished the level", 10, 20, 30, 0, 1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json ann = Member(kRival, 1, c.ann, "Ann");
    if (c.annExit != 0) ann[J::kExitRound] = c.annExit;
    Hold({{J::kRound, 2},
          {J::kMembers, {Member(kPlayer, 0, c.own, "me"), ann, Member(kThird, 2, c.bo, "Bo")}}},
         {{J::kMembers,
           {LevelMember(kPlayer, 0, 2, 0, c.ownFinished), LevelMember(kRival, 1, 2),
            LevelMember(kThird, 2, 2)}}});
    const auto& members = manager->CampaignState()->Members;
    EXPECT_EQ(OnlineParticipantRow::IsDone(*manager, members[0]), c.ownDone);
    EXPECT_EQ(OnlineParticipantRow::IsDone(*manager, members[1]), c.annDone);
    EXPECT_EQ(OnlineParticipantRow::IsDone(*manager, members[2]), c.boDone);
  }
}

TEST_F(OnlineCampaignControllerTest, ARowShowsAPlaceholderUntilTheNameArrivesEscaped) {
  script.SetUserName(kRival, "Ann<b>");
  script.SetStateDelay(0.0);
  Hold({{J::kRound, 1},
        {J::kMembers,
         {Member(kPlayer, 0, 0, "me"), Member(kRival, 1, 0, "Ann"), Member(-1, 2, 0, "")}}},
       {{J::kMembers, {LevelMember(kPlayer, 0, 1), LevelMember(kRival, 1, 1)}}});
  // The empty seat is a computer member without its seat.
  nlohmann::json state = script.State();
  state[J::kMembers][2][J::kSeated] = false;
  Hold(state, script.LevelState());
  CampaignUI& screen = OpenScreen();
  const auto rowOf = [&](std::size_t i) -> ParticipantRow& {
    return *screen.rows.at(Campaign().Participants.at(i).get());
  };
  ASSERT_GE(Campaign().Participants.size(), 3u);
  ParticipantRow& rival = rowOf(1);
  const std::string first = rival.nameText->text();
  StepUntil([&] { return rival.nameText->text() != OnlineParticipantRow::kNamePlaceholder; });
  EXPECT_TRUE(first == OnlineParticipantRow::kNamePlaceholder || first == "Ann\u2039b\u203a");
  EXPECT_EQ(rival.nameText->text(), "Ann\u2039b\u203a");
  EXPECT_EQ(rowOf(2).nameText->text(), Localization::Get(CampaignUI::kEmptySeatKey));
  // A state change leaves the member's name.
  screen.RaiseStateChanged();
  EXPECT_EQ(rival.nameText->text(), "Ann\u2039b\u203a");

  // Tapping opens the screen's account panel at another user's page only.
  const Ref<CampaignScreenFlow> flow = screen.gameObject()->GetComponent<CampaignScreenFlow>();
  ASSERT_TRUE(flow);
  struct Tap {
    std::size_t row;
    bool opens;
  };
  for (const Tap t : {Tap{0, false}, Tap{2, false}, Tap{1, true}}) {
    SCOPED_TRACE(t.row);
    OnlineParticipantRow::Of(rowOf(t.row)).OnClicked();
    EXPECT_EQ(flow->accountPanel && flow->accountPanel->gameObject()->activeSelf(), t.opens);
  }
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// Two members over loopback: Ann finishes the round first, the player plays the level from the
// screen to its end, the service takes the player's result with its command log, and the next
// poll takes the screen to round 2.
TEST_F(OnlineCampaignControllerTest, TwoMembersPlayARoundAndTheScreenGoesOnToTheNextRound) {
  Hold({{J::kRound, 1},
        {J::kPlayerMoney, 1000},
        {J::kMembers, {Member(kPlayer, 0, 0, "me"), Member(kRival, 1, 0, "Ann")}}},
       {{J::kMembers, {LevelMember(kPlayer, 0, 1, 2), LevelMember(kRival, 1, 1, 2)}}});
  script.SetUserName(kRival, "Ann");
  script.SetLevelEntry({{OnlineServiceProtocol::Json::Record::kEntry,
                         {{OnlineServiceProtocol::Json::Level::kSeed, 77}}},
                        {J::kRound, 1}});
  CampaignUI* screen = &OpenScreen();
  GameSession::GetLevelProgress()->ShownRound = 1;
  const auto annRow = [&] { return screen->rows.at(Campaign().Participants.at(1).get()); };

  // Ann is done with round 1: her result is in, her marks moved on; the player is not.
  script.AddLevelRecord({{J::kLevelNumber, 1},
                         {J::kResult,
                          {{J::kRound, 1},
                           {J::kUserId, kRival},
                           {J::kOwner, 1},
                           {J::kPlayerMoney, 900},
                           {J::kItemId, ""}}}});
  script.SetLevelMember(kRival, 2, 3);
  screen->OnlineController()->OnRefreshTick();
  StepUntil([&] { return !screen->OnlineController()->IsRefreshPending(); });
  EXPECT_EQ(Campaign().Participants[1]->Money(), 900);
  EXPECT_EQ(annRow()->moneyText->text(), SignedValueLabel::MoneyText(900));
  EXPECT_EQ(GameSession::GetLevelProgress()->ShownRound, 1);

  // The player plays the level to its end: the level comes from the slot's level entry, and the
  // result the manager posts carries the level's command log. The service then has the player's
  // result: both stand at round 2.
  CampaignManager::InstallSession();
  manager->SetSlotOpen(true);
  // The way back reopens the slot as the service lists it, from its files.
  nlohmann::json record = nlohmann::json::parse(SourceData("campaigns/short.json"));
  const nlohmann::json config = record["LevelConfig"];
  record.erase("LevelConfig");
  script.SetCampaignFile("short_config", 2, config.dump());
  script.SetServiceFile("short_definition", 5, record.dump());
  script.SetSlotEntry({{J::kMapKey, "Short campaign"},
                       {J::kConfigFile, "short_config"},
                       {J::kConfigVersion, 2},
                       {J::kDefinitionFile, "short_definition"},
                       {J::kDefinitionVersion, 5},
                       {J::kMemberIds, {kPlayer, kRival}}});
  bool listed = false;
  OnlineService::Instance()->GetListC().Then(
      [&](const std::vector<nlohmann::json>&) { listed = true; });
  StepUntil([&] { return listed; });
  WriteData("Online/ProfileItems.asset.json", R"({"entries":[]})");
  OnlineDataCache::LoadCatalog();
  script.AdvanceOnResult(kPlayer, 2, 3);
  script.AddLevelRecord({{J::kLevelNumber, 2},
                         {J::kResult,
                          {{J::kRound, 1},
                           {J::kUserId, kPlayer},
                           {J::kOwner, 0},
                           {J::kPlayerMoney, 1500},
                           {J::kItemId, ""}}}});
  screen->LevelLaunchRequested.Raise(0);
  LevelScript& level = WaitForLevel();
  EXPECT_EQ(SceneLoader::State().LevelSetup->Seed, 77u);
  const std::shared_ptr<simulation::CommandRecorder> recorder = level.Simulation()->Recorder();
  ASSERT_TRUE(recorder);
  ASSERT_TRUE(level.Commands().Issue(simulation::CommandType::EndContract).Accepted());
  PlayToEnd(level);
  StepUntil([&] { return !script.Posts(C::kLevelResultPath).empty(); });
  const auto posts = script.Posts(C::kLevelResultPath);
  ASSERT_EQ(posts.size(), 1u);
  ASSERT_FALSE(recorder->Commands.empty());
  const nlohmann::json body = nlohmann::json::parse(posts[0].body);
  EXPECT_EQ(body[J::kCommands], simulation::BinaryRecordIO::EncodeCommandLog(recorder->Commands));
  // The posted result leads on to the level's end, whose continue reopens the slot and returns
  // to the screen.
  StepUntilScene(SceneLoader::kLevelEndScene);
  SceneLoader::LeaveLevel();
  StepUntil([&] { return ActiveScene() == SceneLoader::kCampaignScene; });
  StepFrames(2);
  manager->StopCampaignPolling();
  manager->StopLevelStatePolling();
  screen = CampaignUI::Instance();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->OnlineController(), nullptr);
  GameSession::GetLevelProgress()->ShownRound = 1;
  screen->OnlineController()->OnRefreshTick();
  StepUntil([&] { return !screen->OnlineController()->IsRefreshPending(); });
  // Round 1 took bid lists: the screen asks the service for its review first (it has none).
  StepUntil([&] { return GameSession::GetLevelProgress()->ShownRound == 2; });
  EXPECT_EQ(GameSession::GetLevelProgress()->ShownRound, 2);
  // Back from the round's level the screen opens on the round's report (the reload put the
  // campaign in round 2, the player's own level round); its hints wait until it is closed.
  ASSERT_TRUE(screen->roundReport && screen->roundReport->activeSelf());
  screen->roundReport->GetComponent<RoundReportPanel>()->Close();
  // The round's hints answered as they come, the screen goes on to round 2.
  StepUntil([&] {
    if (screen->hintQueue->IsShown()) screen->hintQueue->Dismiss();
    return screen->CurrentRound() == 2;
  });
  EXPECT_EQ(screen->CurrentRound(), 2);
  // The rows were filled again from the new state.
  EXPECT_EQ(annRow()->nameText->text(), "Ann");
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST_F(OnlineCampaignControllerTest,
       TheRoundTransitionShowsTheYearTheMembersStillInAndFillsItsBars) {
  // Bo left at round 3: shown for round indices 0 and 1 only.
  Hold(
      {{J::kRound, 1},
       {J::kMembers,
        {Member(kPlayer, 0, 0, "me"), Member(kRival, 1, 0, "Ann"), Member(kThird, 2, 0, "Bo", 3)}}},
      {{J::kMembers,
        {LevelMember(kPlayer, 0, 1), LevelMember(kRival, 1, 1), LevelMember(kThird, 2, 1)}}});
  for (int32_t user : {kPlayer, kRival, kThird})
    manager->CacheName(user, "u" + std::to_string(user));
  for (int32_t round = 0; round <= 2; ++round) {
    for (int32_t slot = 0; slot < 3; ++slot) {
      OnlineLevelRecord record;
      record.LevelNumber = round * 3 + slot + 1;
      record.Result = {round,
                       slot == 0   ? kPlayer
                       : slot == 1 ? kRival
                                   : kThird,
                       slot, 1000 * (slot + 1), ""};
      manager->MutableLevelRecords().push_back(record);
    }
  }
  CampaignUI& screen = OpenScreen();
  ASSERT_TRUE(screen.roundTransition);
  RoundTransitionPanel& panel = *screen.roundTransition;
  // The saved game's round entries mark Ann in round 1 and the player in round 3; round 2 has
  // none.
  auto& progress = GameSession::GetLevelProgress();
  ASSERT_TRUE(progress);
  progress->LevelSections.clear();
  for (const auto& [round, marked] : {std::pair{1, 1}, std::pair{3, 0}}) {
    report::RoundEntry entry;
    entry.Round = round;
    entry.Marked = marked;
    progress->LevelSections.push_back(report::ToSection(entry));
  }
  struct Case {
    int32_t index;
    const char* year;
    size_t bars;
    int32_t highlighted;  // the bar, -1 for none
  };
  for (const Case c : {Case{0, "1901", 3, 1}, Case{1, "1902", 3, -1}, Case{2, "1903", 2, 0}}) {
    SCOPED_TRACE(c.index);
    screen.StartCoroutine(panel.ShowRound(c.index, false, true, false));
    StepFrames(1);
    EXPECT_EQ(panel.yearText->text(), c.year);
    ASSERT_EQ(panel.bars.size(), c.bars);
    EXPECT_TRUE(panel.gameObject()->activeSelf());
    EXPECT_FALSE(panel.continueButton->activeSelf());
    // The best result fills its whole bar; the marked participant's bar is highlighted.
    StepUntil([&] { return panel.finished; });
    EXPECT_TRUE(panel.continueButton->activeSelf());
    EXPECT_FLOAT_EQ(panel.bars.back()->shown, 1.0f);
    for (std::size_t i = 0; i < panel.bars.size(); ++i) {
      EXPECT_EQ(panel.bars[i]->highlight->activeSelf(), static_cast<int32_t>(i) == c.highlighted)
          << i;
    }
  }
  // Skipped, the bars fill ten times faster.
  const auto framesToFill = [&](bool skip) {
    panel.fastMode = false;
    screen.StartCoroutine(panel.ShowRound(0, false, true, false));
    StepFrames(1);
    if (skip) panel.Skip();
    int frames = 0;
    while (!panel.finished && frames < 10000) {
      StepFrames(1);
      ++frames;
    }
    return frames;
  };
  const int slow = framesToFill(false);
  const int fast = framesToFill(true);
  EXPECT_GE(slow, 8 * fast);
  // Continue closes the panel and opens the hub's level menu.
  panel.Continue();
  EXPECT_FALSE(panel.gameObject()->activeSelf());
  EXPECT_TRUE(screen.modalOpen);
}

TEST_F(OnlineCampaignControllerTest, TheCardGameIsTheServicesOneGuessAtATimeAndReopensAsItStands) {
  using G = OnlineServiceProtocol::CardGameJson;
  HoldTwo();
  OnlineCampaignScript::ActionRules rules;
  rules.cardStake = 200;
  rules.cardPrize = 600;
  script.SetActionRules(rules);
  script.SetCardGame({{G::kStarted, false},
                      {G::kWon, false},
                      {G::kLost, false},
                      {G::kCurrentIndex, 0},
                      {G::kCards, {0, 5}}});
  // Higher (9 above 5) is right, then lower (3 below 9).
  script.SetCardDeck({1, 9, 2, 3});
  CampaignUI& screen = OpenScreen();
  auto* tile = dynamic_cast<CardGameTile*>(screen.Panel(CampaignPanel::Kind::Cards));
  ASSERT_NE(tile, nullptr);
  tile->OpenGame();
  ASSERT_TRUE(tile->game);
  CardGamePanel& panel = *tile->game;
  StepUntil([&] { return panel.Game != nullptr; });
  auto online = std::dynamic_pointer_cast<OnlineCardGame>(panel.Game);
  ASSERT_TRUE(online);
  EXPECT_FALSE(online->IsStarted());
  ASSERT_EQ(online->Cards().size(), 1u);
  EXPECT_EQ(online->Cards()[0].Rank, 5);

  panel.OnStartClicked();
  EXPECT_EQ(Campaign().Player().Money(), 1000 - panel.Stake);
  panel.OnHigherClicked();
  // Still unanswered: a second guess is not sent.
  panel.OnHigherClicked();
  StepUntil([&] { return online->CurrentIndex() == 1; });
  EXPECT_EQ(script.Posts(C::kSlotListPath).size(), 1u);
  EXPECT_EQ(online->Cards()[1].Rank, 9);
  panel.OnLowerClicked();
  StepUntil([&] { return online->CurrentIndex() == 2; });
  EXPECT_EQ(script.Posts(C::kGlobalListPath).size(), 1u);
  EXPECT_FALSE(online->IsOver());
  EXPECT_EQ(CardGamePanel::ShownIndex(), 2);
  EXPECT_EQ(script.CardGame()[G::kCurrentIndex], 2);
  panel.OnCloseClicked();

  // Reopened: the service's game as it stands, its turned cards shown at once.
  tile->OpenGame();
  StepUntil([&] { return panel.Game != online; });
  ASSERT_EQ(panel.Game->CurrentIndex(), 2);
  EXPECT_TRUE(panel.Game->IsStarted());
  EXPECT_FALSE(panel.StartButton->activeSelf());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(panel.CardViews[i]->IsFlipping()) << i;
    EXPECT_NE(panel.CardViews[i]->ShownFace(), 0) << i;
  }
  // An unreadable game binds nothing: the last one stays.
  script.SetCardGame({{G::kCards, {7, 5}}});
  const std::shared_ptr<ICardGame> shown = panel.Game;
  tile->OpenGame();
  StepFrames(30);
  EXPECT_EQ(panel.Game, shown);
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// A round payment goes to the service; the money the player then holds is the service's, and a
// refused payment changes nothing. The panel closes either way.
TEST_F(OnlineCampaignControllerTest, ARoundPaymentTakesTheMoneyTheServiceHoldsAfterIt) {
  Hold({{J::kRound, 1},
        {J::kPlayerMoney, 1000},
        {J::kPlayerLoanUnits, 2},
        {J::kMembers, {Member(kPlayer, 0, 0, "me"), Member(kRival, 1, 0, "Ann")}}},
       {{J::kMembers, {LevelMember(kPlayer, 0, 1), LevelMember(kRival, 1, 1)}}});
  CampaignUI& screen = OpenScreen([](simulation::Campaign& c) {
    auto definition = std::make_shared<simulation::CampaignDefinition>(c.Def());
    definition->LoanUnitAmount = 100;
    c.Definition = definition;
    c.Player().LoanUnits = 2;
  });
  OnlineCampaignScript::ActionRules rules;
  rules.loanValue = 100;
  script.SetActionRules(rules);
  // The service took 300 for the level meanwhile: the state after the payment says so.
  nlohmann::json state = script.State();
  state[J::kPlayerMoney] = 700;
  script.SetState(state);
  struct Case {
    const char* what;
    const char* amount;
    bool refused;
    int32_t money;
  };
  for (const Case c : {Case{"a payment", "500", false, 200}, Case{"refused", "100", true, 200}}) {
    SCOPED_TRACE(c.what);
    if (c.refused) {
      // The player still has 800 by the screen's reckoning; the service refuses.
      Campaign().Player().SetMoney(1000);
      script.RefuseNext(C::kSlotDataWithArgPath);
    }
    const Ref<RoundPaymentPanel> panel = OpenRoundPayment(screen.gameObject());
    ASSERT_TRUE(panel);
    panel->amountInput->SetText(c.amount);
    ASSERT_TRUE(panel->confirmButton->interactable());
    panel->Submit();
    EXPECT_TRUE(panel->IsBusy());
    StepUntil([&] { return !panel; });
    EXPECT_EQ(Campaign().Player().Money(), c.refused ? 1000 : c.money);
    EXPECT_EQ(script.State()[J::kPlayerMoney], c.money);
  }
  const auto posts = script.Posts(C::kSlotDataWithArgPath);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].body, "500");
}

// From round 3 the payment window shows the last round's result on its winner's colour: its
// money reads on every participant's colour.
TEST_F(OnlineCampaignControllerTest, TheLastResultsMoneyReadsOnItsWinnersColour) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
  for (const int32_t winner : {kPlayer, kRival}) {
    SCOPED_TRACE(winner);
    Campaign().Round = 3;
    OnlineLevelRecord record;
    record.LevelNumber = 1;
    record.Result.Round = 1;
    record.Result.UserId = winner;
    record.Result.OwnerSlotPosition = winner == kPlayer ? 0 : 1;
    record.Result.Money = 7200;
    manager->MutableLevelRecords() = {record};
    const Ref<RoundPaymentPanel> panel = OpenRoundPayment(screen.gameObject());
    ASSERT_TRUE(panel);
    probe.StartRecording();
    StepFrames(1);
    const base::ScreenRecord drawn = probe.last();
    probe.StopRecording();
    const base::ScreenElement* box = nullptr;
    const base::ScreenElement* money = nullptr;
    for (const base::ScreenElement& e : drawn.elements) {
      if (e.path.ends_with("/LastResult")) box = &e;
      if (e.path.ends_with("/LastResult/Money")) money = &e;
    }
    ASSERT_TRUE(box != nullptr && money != nullptr);
    EXPECT_EQ(money->text->value, PlatformHelpers::FormatMoney(false, 7200.0f));
    EXPECT_GE(::testing_support::ScreenRules::Contrast(money->color, box->color),
              ::testing_support::ScreenRules::kMinContrast);
    panel->Close();
    StepUntil([&] { return !panel; });
  }
}

// The last result shows its winner: a person by the picture they chose (the default picture
// when none), a computer by its colour alone (the looks have no portraits), never an empty
// image, which draws a white square.
TEST_F(OnlineCampaignControllerTest, TheLastResultShowsItsWinnersPictureOrItsColourAlone) {
  for (const char* file :
       {"Online/ProfileItems.asset.json", "Items/p0.asset.json", "Items/p0.png",
        "Items/p1.asset.json", "Items/p1.png", "Items/p2.asset.json", "Items/p2.png",
        "Items/p3.asset.json", "Items/p3.png", "Items/f4.asset.json"}) {
    CopyData(file);
  }
  OnlineDataCache::LoadCatalog();
  // The members' chosen items, as the service gave them: the player's picture 2, none for Ann.
  OnlineDataCache::Data().chosenItems[kPlayer] = {2};
  OnlineDataCache::Data().chosenItems[kRival] = {};
  Hold({{J::kRound, 1},
        {J::kPlayerMoney, 1000},
        {J::kMembers,
         {Member(kPlayer, 0, 10, "me"), Member(kRival, 1, 20, "Ann"), Member(-1, 2, 30, "cpu")}}},
       {{J::kMembers, {LevelMember(kPlayer, 0, 1), LevelMember(kRival, 1, 1)}}});
  CampaignUI& screen = OpenScreen();
  ASSERT_EQ(Campaign().Participants.size(), 3u);
  const Ref<platform::engine::Sprite> chosen =
      platform::engine::Resources::Load<platform::engine::Sprite>("Items/p2");
  ASSERT_TRUE(chosen);
  struct Case {
    const char* what;
    int32_t userId;
    int32_t slot;
    bool picture;
    Ref<platform::engine::Sprite> sprite;  // none: any
  };
  const Case cases[] = {
      {"the player, with a chosen picture", kPlayer, 0, true, chosen},
      {"a person without one", kRival, 1, true, nullptr},
      {"a computer", -1, 2, false, nullptr},
  };
  platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Campaign().Round = 3;
    OnlineLevelRecord record;
    record.LevelNumber = 1;
    record.Result.Round = 1;
    record.Result.UserId = c.userId;
    record.Result.OwnerSlotPosition = c.slot;
    record.Result.Money = 7200;
    manager->MutableLevelRecords() = {record};
    const Ref<RoundPaymentPanel> panel = OpenRoundPayment(screen.gameObject());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->lastResultColour->color(),
              ParticipantRow::ColourOf(static_cast<std::size_t>(c.slot)));
    const Ref<platform::engine::GameObject> avatar = panel->lastResultAvatar->gameObject();
    if (c.picture) {
      ASSERT_TRUE(StepUntilWithin([&] { return avatar->activeSelf(); }));
      const Ref<platform::engine::Sprite> shown = panel->lastResultAvatar->pictureImage->sprite();
      EXPECT_TRUE(shown);
      if (c.sprite) {
        EXPECT_EQ(shown, c.sprite);
      }
    }
    probe.StartRecording();
    StepFrames(1);
    const base::ScreenRecord drawn = probe.last();
    probe.StopRecording();
    EXPECT_EQ(avatar->activeSelf(), c.picture);
    // Beside the money only the picture, and the portrait only with a sprite.
    for (const base::ScreenElement& e : drawn.elements) {
      if (e.kind != "Image" || e.path.find("/LastResult/") == std::string::npos) continue;
      if (e.path.ends_with("/LastResult/Portrait")) {
        EXPECT_TRUE(panel->lastResultPortrait->sprite()) << e.path;
      } else {
        EXPECT_TRUE(c.picture && e.path.ends_with("/LastResult/Avatar/Picture")) << e.path;
      }
    }
    panel->Close();
    StepUntil([&] { return !panel; });
  }
}

// The service books a payment and its reply is lost on the way: the payment is not sent again
// (it would be charged twice); the state is fetched again, so the player holds what the service
// booked.
TEST_F(OnlineCampaignControllerTest, ARoundPaymentWhoseReplyIsLostIsBookedOnce) {
  Hold({{J::kRound, 1},
        {J::kPlayerMoney, 1000},
        {J::kMembers, {Member(kPlayer, 0, 0, "me"), Member(kRival, 1, 0, "Ann")}}},
       {{J::kMembers, {LevelMember(kPlayer, 0, 1), LevelMember(kRival, 1, 1)}}});
  CampaignUI& screen = OpenScreen();
  Campaign().Player().SetMoney(1000);
  script.LoseNextReply(C::kSlotDataWithArgPath, ScriptedReply::Dropped());
  const std::size_t statesBefore = script.Requests(C::kStatePath).size();
  const Ref<RoundPaymentPanel> panel = OpenRoundPayment(screen.gameObject());
  ASSERT_TRUE(panel);
  panel->amountInput->SetText("400");
  panel->Submit();
  StepUntil([&] { return !panel; });
  StepFrames(60);  // a retry would have gone by now
  EXPECT_EQ(script.Posts(C::kSlotDataWithArgPath).size(), 1u);
  EXPECT_EQ(script.State()[J::kPlayerMoney], 600);
  EXPECT_GT(script.Requests(C::kStatePath).size(), statesBefore);
  EXPECT_EQ(Campaign().Player().Money(), 600);
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST_F(OnlineCampaignControllerTest, TheRoundMessageNowAndThenHasItsRareWordingInSomeLanguages) {
  struct Draw {
    const char* language;
    float roll;
    bool rare;
  };
  for (const Draw d : {Draw{"en", 0.0f, true}, Draw{"localization/de", 0.0009f, true},
                       Draw{"en", OnlineCampaignController::kRareRoundChance, false},
                       Draw{"ja", 0.0f, false}, Draw{"", 0.0f, false}}) {
    SCOPED_TRACE(testing::Message() << d.language << " " << d.roll);
    EXPECT_EQ(OnlineCampaignController::IsRareRound(d.language, d.roll), d.rare);
  }

  // Everyone has played round 2 of 3: the hub offers the next round.
  Hold({{J::kRound, 3}, {J::kMembers, {Member(kPlayer, 0, 0, "me"), Member(kRival, 1, 0, "Ann")}}},
       {{J::kMembers, {LevelMember(kPlayer, 0, 2, 3), LevelMember(kRival, 1, 2, 3)}}});
  CampaignUI& screen = OpenScreen();
  PrefabPanel& hub = *screen.Hub();
  ASSERT_TRUE(hub.rareDecoration);
  const std::function<float()> roll = OnlineCampaignController::RareRoundRoll();
  const std::string key = OnlineCampaignController::kRoundTextKey;
  struct Case {
    float roll;
    std::string text;
    bool decorated;
  };
  for (const Case& c : {Case{0.5f, Localization::Get(key), false},
                        Case{0.0f, Localization::Get(key + ".rare"), true}}) {
    SCOPED_TRACE(c.roll);
    OnlineCampaignController::RareRoundRoll() = [r = c.roll] { return r; };
    hub.Clear();
    ASSERT_TRUE(hub.entryTitles.contains(OnlineCampaignController::kRoundEntryId));
    EXPECT_EQ(hub.entryTitles[OnlineCampaignController::kRoundEntryId], c.text);
    EXPECT_EQ(hub.rareDecoration->activeSelf(), c.decorated);
  }
  OnlineCampaignController::RareRoundRoll() = roll;
  // Going on takes the decoration away.
  hub.entryActions[OnlineCampaignController::kRoundEntryId]();
  EXPECT_FALSE(hub.rareDecoration->activeSelf());
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

using Intro = CampaignIntroController;

// The short definition with its second stage three rounds long.
void ThreeRoundSecondStage(simulation::Campaign& campaign) {
  auto definition = std::make_shared<simulation::CampaignDefinition>(campaign.Def());
  simulation::Stage& stage = definition->Stages.at(1);
  stage.LevelPositions.resize(3 * definition->ParticipantTemplates.size(),
                              stage.LevelPositions.front());
  campaign.Definition = definition;
}

TEST_F(OnlineCampaignControllerTest, TheFirstRoundWelcomesAPlayerWithoutALevelAndHoldsThePanels) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  Intro& intro = *screen.gameObject()->GetComponent<Intro>();
  ASSERT_FALSE(Campaign().Player().HasLevel());
  for (const auto& [participant, row] : screen.rows) EXPECT_FALSE(row->gameObject()->activeSelf());
  EXPECT_FALSE(screen.Panel(CampaignPanel::Kind::Cards)->gameObject()->activeSelf());
  EXPECT_FALSE(intro.fadeOverlay->gameObject()->activeSelf());
  EXPECT_EQ(CountQueued(screen, Localization::Get(Intro::kWelcomeKey)), 1);
  EXPECT_FALSE(screen.panelsEnabled);
  // Once the welcome and the hints behind it are read and the round's summary is gone, the intro
  // box says how a round goes; no hint stands over it meanwhile.
  const auto hintUp = [&screen] {
    return screen.hintQueue->IsShown() || screen.hintQueue->HasTarget();
  };
  bool covered = false;
  StepUntil([&] {
    if (intro.introBox->activeSelf()) {
      covered = covered || hintUp();
      return true;
    }
    if (screen.hintQueue->IsShown()) screen.hintQueue->Dismiss();
    if (screen.roundSummary && screen.roundSummary->gameObject()->activeSelf()) {
      screen.roundSummary->gameObject()->SetActive(false);
    }
    return false;
  });
  EXPECT_FALSE(covered);
  EXPECT_EQ(intro.introBoxText->text(), Localization::Get(Intro::kBoxKeyA));
  // It holds the panels, the idle reminder and the hints that come meanwhile.
  EXPECT_FALSE(intro.BoxCondition());
  EXPECT_FALSE(screen.ShowPanel(CampaignPanel::Kind::Bank));
  EXPECT_FALSE(CampaignIdleReminder::IsIdle(screen));
  const std::string late = "A hint that comes while the box shows";
  ASSERT_TRUE(screen.ShowHint(CampaignPanel::Kind::Hub, late));
  StepFrames(30);
  EXPECT_FALSE(hintUp());
  // Whatever restarts the queue meanwhile.
  screen.hintQueue->Resume();
  StepFrames(30);
  EXPECT_FALSE(hintUp());
  // Closed, the box opens the hub's level menu: the held hint waits for it to close too.
  intro.introBoxButton->onClick.Invoke();
  EXPECT_TRUE(intro.BoxCondition());
  EXPECT_TRUE(screen.panelsEnabled);
  PrefabPanel& hub = *screen.Hub();
  StepUntil([&] { return hub.IsSubScreenOpen(); });
  screen.hintQueue->Resume();
  StepFrames(60);
  EXPECT_FALSE(hintUp());
  ASSERT_TRUE(hub.levelInstance);
  const Ref<CampaignLevelMenu> menu =
      hub.levelInstance->GetComponentInChildren<CampaignLevelMenu>();
  ASSERT_TRUE(menu);
  menu->Close();
  StepUntil([&] { return screen.hintQueue->IsShown(); });
  ASSERT_TRUE(screen.hintQueue->Current);
  EXPECT_EQ(screen.hintQueue->Current->Message, late);
}

TEST_F(OnlineCampaignControllerTest, TheFirstRoundOfAPlayerWithALevelFadesBesideTheScreen) {
  HoldTwo();
  CampaignUI& screen = OpenScreen([](simulation::Campaign& c) { c.Player().LevelIndex = 0; });
  Intro& intro = *screen.gameObject()->GetComponent<Intro>();
  const CampaignPanel::Kind faded[] = {CampaignPanel::Kind::Offers, CampaignPanel::Kind::Shop,
                                       CampaignPanel::Kind::Records, CampaignPanel::Kind::Bank};
  EXPECT_TRUE(intro.fadeOverlay->IsAside());
  EXPECT_TRUE(intro.FadeCondition());
  for (const auto& [participant, row] : screen.rows) EXPECT_TRUE(row->gameObject()->activeSelf());
  for (const auto kind : faded) {
    if (CampaignPanel* panel = screen.Panel(kind); panel != nullptr && panel->icon) {
      EXPECT_FALSE(panel->icon->activeSelf());
    }
  }
  intro.fadeOverlay->button->onClick.Invoke();
  EXPECT_FALSE(intro.fadeOverlay->IsShown());
  EXPECT_TRUE(screen.panelsEnabled);
  // The icons come back, but a locked tile's stays under its lock (the bank opens in round 2).
  ASSERT_FALSE(screen.Panel(CampaignPanel::Kind::Bank)->unlocked);
  ASSERT_TRUE(screen.Panel(CampaignPanel::Kind::Offers)->unlocked);
  for (const auto kind : faded) {
    if (CampaignPanel* panel = screen.Panel(kind); panel != nullptr && panel->icon) {
      EXPECT_EQ(panel->icon->activeSelf(), panel->unlocked) << CampaignPanel::KindId(kind);
    }
  }
  EXPECT_TRUE(screen.Panel(CampaignPanel::Kind::Bank)->lockMarker->activeSelf());
}

TEST_F(OnlineCampaignControllerTest, AfterALevelTheRoundsHintsAreQueuedOnce) {
  HoldTwo();
  struct Case {
    const char* what;
    // The round, from the campaign (set on the screen's campaign before it opens).
    std::function<int32_t(const simulation::Campaign&)> round;
    std::vector<const char*> keys;
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {"round 5", [](const simulation::Campaign&) { return 5; }, {Intro::kAuctionKey}, {}},
      // A 3-round stage: its middle is the round after the stage began, with the auction's.
      {"the second stage's second round",
       [](const simulation::Campaign& c) { return c.GetRoundsUntil(1) + 1; },
       {Intro::kAuctionAgainKey, Intro::kMidStageKey},
       {Intro::kFirstStageKey}},
      {"the second stage begins",
       [](const simulation::Campaign& c) { return c.GetRoundsUntil(1); },
       {Intro::kFirstStageKey},
       {Intro::kMidStageKey}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CampaignUI& screen = OpenScreen(
        [&c](simulation::Campaign& campaign) {
          ThreeRoundSecondStage(campaign);
          campaign.Round = c.round(campaign);
        },
        true);
    EXPECT_FALSE(SceneLoader::State().CampaignLevelEnded);
    for (const char* key : c.keys) EXPECT_EQ(CountQueued(screen, Localization::Get(key)), 1) << key;
    for (const char* key : c.absent)
      EXPECT_EQ(CountQueued(screen, Localization::Get(key)), 0) << key;
    // The flag was used up: preparing the screen again queues none of them again.
    screen.hintQueue->Items.clear();
    screen.gameObject()->GetComponent<Intro>()->PrepareScreen();
    for (const char* key : c.keys) EXPECT_EQ(CountQueued(screen, Localization::Get(key)), 0) << key;
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(OnlineCampaignControllerTest, ANewPanelIsPointedOutWithItsIconBackAsItsHintShows) {
  HoldTwo();
  // Round 2 of the short campaign: the bank is new.
  CampaignUI& screen = OpenScreen(
      [](simulation::Campaign& c) {
        c.Round = 2;
        c.Player().LevelIndex = 0;
      },
      true);
  CampaignPanel& bank = *screen.Panel(CampaignPanel::Kind::Bank);
  ASSERT_TRUE(bank.IsNewThisRound());
  ASSERT_TRUE(bank.hintRecord);
  const std::string bankText = CampaignText(bank.hintRecord->GetTextKey());
  // The round report holds the hints until it is closed.
  screen.hintQueue->Resume();
  StepUntil([&] { return !screen.gameObject()->GetComponent<Intro>()->IsWalking(); });
  EXPECT_EQ(CountQueued(screen, bankText), 1);
  // The bank's icon comes back when its hint shows.
  StepUntil([&] {
    if (screen.hintQueue->IsShown() && screen.hintQueue->Current &&
        screen.hintQueue->Current->Message == bankText) {
      return true;
    }
    if (screen.hintQueue->IsShown()) screen.hintQueue->Dismiss();
    return false;
  });
  ASSERT_TRUE(bank.icon);
  EXPECT_TRUE(bank.icon->activeSelf());
}

TEST_F(OnlineCampaignControllerTest, AScheduledEventIsPointedOutOncePerVisitAndOnlyAtAnOpenPanel) {
  HoldTwo();
  const std::string sale = Localization::Get(Intro::kScheduledKeys[0]);
  struct Case {
    const char* what;
    int32_t round;
    int32_t queued;
  };
  // The shop opens in round 3: in round 2 its tile is locked, and its sale is none of the
  // player's.
  const Case cases[] = {{"the shop still locked", 2, 0}, {"the shop open", 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CampaignIntroController::ResetWalkthroughDone();
    auto definition = std::make_shared<simulation::CampaignDefinition>(*ShortDefinition());
    definition->ScheduledRecords = {{"shop.sale", c.round}};
    StartGame(
        [&c](simulation::Campaign& campaign) {
          campaign.Player().SetMoney(1000);
          campaign.Round = c.round;
          campaign.Player().LevelIndex = 0;
        },
        definition);
    CampaignUI& screen = ShortCampaignFixture::OpenScreen({.Online = true});
    manager->StopCampaignPolling();
    manager->StopLevelStatePolling();
    ASSERT_TRUE(CampaignDefinitionHelpers::IsScheduledRound(Campaign(), "shop.sale"));
    EXPECT_EQ(CountQueued(screen, sale), c.queued);
    EXPECT_EQ(CountQueued(screen, Localization::Get(Intro::kScheduledKeys[2])), 0);
    // Once per visit: preparing the screen again queues it no more.
    screen.hintQueue->Items.clear();
    screen.gameObject()->GetComponent<Intro>()->PrepareScreen();
    EXPECT_EQ(CountQueued(screen, sale), 0);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
  EXPECT_FALSE(CampaignDefinitionHelpers::IsScheduledRound(Campaign(), "no.such.record"));
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST(ParticipantMarkerTest, TheStateFollowsTheMembersMarksAtTheLevelNumber) {
  using States = ParticipantMarker::States;
  struct Case {
    const char* what;
    int32_t markA, markB, markC, finished, user, n;
    bool decided;
    States expected;
  };
  const Case cases[] = {
      {"the first level, a computer member", 0, 0, 0, 0, -1, 1, false, {}},
      {"the first level, a user", 0, 0, 0, 0, 5, 1, false, {false, false, false, true}},
      {"behind on B", 3, 2, 3, 0, 5, 3, false, {true, false, false, false}},
      {"behind on A", 2, 3, 3, 0, 5, 3, false, {false, true, false, false}},
      {"behind on C", 3, 3, 1, 0, 5, 3, false, {false, false, true, false}},
      // At its level the member counts as behind on C too; finished wins on the marker.
      {"done with the level", 3, 3, 3, 1, 5, 3, false, {false, false, true, true}},
      {"the campaign decided", 3, 2, 3, 0, 5, 3, true, {true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnlineLevelMember record;
    record.MarkA = c.markA;
    record.MarkB = c.markB;
    record.MarkC = c.markC;
    record.FinishedCount = c.finished;
    const States s = ParticipantMarker::Choose(record, c.user, c.n, 3, c.decided);
    EXPECT_EQ(s.first, c.expected.first);
    EXPECT_EQ(s.second, c.expected.second);
    EXPECT_EQ(s.third, c.expected.third);
    EXPECT_EQ(s.finished, c.expected.finished);
  }
}

TEST_F(OnlineCampaignControllerTest, AMarkerIsClosedForAMemberWhoLeftAndFinishedOnAMajority) {
  const auto makeMarker = [](int32_t user, int32_t slot) {
    const Ref<platform::engine::GameObject> holder = platform::engine::GameObject::Create("Holder");
    const Ref<platform::engine::GameObject> go = platform::engine::GameObject::Create("Marker");
    go->transform()->SetParent(holder->transform(), false);
    const Ref<ParticipantMarker> marker = go->AddComponent<ParticipantMarker>();
    marker->userId = user;
    marker->slotPosition = slot;
    Ref<platform::engine::GameObject>* states[] = {&marker->waitingState,  &marker->firstState,
                                                   &marker->secondState,   &marker->thirdState,
                                                   &marker->finishedState, &marker->closedState};
    for (Ref<platform::engine::GameObject>* state : states) {
      *state = platform::engine::GameObject::Create("State");
      (*state)->transform()->SetParent(go->transform(), false);
    }
    return marker;
  };
  const auto shown = [](const ParticipantMarker& m) {
    std::vector<std::string> names;
    const std::pair<const char*, const Ref<platform::engine::GameObject>*> states[] = {
        {"waiting", &m.waitingState}, {"first", &m.firstState},       {"second", &m.secondState},
        {"third", &m.thirdState},     {"finished", &m.finishedState}, {"closed", &m.closedState}};
    for (const auto& [name, state] : states) {
      if ((*state)->activeSelf()) names.emplace_back(name);
    }
    return names;
  };
  struct Case {
    const char* what;
    int32_t annShare;
    std::optional<int32_t> annExit;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"half is no majority", 50, std::nullopt, {}},
      {"more than half is", 51, std::nullopt, {"finished"}},
      {"a member who left", 10, 1, {"closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hold({{J::kRound, 1},
          {J::kMembers,
           {Member(kPlayer, 0, 0, "me"), Member(kRival, 1, c.annShare, "Ann", c.annExit),
            Member(kThird, 2, 0, "Bo")}}},
         {{J::kMembers,
           {LevelMember(kPlayer, 0, 1), LevelMember(kRival, 1, 1), LevelMember(-1, 2, 1)}}});
    StartGame();
    Campaign().Participants.at(1)->Share = c.annShare;
    // The computer member's marker at level 1, nobody done.
    const Ref<ParticipantMarker> marker = makeMarker(-1, c.annExit ? 1 : 2);
    // (The engine clears a marker as it is enabled.)
    marker->Clear();
    marker->Refresh();
    EXPECT_EQ(shown(*marker), c.expected);
  }
  // The player's own marker takes its holder away.
  const Ref<ParticipantMarker> own = makeMarker(kPlayer, 0);
  const Ref<platform::engine::GameObject> holder = own->transform()->parent()->gameObject();
  own->Clear();
  StepFrames(1);
  EXPECT_FALSE(holder);
}

TEST_F(OnlineCampaignControllerTest, AtTheLastLevelAPlayerWhoIsOutIsToldNobodyWon) {
  const int32_t last =
      simulation::ReadCampaignDefinitionJson(SourceData("campaigns/short.json")).RoundCount() + 1;
  struct Case {
    const char* what;
    std::optional<int32_t> exitRound;
    int32_t round;
    int32_t rivalShare;
    bool told;
  };
  const Case cases[] = {
      {"out at the last level, half is no majority", 2, last, 50, true},
      {"another member holds more than half", 2, last, 51, false},
      {"the player still plays", std::nullopt, last, 20, false},
      {"out before the last level", 2, last - 1, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hold({{J::kRound, c.round},
          {J::kMembers,
           {Member(kPlayer, 0, 10, "me", c.exitRound), Member(kRival, 1, c.rivalShare, "Ann")}}},
         {{J::kMembers, {LevelMember(kPlayer, 0, c.round), LevelMember(kRival, 1, c.round)}}});
    CampaignUI& screen = OpenScreen();
    StepSeconds(1.5f);
    EXPECT_EQ(CountQueued(screen, Localization::Get(CampaignScreenFlow::kLastLevelKey)),
              c.told ? 1 : 0);
    LeaveLevel();
  }
}

// The slot's final record: the player second, Ann first.
nlohmann::json FinalRecord() {
  return {{"id", kSlot},
          {"participants",
           {{{"userId", kPlayer}, {"rankKey", 11}, {"progress", {3, 5, 1, 2, 0}}},
            {{"userId", kRival}, {"rankKey", 12}, {"progress", {3, 5, 3, 1, 0}}}}}};
}

TEST_F(OnlineCampaignControllerTest, ADecidedCampaignDimsTheScreenThenShowsItsEndAfterTheDelay) {
  HoldTwo();
  script.SetSlotRecord(FinalRecord());
  CampaignUI& screen = OpenScreen();
  ClearHints(screen);
  const Ref<CampaignScreenFlow> flow = screen.gameObject()->GetComponent<CampaignScreenFlow>();
  ASSERT_TRUE(flow);
  // The members' rows carry their level markers, the player's own row none.
  const auto rowOf = [&](int32_t index) {
    return screen.rows.at(Campaign().Participants.at(index).get());
  };
  ASSERT_TRUE(rowOf(1)->levelMarker);
  EXPECT_TRUE(rowOf(1)->levelMarker->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FALSE(rowOf(0)->levelMarker);

  // Ann won: the lost tour first, then the dimmed screen.
  screen.FlagOff();
  StepFrames(2);
  EXPECT_FALSE(flow->fadePanel->IsShown()) << "the hints of the decision come first";
  ClearHints(screen);
  StepFrames(2);
  EXPECT_TRUE(flow->fadePanel->IsShown());
  EXPECT_FALSE(rowOf(1)->levelMarker) << "the markers go with the decision";
  // The record comes over the loopback, which a fast build can outpace by a few frames.
  const double dimmedAt = platform::engine::Time::timeAsDouble();
  StepUntil([&] { return static_cast<bool>(flow->slotRecord); });
  const double waited = platform::engine::Time::timeAsDouble() - dimmedAt;
  if (waited < flow->entryDelay - 0.3) {
    StepSeconds(flow->entryDelay - 0.3 - waited);
    EXPECT_FALSE(flow->Overlay()) << "not before the delay, record or no record";
  }
  StepSeconds(0.5f);
  StepFrames(2);
  ASSERT_TRUE(flow->Overlay());
  EXPECT_FALSE(flow->fadePanel->IsShown());
  const Ref<CampaignEndCeremony> ceremony = flow->Overlay()->GetComponent<CampaignEndCeremony>();
  ASSERT_TRUE(ceremony);
  ASSERT_EQ(ceremony->results.Entries.size(), Campaign().Participants.size());
  EXPECT_EQ(ceremony->results.Entries[0].UserId, kPlayer);
  EXPECT_EQ(ceremony->results.Entries[0].Place, 2);
  EXPECT_EQ(ceremony->results.Entries[1].UserId, kRival);
  EXPECT_EQ(ceremony->results.Entries[1].Place, 1);
  // The winner's place is named before the service has answered for the name.
  EXPECT_EQ(ceremony->placeLabels[0]->text(), "Ann");
  // The menu's entry of this campaign finds the places under the slot; the saved game knows the
  // end was shown, so it is not shown twice.
  const std::vector<ValuePair> places = {{11, 2}, {12, 1}};
  EXPECT_EQ(SaveProfile::Current().CollectionStates.at(kSlot), places);
  ASSERT_TRUE(GameSession::GetLevelProgress());
  EXPECT_TRUE(GameSession::GetLevelProgress()->FlagB);
  const Ref<platform::engine::GameObject> shown = flow->Overlay();
  screen.FlagOn();
  StepSeconds(flow->entryDelay + 0.5f);
  EXPECT_EQ(flow->Overlay(), shown);

  // The ceremony's end counts the members' money onto stacks, the winner's first and named as
  // the service names it; their Continue brings the campaign's last report.
  ceremony->Finish();
  const Ref<CampaignResultsScreen> results = Object::FindObjectOfType<CampaignResultsScreen>();
  ASSERT_TRUE(results);
  ASSERT_EQ(results->Stacks().size(), Campaign().Participants.size());
  const Ref<MoneyStackPanel> first = results->Stacks()[0]->GetComponent<MoneyStackPanel>();
  EXPECT_EQ(first->nameText->text(), "Ann");
  StepSeconds(30.0);
  ASSERT_TRUE(results->AllFull());
  EXPECT_FALSE(screen.roundReport && screen.roundReport->activeSelf());
  results->GoOn();
  StepFrames(1);
  EXPECT_FALSE(Object::FindObjectOfType<CampaignResultsScreen>());
  ASSERT_TRUE(screen.roundReport);
  EXPECT_TRUE(screen.roundReport->activeSelf()) << "the last report after the results";
}

TEST_F(OnlineCampaignControllerTest, WithoutTheSlotsRecordTheScreenIsNotLeftDimmed) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  ClearHints(screen);
  const Ref<CampaignScreenFlow> flow = screen.gameObject()->GetComponent<CampaignScreenFlow>();
  ASSERT_TRUE(flow);
  const Ref<platform::engine::GameObject> endControl =
      screen.gameObject()->GetComponent<CampaignIntroController>()->extraObject;
  ASSERT_TRUE(endControl);
  EXPECT_FALSE(endControl->activeSelf());
  screen.FlagOn();
  ClearHints(screen);
  // The decision's tour read, the player can leave the campaign.
  EXPECT_TRUE(endControl->activeSelf());
  StepSeconds(flow->entryDelay + 0.5f);
  // The refusal comes over the loopback: the shade goes with it.
  StepUntil([&] { return !flow->fadePanel->IsShown(); });
  StepFrames(2);
  EXPECT_FALSE(flow->slotRecord);
  EXPECT_FALSE(flow->Overlay());
  EXPECT_FALSE(flow->fadePanel->IsShown());
}

TEST_F(OnlineCampaignControllerTest, AMembersRowAndAPendingRequestOpenTheirPageOfTheAccountPanel) {
  HoldTwo();
  CampaignUI& screen = OpenScreen();
  const Ref<CampaignScreenFlow> flow = screen.gameObject()->GetComponent<CampaignScreenFlow>();
  ASSERT_TRUE(flow);
  OnlineParticipantRow::Of(*screen.rows.at(Campaign().Participants.at(1).get())).OnClicked();
  ASSERT_TRUE(flow->accountPanel);
  EXPECT_TRUE(flow->accountPanel->gameObject()->activeInHierarchy());
  ASSERT_TRUE(flow->accountPanel->UserPage);
  EXPECT_EQ(flow->accountPanel->UserPage->UserId, kRival);
  // A request left by the launch opens its member's page as the screen opens.
  LaunchRequest request;
  request.mode = AccountPanel::kUserPageRequestMode;
  request.returnSelector = AccountPanel::kUserPageRequestTarget;
  request.value = kThird;
  LeaveLevel();
  SceneLoader::State().PendingRequest = request;
  CampaignUI& again = OpenScreen();
  const Ref<CampaignScreenFlow> second = again.gameObject()->GetComponent<CampaignScreenFlow>();
  ASSERT_TRUE(second && second->accountPanel);
  EXPECT_EQ(second->accountPanel->UserPage->UserId, kThird);
  EXPECT_FALSE(SceneLoader::State().PendingRequest);
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// The hub of an online game: its level menu asks the service for the slot's state first and
// takes the state's final value as the round's (a failed request still opens the menu); its
// result is the online one, each member's latest level result.
TEST_F(OnlineCampaignControllerTest, TheHubAsksForTheSlotsStateBeforeItsLevelMenuAndShowsResults) {
  HoldTwo();
  manager->CacheName(kPlayer, "me");
  manager->CacheName(kRival, "Ann");
  CampaignUI& screen = OpenScreen();
  PrefabPanel& hub = *screen.Hub();
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "a failed request" : "the state");
    nlohmann::json state = script.State();
    state[J::kFinalValue] = 1234;
    script.SetState(fails ? nlohmann::json("damaged") : state);
    Campaign().RoundValues.assign(1, 0);
    // The menu's prefab is loaded anew.
    if (hub.levelInstance) Object::Destroy(Ref<Object>(hub.levelInstance));
    hub.levelInstance = nullptr;
    hub.levelPrefab = nullptr;
    const std::size_t asked = script.Requests(C::kStatePath).size();
    bool opened = false;
    hub.Show().Then([&opened] { opened = true; });
    StepUntil([&] { return opened; });
    EXPECT_TRUE(hub.levelInstance);
    EXPECT_EQ(script.Requests(C::kStatePath).size(), asked + 1);
    ASSERT_EQ(Campaign().RoundValues.size(), 1u);
    EXPECT_EQ(Campaign().RoundValues[0], fails ? 0 : 1234);
  }

  // Ann's latest level is her second; the player has none yet.
  for (const auto& [level, money] : {std::pair{1, 900}, std::pair{2, 950}}) {
    OnlineLevelRecord record;
    record.LevelNumber = level;
    record.Result = {1, kRival, 1, money, ""};
    manager->MutableLevelRecords().push_back(record);
  }
  hub.ShowResult();
  ASSERT_TRUE(hub.campaignResultInstance);
  const auto view = hub.campaignResultInstance->GetComponent<CampaignResultView>();
  ASSERT_TRUE(view);
  EXPECT_EQ(
      view->standingsText->text(),
      CampaignText(CampaignResultView::kNoResultKey, {"name", "me", "share", "10"}) + "\n" +
          CampaignText(CampaignResultView::kOnlineLineKey,
                       {"name", "Ann", "money", SignedValueLabel::MoneyText(950), "share", "20"}));
  EXPECT_FALSE(hub.resultInstance);
  // A second call replaces the view still open.
  const Ref<platform::engine::GameObject> first = hub.campaignResultInstance;
  hub.ShowResult();
  StepFrames(1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(hub.campaignResultInstance);
}

// The hub's level menu tells the money the level it plays starts with: in an online campaign the
// definition's start money, not the level start money of a local campaign (the two differ in the
// short campaign).
TEST_F(OnlineCampaignControllerTest, TheLevelMenuTellsTheMoneyTheOnlineLevelStartsWith) {
  HoldTwo();
  script.SetLevelEntry({{OnlineServiceProtocol::Json::Record::kEntry,
                         {{OnlineServiceProtocol::Json::Level::kSeed, 77}}},
                        {J::kRound, 1}});
  CampaignUI& screen = OpenScreen();
  ASSERT_NE(Campaign().Def().StartMoney, Campaign().GetLevelStartMoney());
  PrefabPanel& hub = *screen.Hub();
  bool opened = false;
  hub.Show().Then([&opened] { opened = true; });
  StepUntil([&] { return opened; });
  ASSERT_TRUE(hub.levelInstance);
  const std::string shown =
      hub.levelInstance->GetComponent<CampaignLevelMenu>()->detailsText->text();

  screen.LevelLaunchRequested.Raise(0);
  WaitForLevel();
  ASSERT_TRUE(SceneLoader::State().LevelSetup);
  EXPECT_EQ(SceneLoader::State().LevelSetup->Seed, 77u);
  const int32_t startMoney = SceneLoader::State().LevelSetup->StartMoney;
  EXPECT_EQ(
      shown,
      CampaignText(CampaignLevelMenu::kDetailsKey,
                   {"money", PlatformHelpers::FormatMoney(false, static_cast<float>(startMoney))}));
}

// Leaving the round summary of an online game, by its Continue button (on to the hub's level
// menu, or from the last round on to the hub) or by the screen moving on to another round, the
// player stands as the service holds them; one summary takes that state once.
TEST_F(OnlineCampaignControllerTest, LeavingTheRoundSummaryTakesTheServicesStateOfThePlayerOnce) {
  struct Case {
    const char* what;
    bool lastRound;
    bool button;
  };
  const Case cases[] = {
      {"Continue, on to the level menu", false, true},
      {"Continue in the last round, on to the hub", true, true},
      {"the screen moving on", false, false},
  };
  const int32_t rounds = ShortDefinition()->RoundCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t round = c.lastRound ? rounds : 1;
    Hold({{J::kRound, round},
          {J::kPlayerMoney, 1234},
          {J::kMembers, {Member(kPlayer, 0, 0, "me"), Member(kRival, 1, 0, "Ann")}}},
         {{J::kMembers, {LevelMember(kPlayer, 0, round, 2), LevelMember(kRival, 1, round, 2)}}});
    CampaignUI& screen = OpenScreen();
    // As a poll reaching the round does: the round's summary, without a record of the round
    // before, with Continue at once.
    screen.RefreshPanels(round, true);
    StepUntil(
        [&] { return screen.roundSummary && screen.roundSummary->continueObject->activeSelf(); });
    const Ref<RoundSummary> summary = screen.roundSummary;
    Campaign().Player().SetMoney(5);
    if (c.button) {
      summary->continueObject->GetComponent<platform::engine::Button>()->onClick.Invoke();
    } else {
      summary->ContinueCampaign();
    }
    EXPECT_EQ(Campaign().Player().Money(), 1234);
    if (c.button && !c.lastRound) {
      // Hidden, still there while the level menu loads: leaving it again takes nothing more.
      ASSERT_TRUE(summary);
      Campaign().Player().SetMoney(5);
      summary->ContinueCampaign();
      EXPECT_EQ(Campaign().Player().Money(), 5);
    }
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

}  // namespace
}  // namespace frontend
