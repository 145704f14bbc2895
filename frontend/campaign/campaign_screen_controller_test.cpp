// The local campaign controller's profile records and event messages on the campaign screen: the
// pending campaign events by kind and family, the upgrade marks and achievements, the best stage
// of families A and B with their cloud uploads.
#include "frontend/campaign/campaign_screen_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/app/achievements.h"
#include "frontend/app/cloud_upload.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/platform_hooks.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/core/save_profile.h"
#include "frontend/ui/popups/hint_queue.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using Controller = CampaignScreenController;
using EventKind = simulation::CampaignEventKind;

// The short campaign under the names of the families (A, B, with and without the variant mark).
class CampaignControllerRecordsTest : public ShortCampaignFixture {
 protected:
  // The base fixture is set up first; the campaign names, the empty profile and the upload counter
  // are laid over it.
  void SetUp() override {
    ShortCampaignFixture::SetUp();
    // The variants' names lead to the short map as well.
    WriteData("Scenes/platform_texts.asset.json", R"({"texts": {
      "keys": ["Short campaign", "campaign_a", "campaign_a_variant", "campaign_b",
               "campaign_b_variant"],
      "values": ["Campaigns/ShortMap", "Campaigns/ShortMap", "Campaigns/ShortMap",
                 "Campaigns/ShortMap", "Campaigns/ShortMap"]}})");
    SaveProfile::SetCurrent(SaveProfile{});
    const platform::engine::Ref<OnlineService> service = OnlineService::Instance();
    // StartCloudUpload returns early for a user who is not logged in, and the upload counts would
    // then stay at 0.
    service->User().Token = "signed-in";
    // Counts each upload and resolves at once, so a test can compare the counter right after the
    // call it checks.
    CloudUpload::SetUploader([this] {
      ++uploads;
      return Promise<CloudUploadResult>::Resolved(CloudUploadResult::Uploaded);
    });
  }
  void TearDown() override {
    // The uploader captured this test object, so it has to go before the object does.
    CloudUpload::SetUploader(nullptr);
    ShortCampaignFixture::TearDown();
  }

  // Reads the short campaign anew for each call, so an edit in one case cannot reach the next. The
  // family follows from the name alone, and the edit runs before the definition is handed out as
  // const.
  static std::shared_ptr<const simulation::CampaignDefinition> Named(
      const std::string& name,
      const std::function<void(simulation::CampaignDefinition&)>& edit = nullptr) {
    auto definition = std::make_shared<simulation::CampaignDefinition>(
        simulation::ReadCampaignDefinitionJson(SourceData("campaigns/short.json")));
    definition->Name = name;
    if (edit) edit(*definition);
    return definition;
  }

  // Returns the open screen of a new game. The edit changes the definition before the game starts,
  // while prepare is passed on to StartGame for the campaign itself.
  CampaignUI& OpenNamed(const std::string& name,
                        const std::function<void(simulation::CampaignDefinition&)>& edit = nullptr,
                        const std::function<void(simulation::Campaign&)>& prepare = nullptr) {
    // A screen that is open already goes first, with its campaign.
    if (ActiveScene() == SceneLoader::kCampaignScene) {
      // The tests call this once per table row, so from the second row on a campaign screen is
      // still open. It is left for the menu, and one more frame is run there before the next game
      // starts.
      SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
      StepUntilScene(SceneLoader::kMenuScene);
      StepFrames(1);
    }
    StartGame(prepare, Named(name, edit));
    return OpenScreen();
  }

  // The hint on show comes first, then the waiting ones in their order. Hints without a message
  // are skipped, so positions in the result count texts and not hints.
  static std::vector<std::string> QueuedTexts(const CampaignUI& screen) {
    std::vector<std::string> texts;
    if (screen.hintQueue->Current && screen.hintQueue->Current->Message) {
      texts.push_back(*screen.hintQueue->Current->Message);
    }
    for (const auto& item : screen.hintQueue->Items) {
      if (item->Message) texts.push_back(*item->Message);
    }
    return texts;
  }

  // Opening a screen can upload too, so the tests compare the counter before and after a step
  // instead of its total.
  int uploads = 0;
};

