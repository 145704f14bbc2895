/*
 * Drives the main menu on a launch fixture, from its pulse and continue button to campaign starts,
 * tester shortcuts and sign-in gates. SetUp writes two campaigns and installs a campaign session;
 * most tests then build a small menu with MakeMenu and call its methods directly. Results are read
 * from shared state such as GameSession, SceneLoader, SaveProfile and OnlineService as well as
 * from the menu's objects. The last test builds the real menu scene instead and clicks through it
 * into a game.
 */
#include "frontend/ui/menus/main_menu.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "frontend/app/build_config.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/save_profile.h"
#include "frontend/ui/menus/account_gate.h"
#include "frontend/ui/menus/menu_scene.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/time.h"
#include "simulation/campaign/campaign.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using namespace platform::engine;

class MainMenuTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // Both campaigns from the sample definitions: the first with three stages, four
    // participants and forty round values (a late start at round 39 fits), the second short.
    nlohmann::json first = nlohmann::json::parse(SourceData("campaigns/full.json"));
    // The sample's own name is replaced by the one the menu knows, which the stage-zero test
    // expects the started campaign to carry.
    first["Name"] = MainMenu::kFirstCampaignName;
    first["RoundValueSettings"] = {{"Kind", "fixed"}, {"Counts", {20, 20}}, {"Values", {2, 3}}};
    WriteData("campaigns/first.json", first.dump());
    nlohmann::json second = nlohmann::json::parse(SourceData("campaigns/short.json"));
    second["Name"] = MainMenu::kSecondCampaignName;
    WriteData("campaigns/second.json", second.dump());
    // Comes after both files are written, so the definitions are on disk by then.
    InstallCampaignSession();
    CanvasFixture::MakeEventSystem();
  }

  // A menu with the objects the tests look at, started.
  Ref<MainMenu> MakeMenu() {
    auto root = GameObject::Create("Menu");
    // Inactive while the fields are filled, so the menu does not wake with null references;
    // activating it and stepping a frame starts it fully wired.
    root->SetActive(false);
    auto child = [&](const char* name) {
      auto go = GameObject::Create(name);
      go->transform()->SetParent(root->transform(), false);
      return go;
    };
    auto menu = root->AddComponent<MainMenu>();
    menu->ContinueButton = child("Continue");
    menu->LevelListScreen = child("Levels");
    menu->LevelListScreen->SetActive(false);
    menu->ResumePrompt = child("Resume");
    menu->ResumePrompt->SetActive(false);
    menu->NoticePanel = child("Notice");
    menu->NoticePanel->SetActive(false);
    auto button = child("NoticeButton");
    button->AddComponent<Image>();
    menu->NoticeButton = button->AddComponent<Button>();
    auto pulse = child("Pulse");
    menu->PulsingGraphic = pulse->AddComponent<Image>();
    root->SetActive(true);
    StepFrames(1);
    return menu;
  }

  void DeveloperBuild(bool on) {
    // The loaded asset stays loaded until unloaded: unload it to read the new text.
    Resources::UnloadAsset(Resources::Load<BuildConfigAsset>(BuildConfig::kAssetPath));
    // Build number and data version stay at 1, so the two kinds of build differ in this flag
    // alone. The load has to follow the write to pick it up.
    WriteData("Build/BuildConfig.asset.json",
              std::string(R"({"BuildNumber": 1, "DataVersion": 1, "DeveloperBuild": )") +
                  (on ? "true" : "false") + "}");
    BuildConfig::Load();
  }

  // Signs in by setting the user on the service directly, with no popup to answer.
  void SignInFlagged() {
    auto service = OnlineService::Instance();
    service->SetUser("tester", 7, "",
                     testing_support::OnlineServiceServer::MakeToken(4102444800, "tester"), false,
                     0);
  }

  static int32_t OpenPopups() {
    return static_cast<int32_t>(Object::FindObjectsOfType<GlobalPopup>().size());
  }
};

TEST_F(MainMenuTest, ThePulseStartsAtThreeTenthsAndNeverPassesSixTenths) {
  EXPECT_FLOAT_EQ(MainMenu::PulseAlpha(0.0f), 0.3f);
  float highest = 0.0f;
  // Ten thousand samples a millisecond apart cover just under ten seconds, enough for the curve to
  // come within 0.001 of its 0.6 peak.
  for (int32_t i = 0; i < 10000; ++i) highest = std::max(highest, MainMenu::PulseAlpha(i * 0.001f));
  EXPECT_LE(highest, 0.6f);
  EXPECT_GT(highest, 0.599f);
  auto menu = MakeMenu();
  StepFrames(3);
  // The alpha is compared at the current game time, so it has to depend on the clock and not on
  // the number of frames.
  EXPECT_FLOAT_EQ(menu->PulsingGraphic->color().a, MainMenu::PulseAlpha(Time::time()));
}