// Each row queues one event on a newly opened screen and checks everything it may touch: the
// hints, the four won flags, the uploads, the two result events and the hook's log line.
TEST_F(CampaignControllerRecordsTest,
       EachEventKindShowsItsFamilysTextSetsItsFlagAndTellsTheScreen) {
  enum class Flag { None, A, B, C, D };
  enum class Told { None, Won, Lost };
  struct Case {
    const char* name;
    EventKind kind;
    bool player;
    bool levelInProgress;
    // Expected: the message (none when null), the won flag, the screen's result event, the
    // platform hook's line.
    const char* text;
    // At most one flag is expected per event; the checks below also require the other three to
    // stay false.
    Flag flag;
    Told told;
    bool hook;
  };
  const Case cases[] = {
      {"Short campaign", EventKind::PlayerWon, true, false, Controller::kPlayerWonKey, Flag::A,
       Told::Won, false},
      {"Short campaign", EventKind::PlayerWon, true, true, nullptr, Flag::A, Told::Won, true},
      {"campaign_b_variant", EventKind::PlayerWon, true, false, Controller::kPlayerWonKey, Flag::B,
       Told::Won, false},
      // Family A has its own texts and ignores the level in progress.
      {"campaign_a", EventKind::PlayerWon, true, true, Controller::kPlayerWonAKey, Flag::C,
       Told::Won, false},
      {"campaign_a_variant", EventKind::PlayerWon, true, false, Controller::kPlayerWonVariantAKey,
       Flag::D, Told::Won, false},
      {"Short campaign", EventKind::ParticipantWon, false, false, Controller::kOtherWonKey,
       Flag::None, Told::Lost, false},
      {"campaign_a", EventKind::ParticipantWon, false, false, Controller::kOtherWonAKey, Flag::None,
       Told::Lost, false},
      {"campaign_b", EventKind::PlayerEliminated, true, false, Controller::kEliminatedKey,
       Flag::None, Told::Lost, false},
      {"Short campaign", EventKind::ParticipantEliminated, false, false, Controller::kOtherOutKey,
       Flag::None, Told::None, false},
      {"campaign_a", EventKind::MajorityReached, true, false, Controller::kMajorityPlayerKey,
       Flag::C, Told::None, false},
      // A rival's majority is no win of the player's.
      {"campaign_a", EventKind::MajorityReached, false, false, Controller::kMajorityOtherKey,
       Flag::None, Told::None, false},
      {"Short campaign", EventKind::DebtLimitReached, true, false, Controller::kDebtLimitKey,
       Flag::None, Told::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(static_cast<int>(c.kind)) +
                 (c.player ? " player" : " other") + (c.levelInProgress ? " in a level" : ""));
    CampaignUI& screen = OpenNamed(c.name);
    // Replaced after the screen has opened, so whatever opening wrote to the profile is gone and
    // each row starts with all won flags false.
    SaveProfile::SetCurrent(SaveProfile{});
    simulation::Campaign& campaign = Campaign();
    campaign.LevelInProgress = c.levelInProgress;
    // The last participant plays the rival; the event must point into the campaign, because the
    // controller recognizes the player by address.
    simulation::Participant* who =
        c.player ? &campaign.Player() : campaign.Participants.back().get();
    campaign.PendingEvents.push_back({who, c.kind, 3});
    int won = 0;
    int lost = 0;
    const base::Subscription on =
        screen.FlagOnEvent.Subscribe([&](const ScreenEventArgs&) { ++won; });
    const base::Subscription off =
        screen.FlagOffEvent.Subscribe([&](const ScreenEventArgs&) { ++lost; });
    // Opening the screen may have queued hints of its own. They are remembered here and cut off
    // below, so only what this one call added is judged.
    const std::vector<std::string> before = QueuedTexts(screen);
    const int uploadsBefore = uploads;
    // Cleared so that a hook line logged for an earlier row or during the opening cannot satisfy
    // the check for this one.
    logs().Clear();

    screen.Controller()->ProcessNextEvent();

    std::vector<std::string> added = QueuedTexts(screen);
    // Cutting off the front works because new hints are added behind those that are already
    // waiting.
    added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(before.size()));
    if (c.text == nullptr) {
      // The only such row is a win outside family A during a level: no hint, yet the flag, the
      // upload and the won event are still expected.
      EXPECT_TRUE(added.empty());
    } else {
      ASSERT_FALSE(added.empty());
      // The expected texts are the keys themselves. Only the first added text is compared here, as
      // an elimination adds a second one.
      EXPECT_EQ(added.front(), c.text);
    }
    if (c.kind == EventKind::ParticipantEliminated) {
      // The parcel that the participant leaves follows.
      ASSERT_EQ(added.size(), 2u);
      EXPECT_EQ(added[1], Controller::kParcelKey);
    }
    const SaveProfile& profile = SaveProfile::Current();
    EXPECT_EQ(profile.FlagA, c.flag == Flag::A);
    EXPECT_EQ(profile.FlagB, c.flag == Flag::B);
    EXPECT_EQ(profile.FlagC, c.flag == Flag::C);
    EXPECT_EQ(profile.FlagD, c.flag == Flag::D);
    // A won flag goes to the cloud at once.
    EXPECT_EQ(uploads - uploadsBefore, c.flag == Flag::None ? 0 : 1);
    EXPECT_EQ(won, c.told == Told::Won ? 1 : 0);
    EXPECT_EQ(lost, c.told == Told::Lost ? 1 : 0);
    // Expected only where a win falls into a level in progress outside family A.
    EXPECT_EQ(logs().Contains(platform::engine::LogType::Log, PlatformHooks::kEventALine), c.hook);
    // The event is used up even when it showed nothing.
    EXPECT_TRUE(campaign.PendingEvents.empty());
  }
}

TEST_F(CampaignControllerRecordsTest, ATieAtHalfPrecedesTheEventAndAnUnknownKindThrows) {
  CampaignUI& screen = OpenNamed("Short campaign");
  simulation::Campaign& campaign = Campaign();
  ASSERT_EQ(campaign.Participants.size(), 3u);
  // Two of the three participants at 50 make exactly the count of 2 that the controller takes for
  // a tie.
  campaign.Participants[1]->Share = 50;
  campaign.Participants[2]->Share = 50;
  campaign.PendingEvents.push_back({campaign.Participants[2].get(), EventKind::ParticipantWon, 0});
  const std::size_t before = QueuedTexts(screen).size();
  screen.Controller()->ProcessNextEvent();
  const std::vector<std::string> texts = QueuedTexts(screen);
  // At least two new texts: the tie first and then the event's own message, which the next two
  // checks pin to that order.
  ASSERT_GE(texts.size(), before + 2);
  EXPECT_EQ(texts[before], Controller::kTieKey);
  EXPECT_EQ(texts[before + 1], Controller::kOtherWonKey);

  // The value 9 matches no case of the switch, so the default branch throws. The missing
  // participant does no harm on the way there, because name and share are only read behind a null
  // test.
  campaign.PendingEvents.push_back({nullptr, static_cast<EventKind>(9), 0});
  EXPECT_THROW(screen.Controller()->ProcessNextEvent(), std::invalid_argument);
}

// Each row leaves one shop item to buy and asks for it through the screen's event, so the
// subscription and its answer are tested along with BuyUpgrade.
TEST_F(CampaignControllerRecordsTest, OnlyABoughtUpgradeIsMarkedAndCompletesItsKind) {
  struct Case {
    const char* name;
    // The kind of the second shop item (the others are plain upgrades).
    const char* secondKind;
    bool affordable;
    // The full list for the row: an achievement of the table that is not named here has to stay
    // locked.
    std::vector<std::string_view> achievements;
  };
  const auto& kinds = Controller::kUpgradeKinds;
  const Case cases[] = {
      {"campaign_b", "upgrade", true, {kinds[0].achievement}},
      {"campaign_a", "upgrade", true, {kinds[3].achievement}},
      // The last scanner completes the scanners; a kind the campaign lacks is never complete.
      {"campaign_b", "scanner", true, {kinds[0].achievement, kinds[1].achievement}},
      {"Short campaign", "upgrade", true, {}},
      {"campaign_b", "upgrade", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.secondKind + (c.affordable ? "" : " too dear"));
    CampaignUI& screen = OpenNamed(c.name, [&](simulation::CampaignDefinition& definition) {
      // Changed in the definition before the game starts, so the campaign has that kind from its
      // first round.
      definition.ShopItems.at(1).Kind = c.secondKind;
    });
    SaveProfile::SetCurrent(SaveProfile{});
    simulation::Campaign& campaign = Campaign();
    simulation::Participant& player = campaign.Player();
    // With the last item bought the player owns the whole shop, so each kind the campaign has is
    // complete. In family B with a scanner as second item, rows 0 and 1 unlock while the licences
    // of row 2 stay locked, as there are none. The condition i + 1 < size also holds for an empty
    // list, where size - 1 would wrap round.
    const auto& items = campaign.Def().ShopItems;
    // Everything owned but the last item.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) player.OwnedItems.push_back(items[i].Id);
    const simulation::ShopItem& last = items.back();
    // The two sides of the limit: exactly the price is enough, and one less is refused.
    player.SetMoney(c.affordable ? last.Price : last.Price - 1);
    // Stays empty until the callback runs, so a request that is never answered differs from one
    // answered with false.
    std::optional<bool> done;
    screen.UpgradePurchaseRequested.Raise({[&done](bool d) { done = d; }, &last});
    EXPECT_EQ(done, c.affordable);
    const auto& marks = SaveProfile::Current().MarkedIds;
    // A refused purchase leaves no mark at all, and one that went through leaves exactly one.
    EXPECT_EQ(std::count(marks.begin(), marks.end(), last.GetTitleKey()), c.affordable ? 1 : 0);
    for (const Controller::UpgradeKind& kind : kinds) {
      const bool expected = std::find(c.achievements.begin(), c.achievements.end(),
                                      kind.achievement) != c.achievements.end();
      EXPECT_EQ(Achievements::IsUnlocked(kind.achievement), expected) << kind.achievement;
    }
  }
}