TEST_F(MainMenuTest, TheContinueButtonShowsForASaveOrItsBackupAlone) {
  struct Case {
    const char* name;
    bool save;
    bool backup;
    bool shown;
  };
  for (const Case& c : {Case{"neither", false, false, false},
                        Case{"backup alone", false, true, true}, Case{"save", true, false, true}}) {
    SCOPED_TRACE(c.name);
    const auto save = SaveManager::GetSavePath(MainMenu::kSecondCampaignName);
    std::filesystem::create_directories(save.parent_path());
    // All cases share one path, so the files of the case before are removed first; a missing file
    // is no error here.
    std::filesystem::remove(save);
    std::filesystem::remove(SaveManager::GetBackupPath(save));
    // One letter is no valid save: the button goes by the file being there. The temporary stream
    // closes at the end of its statement, before the menu looks.
    if (c.save) std::ofstream(save) << "x";
    if (c.backup) std::ofstream(SaveManager::GetBackupPath(save)) << "x";
    auto menu = MakeMenu();
    EXPECT_EQ(menu->ContinueButton->activeSelf(), c.shown);
    // The destroy gets a frame to take effect, so the next case's menu is alone.
    Object::Destroy(menu->gameObject());
    StepFrames(1);
  }
}

TEST_F(MainMenuTest, AStartAtStageZeroBeginsAtRoundOneWithTheFirstOption) {
  auto menu = MakeMenu();
  // Cleared first, so the check below shows that this start leaves it false, unlike the late
  // start, which sets it.
  SceneLoader::State().CampaignLevelEnded = false;
  menu->StartFirstAtStage(0);
  const auto campaign = GameSession::Campaign();
  ASSERT_TRUE(campaign);
  EXPECT_EQ(campaign->Name, MainMenu::kFirstCampaignName);
  EXPECT_EQ(campaign->Round, 1);
  EXPECT_TRUE(GameSession::OptionA());
  EXPECT_FALSE(SceneLoader::State().CampaignLevelEnded);
  // The start also requests the campaign scene, which takes frames to arrive.
  StepUntilScene(SceneLoader::kCampaignScene);
}

TEST_F(MainMenuTest, ALateStartWithEqualSharesGivesEveryoneTwentyFive) {
  auto menu = MakeMenu();
  menu->StartFirstLateEqual();
  const auto campaign = GameSession::Campaign();
  ASSERT_TRUE(campaign);
  EXPECT_EQ(campaign->Round, 40);
  for (const auto& participant : campaign->Participants) EXPECT_EQ(participant->Share, 25);
  // The fixture's round values are 2 and 3, so zeros here come from the late start.
  for (const int32_t value : campaign->RoundValues) EXPECT_EQ(value, 0);
  EXPECT_TRUE(SceneLoader::State().CampaignLevelEnded);
  // Every slot of the three stages counts as played.
  for (const auto& level : campaign->Levels) EXPECT_EQ(level.CompletedRound, std::optional(1));
}

TEST_F(MainMenuTest, AStartOutsideItsRangesLeavesTheRunningGameAlone) {
  auto menu = MakeMenu();
  menu->StartSecondAtStage(0);
  // Holding the running campaign itself lets the last checks notice a replacement, even by an
  // equal one.
  const auto running = GameSession::Campaign();
  ASSERT_TRUE(running);
  const int32_t round = running->Round;
  // The second campaign has two stages (so stage 3 and round 29 do not fit), and no variant.
  EXPECT_THROW(menu->StartSecondLate(), std::out_of_range);
  EXPECT_THROW(menu->StartSecondAtStage(3), std::out_of_range);
  // Neither exception type derives from the other, so a missing variant and a bad range cannot
  // pass for each other.
  EXPECT_THROW(menu->StartSecondVariantAtStage(0), std::invalid_argument);
  EXPECT_EQ(GameSession::Campaign(), running);
  EXPECT_EQ(running->Round, round);
}

TEST_F(MainMenuTest, PlayShowsTheResumePromptOnlyForASuspendedLevelWithItsReplay) {
  auto menu = MakeMenu();
  // A slot without a replay has nothing to resume, so Play goes to the level list.
  SaveManager::SaveSlotInfo(SlotInfo{});
  menu->Play();
  EXPECT_TRUE(menu->LevelListScreen->activeSelf());
  EXPECT_FALSE(menu->ResumePrompt->activeSelf());
  // Hidden by hand, or the last check could not tell whether the second Play opened it.
  menu->LevelListScreen->SetActive(false);
  SlotInfo suspended;
  suspended.Replay = std::make_shared<ReplayRecord>();
  // The replay carries the running build's number, so the prompt is tested with a matching
  // recording.
  suspended.Replay->BuildNumber = BuildConfig::BuildNumber();
  SaveManager::SaveSlotInfo(suspended);
  menu->Play();
  EXPECT_TRUE(menu->ResumePrompt->activeSelf());
  EXPECT_FALSE(menu->LevelListScreen->activeSelf());
}

TEST_F(MainMenuTest, TesterShortcutsAnswerOnlyAFlaggedUserOfADeveloperBuild) {
  auto menu = MakeMenu();
  auto service = OnlineService::Instance();
  SignInFlagged();
  ASSERT_TRUE(service->User().IsFlagged);
  // The plain build goes first: the popup the developer build opens is not closed here and would
  // be counted in a later pass.
  for (const bool developer : {false, true}) {
    SCOPED_TRACE(developer);
    DeveloperBuild(developer);
    const bool before = service->ServiceFlag;
    PressKeyWith(KeyCode::LeftControl, KeyCode::A);
    EXPECT_EQ(service->ServiceFlag, developer ? !before : before);
    PressKeyWith(KeyCode::LeftControl, KeyCode::O);
    EXPECT_EQ(OpenPopups(), developer ? 1 : 0);
  }
  // Control held over two presses of A: one switch each.
  const bool before = service->ServiceFlag;
  // The loop ended in a developer build, so both presses count: the first flips the flag and the
  // second flips it back.
  engine().input().KeyDown(KeyCode::LeftControl);
  PressKey(KeyCode::A);
  PressKey(KeyCode::A);
  engine().input().KeyUp(KeyCode::LeftControl);
  StepFrames(1);
  EXPECT_EQ(service->ServiceFlag, before);
}

TEST_F(MainMenuTest, TheDataToolsWorkOnlyInADeveloperBuild) {
  auto menu = MakeMenu();
  // Held as a reference, so the checks see the tools change the current profile itself.
  SaveProfile& profile = SaveProfile::Current();
  DeveloperBuild(false);
  menu->UnlockAll();
  EXPECT_FALSE(profile.FlagA);
  // One stray file stands for the saved data: it survives the call in a plain build and is gone
  // after it in a developer build.
  const auto marker = std::filesystem::path(Application::persistentDataPath()) / "keep.txt";
  std::filesystem::create_directories(marker.parent_path());
  std::ofstream(marker) << "x";
  menu->DeleteAllData();
  EXPECT_TRUE(std::filesystem::exists(marker));

  DeveloperBuild(true);
  menu->UnlockAll();
  EXPECT_TRUE(profile.FlagA && profile.FlagC);
  EXPECT_EQ(profile.ProgressB, 999);
  menu->ResetUnlocks();
  EXPECT_FALSE(profile.FlagA || profile.FlagC);
  EXPECT_EQ(profile.ProgressA + profile.ProgressB + profile.ProgressC, 0);
  menu->DeleteAllData();
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(MainMenuTest, TheOnlineNoticeIsShownOncePerProfile) {
  auto menu = MakeMenu();
  // With the stored version equal to the build's, a version difference plays no part in this test.
  BuildConfig::SetStoredDataVersion(BuildConfig::DataVersion());
  menu->OpenOnlineArea();
  EXPECT_TRUE(menu->NoticePanel->activeSelf());
  menu->HideNotice();
  menu->OpenOnlineArea();
  EXPECT_FALSE(menu->NoticePanel->activeSelf());
}

TEST_F(MainMenuTest, AGateResolvesAtOnceWithoutAPopupWhenSignedIn) {
  SignInFlagged();
  for (const auto& gate : {AccountGate::RequireLoginPopup, AccountGate::RequireLoginPrompt,
                           AccountGate::RequireSdkLogin}) {
    bool value = false;
    // Kept apart from value, since a promise that never settled would otherwise look like one that
    // gave false. No frame is stepped, so the callback has to run inside Then.
    bool settled = false;
    gate().Then([&](const bool& v) {
      value = v;
      settled = true;
    });
    EXPECT_TRUE(settled);
    EXPECT_TRUE(value);
  }
  EXPECT_EQ(OpenPopups(), 0);
  // Signed out, the popup gate shows its popup and resolves false when it closes.
  OnlineService::Instance()->ClearLogin();
  // Starts true, so the false below has to come from the callback.
  bool value = true;
  AccountGate::RequireLoginPopup().Then([&](const bool& v) { value = v; });
  ASSERT_EQ(OpenPopups(), 1);
  Object::FindObjectsOfType<GlobalPopup>().front()->FirstButton->onClick.Invoke();
  EXPECT_FALSE(value);
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// A suite on the same set-up whose menu comes from BuildMenuScene rather than MakeMenu.
class MenuSceneTest : public MainMenuTest {};

TEST_F(MenuSceneTest, PlayThenTheStandardLevelLaunchesAFreeGame) {
  // Registered before the load, which asks for the scene by name.
  platform::engine::SceneManager::RegisterScene(SceneLoader::kMenuScene, BuildMenuScene);
  SceneLoader::LoadScene(SceneLoader::kMenuScene);
  StepUntilScene(SceneLoader::kMenuScene);
  StepFrames(2);
  EXPECT_FALSE(GameObject::Find("Menu/Levels"));  // hidden until Play
  ClickPath("Menu/Content/Play");
  ASSERT_TRUE(GameObject::Find("Menu/Levels"));
  ClickPath("Menu/Levels/Standard");
  StepUntilScene(SceneLoader::kGameScene);
  // The standard level is played outside a campaign, even though SetUp installed a campaign
  // session.
  EXPECT_FALSE(SceneLoader::State().IsCampaignMode);
}

}  // namespace
}  // namespace frontend