// Each row sets both stored stages and expects at most the one of its own family to move. The
// value -5 shows that the other letter is left alone even when it is lower than the current stage.
TEST_F(CampaignControllerRecordsTest, AHigherBestStageIsSavedInItsFamilysCrossedLetterAndUploaded) {
  struct Case {
    const char* name;
    int32_t storedA;  // ProgressA: family B's best stage
    int32_t storedB;  // ProgressB: family A's best stage
    int32_t expectedA;
    int32_t expectedB;
    int uploads;
  };
  // The short campaign's screen opens in round 1, the first stage: index 0.
  const Case cases[] = {
      {"campaign_a", 0, -1, 0, 0, 1},          {"campaign_a", 0, 0, 0, 0, 0},
      {"campaign_a_variant", -5, 3, -5, 3, 0}, {"campaign_b", -1, -1, 0, -1, 1},
      {"campaign_b", 0, -1, 0, -1, 0},         {"Short campaign", -1, -1, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " stored " + std::to_string(c.storedA) + "/" +
                 std::to_string(c.storedB));
    CampaignUI& screen = OpenNamed(c.name);
    // The expected values in the table hold only for stage 0, so the test stops here if the
    // campaign opens elsewhere.
    ASSERT_EQ(Campaign().GetCurrentStageIndex(), 0);
    SaveProfile profile;
    profile.ProgressA = c.storedA;
    profile.ProgressB = c.storedB;
    // Set after the screen has opened, because its first refresh records a stage itself and would
    // overwrite the row's starting values.
    SaveProfile::SetCurrent(profile);
    const int before = uploads;
    // Called directly, so the upload counted below belongs to this call. For example, campaign_a
    // with -1 stored rises to 0 and uploads once, while 0 stored is equal and does nothing.
    screen.Controller()->UpdateBestStage();
    EXPECT_EQ(SaveProfile::Current().ProgressA, c.expectedA);
    EXPECT_EQ(SaveProfile::Current().ProgressB, c.expectedB);
    EXPECT_EQ(uploads - before, c.uploads);
  }
}

TEST_F(CampaignControllerRecordsTest, TheReadyScreenRecordsTheStageAndAnswersTheRecordsRequest) {
  // A new profile holds no stage of family A (-1): the screen's first refresh stores stage 0.
  const int before = uploads;
  CampaignUI& screen = OpenNamed("campaign_a");
  EXPECT_EQ(SaveProfile::Current().ProgressB, 0);
  // A lower bound only, since opening the screen may upload for other reasons as well.
  EXPECT_GE(uploads - before, 1);

  // Tells a callback that never ran from one that received an empty list.
  std::optional<std::vector<ArtifactOffer>> offers;
  screen.ArtifactOffersRequested.Raise(
      {[&offers](std::vector<ArtifactOffer> list) { offers = std::move(list); }});
  ASSERT_TRUE(offers.has_value());
  const auto& deals = Campaign().ArtifactDeals;
  ASSERT_EQ(offers->size(), deals.size());
  // The offers are compared by position, which relies on ArtifactOffers keeping the order of the
  // deals and leaving none out.
  for (std::size_t i = 0; i < deals.size(); ++i) {
    EXPECT_EQ((*offers)[i].Key, deals[i].ArtifactKey);
    EXPECT_EQ((*offers)[i].Price, deals[i].Price);
  }
}

}  // namespace
}  // namespace frontend
