/*
 * Drives the main menu as a player or another screen would and checks what it shows and what it
 * hands to the next scene. The fixtures build on each other: the base one installs sample
 * campaigns and makes either a bare menu or the game's own menu scene, one below it measures
 * placed boxes, and another adds a level catalogue and a loopback online service. A test calls a
 * menu method or clicks an object by its path, steps frames until a scene opens or the service has
 * no request left, and then reads the launch state, the running campaign or the objects
 * themselves. Launch state, session, online service and SDK are reached through static accessors,
 * so cases that run in a loop clear the fields they are about to check.
 */
#include "frontend/menus/main_menu.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frontend/app/build_config.h"
#include "frontend/app/game_session.h"
#include "frontend/app/http_client.h"
#include "frontend/app/level_preset.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/platform_hooks.h"
#include "frontend/app/play_time_limit.h"
#include "frontend/app/replay_rules_error.h"
#include "frontend/app/reply_reader.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_service.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_editor.h"
#include "frontend/core/save_profile.h"
#include "frontend/level/level_query.h"
#include "frontend/menus/account_gate.h"
#include "frontend/menus/account_lists_panel.h"
#include "frontend/menus/account_screen.h"
#include "frontend/menus/menu_scene.h"
#include "frontend/menus/online_campaign_setup.h"
#include "frontend/menus/online_campaign_setup_opener.h"
#include "frontend/menus/profile_editor_panel.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/widgets/test_language.h"
#include "frontend/util/screen_box.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/pointer_event_data.h"
#include "simulation/campaign/campaign.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/binary_record_io.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/frame_recorder.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/source_tree/source_tree.h"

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
    // The sample files get the names the menu starts its campaigns by, so its first and second
    // entries find these definitions.
    first["Name"] = MainMenu::kFirstCampaignName;
    // 20 + 20 makes the forty round values, numbered 0 to 39, so index 39 is the last one that
    // exists.
    first["RoundValueSettings"] = {{"Kind", "fixed"}, {"Counts", {20, 20}}, {"Values", {2, 3}}};
    WriteData("campaigns/first.json", first.dump());
    nlohmann::json second = nlohmann::json::parse(SourceData("campaigns/short.json"));
    second["Name"] = MainMenu::kSecondCampaignName;
    WriteData("campaigns/second.json", second.dump());
    // The session is installed after both files are written, so the definitions are in place
    // whenever it reads them.
    InstallCampaignSession();
    CanvasFixture::MakeEventSystem();
  }

  // A menu with the objects the tests look at, further wired by `wire`, started.
  Ref<MainMenu> MakeMenu(const std::function<void(MainMenu&)>& wire = {}) {
    auto root = GameObject::Create("Menu");
    // The root stays inactive while the component is added and wired. Otherwise the menu would
    // come alive with its references still null. Activation and the one frame below then start it
    // with everything in place.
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
    // Runs after the standard objects exist and before activation, so a test can hang further
    // objects under them and the menu's start already sees those.
    if (wire) wire(*menu);
    root->SetActive(true);
    StepFrames(1);
    return menu;
  }

  void DeveloperBuild(bool on) {
    // The loaded asset stays loaded until unloaded: unload it to read the new text.
    Resources::UnloadAsset(Resources::Load<BuildConfigAsset>(BuildConfig::kAssetPath));
    // Build number and data version are 1 in both variants, so the developer flag is the only
    // difference a test switches.
    WriteData("Build/BuildConfig.asset.json",
              std::string(R"({"BuildNumber": 1, "DataVersion": 1, "DeveloperBuild": )") +
                  (on ? "true" : "false") + "}");
    BuildConfig::Load();
  }

  void SignInFlagged() {
    // The login is set directly on the service, with a token made by the test server's helper, so
    // no request is needed. Tests that rely on the flag assert it after this call.
    auto service = OnlineService::Instance();
    service->SetUser("tester", 7, "",
                     ::testing_support::OnlineServiceServer::MakeToken(4102444800, "tester"), false,
                     0);
  }

  static int32_t OpenPopups() {
    return static_cast<int32_t>(Object::FindObjectsOfType<GlobalPopup>().size());
  }

  // The game's own menu scene, loaded as the game loads it and started.
  void OpenMenuScene() {
    // The builder is registered under the scene's name before the load looks for it. The frames
    // after the scene is active let its objects start before a test reads or clicks them.
    platform::engine::SceneManager::RegisterScene(SceneLoader::kMenuScene, BuildMenuScene);
    SceneLoader::LoadScene(SceneLoader::kMenuScene);
    StepUntilScene(SceneLoader::kMenuScene);
    StepFrames(2);
  }

  // The menu scene with its account section shown to user 5 (called `name` when given), past the
  // first visit, which would open on the guide.
  void OpenAccountSection(const std::string& name = {}) {
    OpenMenuScene();
    const Ref<OnlineService> service = OnlineService::Instance();
    // The id is written into the user record without a login. The set-up test later finds this
    // same 5 as its first participant.
    service->User().UserId = 5;
    if (!name.empty()) service->User().Name = name;
    // The flag has to be set before the account section is activated, because opening is the
    // moment the guide would show. A failed assertion here leaves only this helper, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    SaveProfile::Current().FlagG = true;
    const Ref<GameObject> menu = GameObject::Find("Menu");
    ASSERT_TRUE(menu);
    const Ref<Transform> account = menu->transform()->Find("Account");
    ASSERT_TRUE(account);
    account->gameObject()->SetActive(true);
    StepFrames(1);
  }
};

TEST_F(MainMenuTest, ThePulseStartsAtThreeTenthsAndNeverPassesSixTenths) {
  EXPECT_FLOAT_EQ(MainMenu::PulseAlpha(0.0f), 0.3f);
  float highest = 0.0f;
  // Ten thousand steps of 0.001 cover the times 0 to 9.999. The upper bound alone would also hold
  // for a pulse that hardly moves, so the peak must also come above 0.599.
  for (int32_t i = 0; i < 10000; ++i) highest = std::max(highest, MainMenu::PulseAlpha(i * 0.001f));
  EXPECT_LE(highest, 0.6f);
  EXPECT_GT(highest, 0.599f);
  auto menu = MakeMenu();
  StepFrames(3);
  // The menu took its colour from the time of the frame just stepped, and the time has not moved
  // since, so both sides use the same value.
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
    // The second campaign's save is used, so the button has to answer for that campaign as well as
    // for the first.
    const auto save = SaveManager::GetSavePath(MainMenu::kSecondCampaignName);
    std::filesystem::create_directories(save.parent_path());
    // Save and backup are both removed before each case, since a file left by the case before
    // would decide the result.
    std::filesystem::remove(save);
    std::filesystem::remove(SaveManager::GetBackupPath(save));
    // One character is no readable save, yet the button must show: the files' presence counts, not
    // their contents.
    if (c.save) std::ofstream(save) << "x";
    if (c.backup) std::ofstream(SaveManager::GetBackupPath(save)) << "x";
    auto menu = MakeMenu();
    EXPECT_EQ(menu->ContinueButton->activeSelf(), c.shown);
    // Destruction takes effect with the frame, so the old menu is gone before the next case builds
    // its own with a fresh start.
    Object::Destroy(menu->gameObject());
    StepFrames(1);
  }
}

TEST_F(MainMenuTest, AStartAtStageZeroBeginsAtRoundOneWithTheFirstOption) {
  auto menu = MakeMenu();
  // Set to false beforehand because the launch state is shared. The check below then shows that a
  // start at a stage leaves the flag down, while the late start in the next test raises it.
  SceneLoader::State().CampaignLevelEnded = false;
  menu->StartFirstAtStage(0);
  const auto campaign = GameSession::Campaign();
  ASSERT_TRUE(campaign);
  EXPECT_EQ(campaign->Name, MainMenu::kFirstCampaignName);
  EXPECT_EQ(campaign->Round, 1);
  EXPECT_TRUE(GameSession::OptionA());
  EXPECT_FALSE(SceneLoader::State().CampaignLevelEnded);
  StepUntilScene(SceneLoader::kCampaignScene);
}

TEST_F(MainMenuTest, ALateStartWithEqualSharesGivesEveryoneTwentyFive) {
  auto menu = MakeMenu();
  menu->StartFirstLateEqual();
  const auto campaign = GameSession::Campaign();
  ASSERT_TRUE(campaign);
  // The late start uses round index 39, the last of the forty values, and the campaign counts from
  // 1, so it reads 40. The four participants at 25 each make 100, and all round values are 0.
  EXPECT_EQ(campaign->Round, 40);
  for (const auto& participant : campaign->Participants) EXPECT_EQ(participant->Share, 25);
  for (const int32_t value : campaign->RoundValues) EXPECT_EQ(value, 0);
  EXPECT_TRUE(SceneLoader::State().CampaignLevelEnded);
  // Every slot of the three stages counts as played.
  for (const auto& level : campaign->Levels) EXPECT_EQ(level.CompletedRound, std::optional(1));
}

TEST_F(MainMenuTest, AStartOutsideItsRangesLeavesTheRunningGameAlone) {
  auto menu = MakeMenu();
  // A valid start comes first so that there is a running game to protect. The same pointer
  // afterwards shows that it was not replaced, and the same round that it was not altered in part
  // before the exception.
  menu->StartSecondAtStage(0);
  const auto running = GameSession::Campaign();
  ASSERT_TRUE(running);
  const int32_t round = running->Round;
  // The second campaign has two stages (so stage 3 and round 29 do not fit), and no variant.
  EXPECT_THROW(menu->StartSecondLate(), std::out_of_range);
  EXPECT_THROW(menu->StartSecondAtStage(3), std::out_of_range);
  // A variant the campaign does not have is a wrong argument, not a number out of range, hence the
  // other exception type.
  EXPECT_THROW(menu->StartSecondVariantAtStage(0), std::invalid_argument);
  EXPECT_EQ(GameSession::Campaign(), running);
  EXPECT_EQ(running->Round, round);
}

TEST_F(MainMenuTest,
       PlayShowsTheResumePromptOnlyForASuspendedLevelWithItsReplayAndDiscardLeavesIt) {
  auto menu = MakeMenu();
  // An empty slot record is stored on purpose: a slot that exists but has no replay must lead to
  // the list, just like no slot at all.
  SaveManager::SaveSlotInfo(SlotInfo{});
  menu->Play();
  EXPECT_TRUE(menu->LevelListScreen->activeSelf());
  EXPECT_FALSE(menu->ResumePrompt->activeSelf());
  // Hidden again, so that the second Play is judged on its own and not by the list the first one
  // opened.
  menu->LevelListScreen->SetActive(false);
  SlotInfo suspended;
  // The record has no level set-up, which a resume would refuse. Play asks only whether there is a
  // replay, so this is enough for the prompt.
  suspended.Replay = std::make_shared<ReplayRecord>();
  suspended.Replay->BuildNumber = BuildConfig::BuildNumber();
  SaveManager::SaveSlotInfo(suspended);
  menu->Play();
  EXPECT_TRUE(menu->ResumePrompt->activeSelf());
  EXPECT_FALSE(menu->LevelListScreen->activeSelf());
  // Discarded, the level is gone and the prompt with it: the list shows, not under the prompt.
  menu->DiscardSuspendedLevel();
  EXPECT_FALSE(menu->ResumePrompt->activeSelf());
  EXPECT_TRUE(menu->LevelListScreen->activeSelf());
  EXPECT_FALSE(SaveManager::LoadSlotInfo(0));
}

// The screens Play opens (the level list, or the prompt for a level left unfinished) cover the
// menu's content and its glow around Play: at rest each frame draws what the one before drew, so
// a window keeps it without drawing again. A hover still draws, and back on the menu the glow
// pulses again.
TEST_F(MainMenuTest, TheScreensPlayOpensStandStillOverTheGlowAndStillReact) {
  OpenMenuScene();
  const Ref<MainMenu> menu = GameObject::Find("Menu")->GetComponent<MainMenu>();
  ASSERT_TRUE(menu->PulsingGraphic->gameObject()->activeInHierarchy());
  for (const bool suspended : {false, true}) {
    SCOPED_TRACE(suspended ? "resume prompt" : "level list");
    SlotInfo slot;
    if (suspended) {
      slot.Replay = std::make_shared<ReplayRecord>();
      slot.Replay->BuildNumber = BuildConfig::BuildNumber();
    }
    // Stored before the click because Play reads the slot at that moment and picks the screen from
    // it.
    SaveManager::SaveSlotInfo(slot);
    const auto recorder = std::make_shared<FrameRecorder>();
    Rendering::SetRenderer(recorder);
    // The click is invoked without a pointer, so no hover highlight enters the frames that are
    // compared for stillness.
    menu->ContentObject->transform()->Find("Play")->GetComponent<Button>()->onClick.Invoke();
    const Ref<GameObject> screen = suspended ? menu->ResumePrompt : menu->LevelListScreen;
    ASSERT_TRUE(screen->activeSelf());
    // Thirty frames let the opening of the screen settle. Only then must ten frames in a row each
    // equal the one before.
    StepFrames(30);
    for (int frame = 0; frame < 10; ++frame) {
      const FrameView before = recorder->last;
      StepFrames(1);
      const std::vector<std::string> moved = FrameDifferences(before, recorder->last);
      EXPECT_TRUE(moved.empty()) << "frame " << frame << ": " << ::testing::PrintToString(moved);
    }

    const Ref<Button> back = screen->transform()->Find("Back")->GetComponent<Button>();
    // Stillness alone would also hold if nothing were drawn any more. This frame is kept to prove
    // that the hover below changes the picture.
    const FrameView still = recorder->last;
    PointerEventData pointer(EventSystem::current());
    back->OnPointerEnter(pointer);
    StepFrames(5);
    EXPECT_FALSE(FrameDifferences(still, recorder->last).empty()) << "the hover";
    back->onClick.Invoke();
    StepFrames(5);
    // Taken after the screen has closed, so a difference ten frames later comes from the menu
    // itself and not from the closing.
    const FrameView menuFrame = recorder->last;
    StepFrames(10);
    EXPECT_FALSE(FrameDifferences(menuFrame, recorder->last).empty()) << "the glow";
    // The renderer is global. It is taken out before the recorder goes, and the next pass installs
    // its own.
    Rendering::SetRenderer(nullptr);
  }
}

TEST_F(MainMenuTest, TesterShortcutsAnswerOnlyAFlaggedUserOfADeveloperBuild) {
  auto menu = MakeMenu();
  auto service = OnlineService::Instance();
  SignInFlagged();
  ASSERT_TRUE(service->User().IsFlagged);
  // The refused build is tried first, with the user flagged throughout, so the build alone makes
  // the difference. There Ctrl+A leaves the service flag as it was and Ctrl+O opens nothing; in
  // the developer build the same keys toggle and open one popup.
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
  // Two toggles return the flag to where it began. Were only the first press counted while Control
  // stays down, it would end inverted.
  engine().input().KeyDown(KeyCode::LeftControl);
  PressKey(KeyCode::A);
  PressKey(KeyCode::A);
  engine().input().KeyUp(KeyCode::LeftControl);
  StepFrames(1);
  EXPECT_EQ(service->ServiceFlag, before);
}

TEST_F(MainMenuTest, TheDataToolsWorkOnlyInADeveloperBuild) {
  auto menu = MakeMenu();
  // A reference to the current profile, so what the tools write shows here without loading it
  // again.
  SaveProfile& profile = SaveProfile::Current();
  DeveloperBuild(false);
  menu->UnlockAll();
  EXPECT_FALSE(profile.FlagA);
  // The marker lies directly in the data folder, the level whose entries the tool lists, so its
  // survival or loss tells whether the tool ran.
  const auto marker = std::filesystem::path(Application::persistentDataPath()) / "keep.txt";
  std::filesystem::create_directories(marker.parent_path());
  std::ofstream(marker) << "x";
  menu->DeleteAllData();
  EXPECT_TRUE(std::filesystem::exists(marker));

  // The same calls are repeated after the switch. Deletion comes last because it empties the
  // folder the other tools work over.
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
  // With the stored data version equal to the build's, a difference of versions plays no part in
  // what opens here.
  BuildConfig::SetStoredDataVersion(BuildConfig::DataVersion());
  menu->OpenOnlineArea();
  EXPECT_TRUE(menu->NoticePanel->activeSelf());
  // Hidden by hand before the second visit. Otherwise the notice from the first would still be
  // showing and the check could not tell the two apart.
  menu->HideNotice();
  menu->OpenOnlineArea();
  EXPECT_FALSE(menu->NoticePanel->activeSelf());
}

TEST_F(MainMenuTest, AGateResolvesAtOnceWithoutAPopupWhenSignedIn) {
  SignInFlagged();
  // No frame is stepped between the call and the checks, so for a signed-in user each gate must
  // return a promise that is already settled and calls back at once.
  for (const auto& gate : {AccountGate::RequireLoginPopup, AccountGate::RequireLoginPrompt,
                           AccountGate::RequireSdkLogin}) {
    bool value = false;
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
  // Starts as true, so the false at the end can only have come from the callback that runs when
  // the popup closes.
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

// The menu's start runs the play-time check itself: a limit reached meanwhile shows as the
// menu opens, even with the countdown's own frame check not running.
TEST_F(MainMenuTest, TheMenusStartRunsThePlayTimeCheck) {
  // sys_days is midnight in UTC, and eight hours earlier is midnight in UTC+8. Adding 12 hours
  // gives noon there and adding 23 gives eleven at night.
  const auto midnight =
      std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} - std::chrono::hours(8);
  auto now = midnight + std::chrono::hours(12);
  // The clock holds a reference to the local variable, so assigning to it moves the time. It must
  // be removed before the test ends, or the static clock would read a variable that is gone.
  PlayTimeLimit::SetClock([&now] { return now; });
  LoginResult login;
  login.userId = "u1";
  // A signed-in player who is neither adult nor guest is the one the daily limit is expected for;
  // the assertion below makes sure of it before the time moves.
  login.adult = "0";
  login.isGuest = "0";
  QuorvelSdkBase::Instance().SetLoginResult(login);
  const Ref<PlayTimeLimit> timer = GameObject::Create("play time")->AddComponent<PlayTimeLimit>();
  StepFrames(1);
  ASSERT_TRUE(timer->HasDailyLimit());
  // With the component disabled, the frame stepped at night raises no notice. The one that appears
  // after MakeMenu must therefore come from the menu's own start.
  timer->SetEnabled(false);
  now = midnight + std::chrono::hours(23);  // night in UTC+8
  StepFrames(1);
  ASSERT_FALSE(PlayTimeLimit::Notice());
  MakeMenu();
  EXPECT_TRUE(PlayTimeLimit::Notice());
  PlayTimeLimit::SetClock(nullptr);
}

class MenuSceneTest : public MainMenuTest {
 protected:
  static Rect WorldRectOf(const Ref<GameObject>& go) {
    std::array<Vector3, 4> corners;
    go->transform().As<RectTransform>()->GetWorldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right, so the differences are width and
    // height. World y grows upwards: a higher object has the larger yMin.
    return Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x,
                corners[2].y - corners[0].y);
  }

  // Applies each shipped language in turn (its code traced) and runs `check` under it.
  template <typename Check>
  void InEveryShippedLanguage(Check check) {
    for (const auto& file :
         std::filesystem::directory_iterator(::testing_support::SourcePath("data/localization"))) {
      const std::string name = file.path().filename().string();
      // Other files in the folder are passed over. For the rest the suffix of 11 characters is cut
      // off, so "xx.asset.json" gives the code "xx", which is also the resource name without its
      // ending.
      if (!name.ends_with(".asset.json")) continue;
      const std::string code = name.substr(0, name.size() - std::string(".asset.json").size());
      SCOPED_TRACE(code);
      // The file is copied into the test's data before it is loaded from there. The language is
      // applied to a scene that is already open, so the texts have to follow the change.
      CopyData("localization/" + name);
      Localization::SetLanguage(Resources::Load<LocalizationLanguage>("localization/" + code));
      check();
    }
  }
};

TEST_F(MenuSceneTest, PlayThenTheStandardLevelLaunchesAFreeGame) {
  OpenMenuScene();
  // Find returns active objects only. The tests here use it as a check of visibility, not just of
  // existence.
  EXPECT_FALSE(GameObject::Find("Menu/Levels"));  // hidden until Play
  ClickPath("Menu/Content/Play");
  ASSERT_TRUE(GameObject::Find("Menu/Levels"));
  ClickPath("Menu/Levels/Standard");
  StepUntilScene(SceneLoader::kGameScene);
  EXPECT_FALSE(SceneLoader::State().IsCampaignMode);
}

// The challenge's Play asks a player who is not signed in with the login prompt, which the menu
// scene provides: without it the gate would tell the player to sign in and offer no way to.
TEST_F(MenuSceneTest, TheGateOfTheChallengesPlayFindsItsLoginPrompt) {
  OpenMenuScene();
  bool settled = false;
  AccountGate::RequireLoginPrompt().Then([&](const bool&) { settled = true; });
  StepFrames(2);
  // One prompt, an unsettled promise and no popup together show that the gate is waiting for the
  // player in the scene's own prompt and did not fall back to a message.
  EXPECT_EQ(Object::FindObjectsOfType<LoginPrompt>().size(), 1u);
  EXPECT_FALSE(settled);
  EXPECT_EQ(OpenPopups(), 0);
}

// The resume prompt says what its buttons are about: a level left unfinished.
TEST_F(MenuSceneTest, TheResumePromptNamesTheLevelLeftUnfinished) {
  // The sentence exists only in the test's language, so finding it proves that the title is looked
  // up by its key. The language is set before the scene builds its texts.
  UseTestLanguage({{std::string(menu_scene::kResumeTitleKey), "A level is waiting"}});
  OpenMenuScene();
  const Ref<MainMenu> menu = Object::FindObjectOfType<MainMenu>();
  ASSERT_TRUE(menu);
  // Shown directly, without a suspended level, since the title does not depend on one.
  menu->ResumePrompt->SetActive(true);
  StepFrames(1);
  const auto title = GameObject::Find("Menu/Resume/Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->GetComponent<platform::engine::Text>()->text(), "A level is waiting");
}

// The main column has no empty row: without a campaign to continue, New game follows Play; with
// one, Continue stands between them.
class MenuColumnTest : public MainMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuColumnTest, LeavesNoGapForAHiddenContinue) {
  const bool saved = GetParam();
  const auto save = SaveManager::GetSavePath(MainMenu::kFirstCampaignName);
  std::filesystem::create_directories(save.parent_path());
  // The save has to exist before the scene opens, because the menu settles whether Continue shows
  // when it starts.
  if (saved) std::ofstream(save) << "x";
  OpenMenuScene();
  std::vector<std::string> column = {"Play", "NewGame", "Quit", "Settings", "Challenges"};
  // Continue belongs between Play and NewGame, at index 1. Without a save the list keeps five
  // entries, and a hidden button that still took up its row would show as a double gap there.
  if (saved) column.insert(column.begin() + 1, "Continue");
  EXPECT_EQ(GameObject::Find("Menu/Content/Continue") != nullptr, saved);
  std::vector<float> rows;
  for (const std::string& name : column) {
    const auto centre = PathCenter("Menu/Content/" + name);
    ASSERT_TRUE(centre) << name;
    rows.push_back(centre->y);
  }
  // The last two rows are a row apart whatever is shown above them.
  const float row = rows[rows.size() - 2] - rows.back();
  ASSERT_GT(row, 0.0f);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i - 1] - rows[i], row, 1.0f) << column[i] << " a row under " << column[i - 1];
  }
  std::filesystem::remove(save);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutACampaign, MenuColumnTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "saved" : "none";
                         });

// The main column and the column of account and tool entries beside it stand as one group in the
// middle of the window, whatever its shape: the main column alone was centred and the group hung
// right of the middle, the left of the screen empty.
TEST_F(MenuSceneTest, TheMenusTwoColumnsStandCentredAsOneGroupInEveryWindowShape) {
  // One wide 16:9 window and one 4:3 window; a layout centred by a fixed offset could fit one and
  // miss the other.
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height, 96.0f);
    OpenMenuScene();
    const Ref<GameObject> content = GameObject::Find("Menu/Content");
    ASSERT_TRUE(content);
    const ScreenBox window = WorldBox(*GameObject::Find("Menu")->transform().As<RectTransform>());
    std::optional<ScreenBox> group;
    std::vector<float> columns;
    // False leaves inactive buttons out, so a hidden Continue neither widens the group nor counts
    // towards a column.
    for (const Ref<Button>& button : content->GetComponentsInChildren<Button>(false)) {
      const ScreenBox box = WorldBox(*button->transform().As<RectTransform>());
      // The first button starts the group. Starting from an empty box at zero would pull the left
      // edge to the window's origin.
      if (!group) group = box;
      group->left = std::min(group->left, box.left);
      group->right = std::max(group->right, box.right);
      const float centre = (box.left + box.right) / 2.0f;
      // Centres less than one unit apart belong to the same column, so rounding does not split
      // one. Two different centres must remain at the end.
      if (std::ranges::none_of(columns, [&](float x) { return std::abs(x - centre) < 1.0f; })) {
        columns.push_back(centre);
      }
    }
    ASSERT_TRUE(group);
    EXPECT_EQ(columns.size(), 2u);
    // Equal margins mean centred: in a window from 0 to 1280, a group from 300 to 980 leaves 300
    // on both sides. The next check is needed because margins that are equally negative would also
    // pass this one.
    EXPECT_NEAR(group->left - window.left, window.right - group->right, 1.0f);
    EXPECT_GT(group->left, window.left);
  }
}

// The level list is titled as the menu's button that leads to it, as the other menu screens are,
// above its buttons.
TEST_F(MenuSceneTest, TheLevelListIsTitledAboveItsButtons) {
  UseTestLanguage({{"menu.play", "Play"}});
  OpenMenuScene();
  ClickPath("Menu/Content/Play");
  const Ref<GameObject> title = GameObject::Find("Menu/Levels/Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->GetComponent<Text>()->text(), "Play");
  const ScreenBox titleBox = WorldBox(*title->transform().As<RectTransform>());
  for (const Ref<Button>& button :
       GameObject::Find("Menu/Levels")->GetComponentsInChildren<Button>(false)) {
    SCOPED_TRACE(button->gameObject()->name());
    // A button lies under the title when its top is no higher than the title's lower edge, with y
    // growing upwards.
    EXPECT_LE(WorldBox(*button->transform().As<RectTransform>()).top, titleBox.bottom);
  }
}

TEST_F(MenuSceneTest, EachScreenCoversTheMenusButtonsAndItsBackButtonLeavesIt) {
  OpenMenuScene();
  // Measured while nothing covers the menu. The same point is then probed under each screen.
  const auto play = PathCenter("Menu/Content/Play");
  ASSERT_TRUE(play);
  const Ref<MainMenu> menu = Object::FindObjectOfType<MainMenu>();
  ASSERT_TRUE(menu);
  // The name serves as part of the path to the screen's Back button, the reference for switching
  // it on and reading its state.
  const std::pair<const char*, Ref<GameObject>> screens[] = {
      {"Levels", menu->LevelListScreen},           {"Resume", menu->ResumePrompt},
      {"Campaigns", menu->CampaignPanel},          {"NewGameSetup", menu->NewGameSetupPanel},
      {"Completed", menu->CompletedCampaignPanel}, {"Record", menu->RecordPanel->gameObject()}};
  for (const auto& [name, screen] : screens) {
    SCOPED_TRACE(name);
    screen->SetActive(true);
    StepFrames(1);
    // Whatever lies on top at Play's place belongs to the screen: Play takes no click through it.
    platform::engine::PointerEventData data(platform::engine::EventSystem::current());
    data.position = *play;
    std::vector<platform::engine::RaycastResult> hits;
    // The hits come topmost first, so the front one is what a click would reach. The object may be
    // any part of the screen, hence the test for a child and not for equality.
    platform::engine::EventSystem::current()->RaycastAll(data, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(hits.front().gameObject->transform()->IsChildOf(screen->transform()))
        << hits.front().gameObject->name();
    // Back also clears the way for the next screen: left open, this one could be the object on top
    // instead.
    ClickPath(std::string("Menu/") + name + "/Back");
    EXPECT_FALSE(screen->activeSelf());
  }
}

// Quit asks, and the player can say no: with the button or with Escape the menu stays; Yes quits.
// (The notice had one button, which quit, and Escape did nothing.)
TEST_F(MenuSceneTest, QuitAsksAndNoOrEscapeKeepsTheMenu) {
  UseTestLanguage({{"common.yes", "Yes"}, {"common.no", "No"}, {"common.ok", "OK"}});
  OpenMenuScene();
  const Ref<MainMenu> menu = Object::FindObjectOfType<MainMenu>();
  ASSERT_TRUE(menu);
  const auto quitRequested = [] {
    return platform::engine::Engine::current().application().quitRequested;
  };
  const auto label = [](const Ref<platform::engine::Button>& button) {
    return button->gameObject()->GetComponentInChildren<platform::engine::Text>(true)->text();
  };
  enum class Answer { No, Escape, Yes };
  // Yes comes last because it requests the quit, after which the checks that nothing was requested
  // could no longer hold. The two refusals run first and must each leave the menu ready to ask
  // again.
  for (const Answer answer : {Answer::No, Answer::Escape, Answer::Yes}) {
    SCOPED_TRACE(static_cast<int>(answer));
    ClickPath("Menu/Content/Quit");
    ASSERT_TRUE(menu->NoticePanel->activeSelf());
    ASSERT_TRUE(menu->NoticeCancelButton->gameObject()->activeInHierarchy());
    // The labels are compared through the menu's own keys and not with fixed words, so the buttons
    // are tied to the keys they should use.
    EXPECT_EQ(label(menu->NoticeButton), Localization::Get(MainMenu::kNoticeYesKey));
    EXPECT_EQ(label(menu->NoticeCancelButton), Localization::Get(MainMenu::kNoticeNoKey));
    switch (answer) {
      case Answer::No:
        ClickPath("Menu/Notice/No");
        break;
      case Answer::Escape:
        PressKey(platform::engine::KeyCode::Escape);
        break;
      case Answer::Yes:
        menu->NoticeButton->onClick.Invoke();
        EXPECT_TRUE(quitRequested());
        return;
    }
    // One frame passes before the notice is checked, so a quit that came late with the frame would
    // be noticed too.
    StepFrames(1);
    EXPECT_FALSE(menu->NoticePanel->activeSelf());
    EXPECT_FALSE(quitRequested());
  }
}

// A notice that only tells keeps its one OK, centred, even after a question.
TEST_F(MenuSceneTest, ANoticeThatTellsHasItsOneOk) {
  UseTestLanguage({{"common.yes", "Yes"}, {"common.no", "No"}, {"common.ok", "OK"}});
  OpenMenuScene();
  const Ref<MainMenu> menu = Object::FindObjectOfType<MainMenu>();
  ASSERT_TRUE(menu);
  // The question is asked and refused first, which leaves the notice in its form with two buttons.
  // Showing a plain notice has to undo the second button, the label and the place of the first.
  ClickPath("Menu/Content/Quit");
  ClickPath("Menu/Notice/No");
  bool done = false;
  menu->ShowNotice(MainMenu::kOnlineNoticeTitleKey, MainMenu::kOnlineNoticeBodyKey,
                   [&done] { done = true; });
  StepFrames(1);
  EXPECT_FALSE(menu->NoticeCancelButton->gameObject()->activeInHierarchy());
  EXPECT_EQ(menu->NoticeButton->gameObject()
                ->GetComponentInChildren<platform::engine::Text>(true)
                ->text(),
            Localization::Get(MainMenu::kNoticeOkKey));
  EXPECT_NEAR(
      menu->NoticeButton->transform().As<platform::engine::RectTransform>()->anchoredPosition().x,
      0.0f, 0.01f);
  // Escape stands for No, and a notice that only tells has no No: it must stay until its button is
  // pressed, which is also what runs the callback.
  PressKey(platform::engine::KeyCode::Escape);
  EXPECT_TRUE(menu->NoticePanel->activeSelf());
  ClickPath("Menu/Notice/Button");
  EXPECT_TRUE(done);
  EXPECT_FALSE(menu->NoticePanel->activeSelf());
}

// The SDK's own screens that the menu opens, each by its button: the account centre and the help
// page (the help page had no button, so no player reached it).
TEST_F(MenuSceneTest, EachSdkButtonOpensItsOwnScreenOfTheSdk) {
  class RecordingSdk final : public QuorvelSdkEditor {
   public:
    // The SDK object only borrows the list. The list belongs to the test and has to outlive each
    // use of the object.
    explicit RecordingSdk(std::vector<std::string>* opened) : opened_(opened) {}
    void AccountCenter() override { opened_->push_back("account centre"); }
    void ShowHelpPage() override { opened_->push_back("help page"); }

   private:
    std::vector<std::string>* opened_;
  };
  std::vector<std::string> opened;
  QuorvelSdkBase::SetVariantFactory([&opened] { return std::make_unique<RecordingSdk>(&opened); });
  OpenMenuScene();
  // Makes sure the instance in use came from the factory just set. Otherwise clicks would go to
  // another SDK object and the recorded list would stay empty for the wrong reason.
  ASSERT_TRUE(dynamic_cast<RecordingSdk*>(&QuorvelSdkBase::Instance()));
  const std::pair<const char*, const char*> buttons[] = {
      {"Menu/Content/SdkAccount", "account centre"}, {"Menu/Content/SdkHelp", "help page"}};
  for (const auto& [path, screen] : buttons) {
    SCOPED_TRACE(path);
    // Cleared for each button, so the comparison also fails when one click opens a second screen.
    opened.clear();
    ClickPath(path);
    EXPECT_EQ(opened, std::vector<std::string>{screen});
  }
  // The factory captured a local list by reference, so it is withdrawn before the list goes out of
  // scope.
  QuorvelSdkBase::SetVariantFactory(nullptr);
}

// The own page's profile editor offers every catalogue item in its pickers, on the item faces.
TEST_F(MenuSceneTest, TheOwnPagesEditorOffersEachCatalogueItemInThePickerOfItsKind) {
  CopyData("Online/ProfileItems.asset.json");
  CopyData("UI/Profile/item_normal.png");
  CopyData("UI/Profile/item_selected.png");
  // The catalogue is loaded after its file is copied and before the section opens, so the editor
  // finds the items when it builds its pickers.
  OnlineDataCache::LoadCatalog();
  ASSERT_NO_FATAL_FAILURE(OpenAccountSection());
  ClickPath("Menu/Account/Buttons/Profile");
  StepFrames(1);
  const auto& entries = OnlineDataCache::Data().catalog->entries;
  for (const char* row : {"Pictures", "Frames"}) {
    SCOPED_TRACE(row);
    const Ref<GameObject> picker =
        GameObject::Find(std::string("Menu/Account/Entries/Page/Editor/") + row);
    ASSERT_TRUE(picker);
    // The two rows differ by the kind of catalogue entry they take: 1 for Pictures and 2 for
    // Frames.
    const int32_t kind = std::string(row) == "Pictures" ? 1 : 2;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < picker->transform()->childCount(); ++i) {
      const Ref<ProfileItemButton> item =
          picker->transform()->GetChild(i)->gameObject()->GetComponent<ProfileItemButton>();
      ASSERT_TRUE(item);
      EXPECT_TRUE(item->normalSprite);
      EXPECT_NE(item->normalSprite, item->selectedSprite);
      ids.push_back(item->itemId);
    }
    std::vector<int32_t> expected;
    for (const ProfileItemEntry& entry : entries) {
      if (entry.kind == kind) expected.push_back(entry.id);
    }
    // Both lists are in order, so this catches a missing item, one too many, one in the wrong
    // picker and a changed sequence.
    EXPECT_EQ(ids, expected);
  }
}

// The account screen's section buttons stand side by side, apart, within the row, in every
// shipped language.
TEST_F(MenuSceneTest, TheAccountSectionButtonsStandApartInEveryLanguage) {
  ASSERT_NO_FATAL_FAILURE(OpenAccountSection());
  const Ref<GameObject> row = GameObject::Find("Menu/Account/Buttons");
  ASSERT_TRUE(row);
  // World units per reference px: the row is 1400 px wide, within the 4:3 window's 1440.
  const float unit = WorldRectOf(row).width / 1400.0f;
  constexpr float kPixel = 0.5f;  // the layout's rounding
  InEveryShippedLanguage([&] {
    StepFrames(1);
    const Rect area = WorldRectOf(row);
    std::vector<Rect> placed;
    // The names stand in order from left to right. Each button must begin where the earlier ones
    // end, so a changed order fails as well as an overlap.
    for (const char* button : {"Lists", "Friends", "NewCampaign", "Profile", "Logout"}) {
      SCOPED_TRACE(button);
      const Ref<Transform> found = row->transform()->Find(button);
      ASSERT_TRUE(found);
      const Rect rect = WorldRectOf(found->gameObject());
      EXPECT_GT(rect.width, 200.0f * unit);
      // The half pixel is added on the lenient side of each comparison, so a rounded edge passes
      // while a real overlap does not.
      EXPECT_GE(rect.xMin(), area.xMin() - kPixel);
      EXPECT_LE(rect.xMax(), area.xMax() + kPixel);
      for (const Rect& other : placed) {
        EXPECT_GE(rect.xMin(), other.xMax() - kPixel) << "overlaps its left neighbour";
      }
      placed.push_back(rect);
    }
  });
}

// The account lists' header (each category's name and count, the busy mark, New game and Leave)
// lies in its own strip above the rows, inside the section, its parts apart, in every shipped
// language; the counts are the lists' own, in the language's count format.
TEST_F(MenuSceneTest, TheAccountListsHeaderLiesClearOfTheRowsInEveryLanguage) {
  ASSERT_NO_FATAL_FAILURE(OpenAccountSection());
  const Ref<GameObject> section = GameObject::Find("Menu/Account/Entries/Main");
  ASSERT_TRUE(section);
  const Ref<AccountListsPanel> lists = section->GetComponent<AccountListsPanel>();
  ASSERT_TRUE(lists);
  AccountCampaign campaign;
  campaign.id = 1001;
  campaign.name = "Short campaign";
  campaign.round = 1;
  // The list's own clock is used when it has one, so the row is as old as the present moment;
  // without a clock the time is 0.
  campaign.time = lists->Now ? lists->Now() : 0;
  const Ref<GameObject> header = GameObject::Find("Menu/Account/Entries/Main/Header");
  ASSERT_TRUE(header);
  const std::vector<std::string> parts = {"CountACategory/Name",
                                          "CountACategory/CountA",
                                          "CountBCategory/Name",
                                          "CountBCategory/CountB",
                                          "CountCCategory/Name",
                                          "CountCCategory/CountC",
                                          "Busy",
                                          "NewCampaign",
                                          "Leave"};
  constexpr float kPixel = 0.5f;  // the layout's rounding
  InEveryShippedLanguage([&] {
    // Rows and counts are reset for each language, since the panel stays the same throughout and
    // the rows would otherwise add up.
    lists->ClearRows();
    lists->Counts = {};
    lists->AddCampaignRow(campaign, 3, "");
    // Only the first count comes from a row. The other two are set by hand to numbers of two and
    // three digits, which makes their labels wider, and they have to survive the recount.
    lists->Counts.b = 12;
    lists->Counts.c = 340;
    lists->ReorderAndCount();
    // The busy mark is switched on because a hidden part could overlap its neighbours without
    // anyone noticing.
    lists->BusyMark->SetActive(true);
    StepFrames(1);
    const auto count = [](int32_t n) {
      return Localization::GetWithParams(AccountListsPanel::kCountFormatKey,
                                         {"count", std::to_string(n)});
    };
    EXPECT_EQ(lists->CountAText->text(), count(1));
    EXPECT_EQ(lists->CountBText->text(), count(12));
    EXPECT_EQ(lists->CountCText->text(), count(340));
    ASSERT_EQ(lists->RowCount(), 1);
    const Rect row = WorldRectOf(lists->Rows.front().row->gameObject());
    const Rect area = WorldRectOf(section);
    std::vector<Rect> placed;
    for (const std::string& part : parts) {
      SCOPED_TRACE(part);
      const Ref<Transform> found = header->transform()->Find(part);
      ASSERT_TRUE(found);
      const Rect rect = WorldRectOf(found->gameObject());
      EXPECT_GT(rect.width, 0.0f);
      // Its whole text on its line, not squeezed by the strip.
      const Ref<Text> label = found->gameObject()->GetComponentInChildren<Text>(true);
      ASSERT_TRUE(label);
      // A label narrower than its preferred width would wrap or be cut, so the box must be at
      // least as wide as the text wants to be in this language.
      EXPECT_GE(WorldRectOf(label->gameObject()).width + kPixel, label->preferredWidth());
      EXPECT_GE(rect.xMin(), area.xMin() - kPixel);
      EXPECT_LE(rect.xMax(), area.xMax() + kPixel);
      EXPECT_LE(rect.yMax(), area.yMax() + kPixel);
      // With y upwards, the header part's lower edge has to be at or above the row's upper edge.
      EXPECT_GE(rect.yMin(), row.yMax() - kPixel) << "over the first row";
      // Compared with all parts placed before it, so after the last one every pair has been
      // tested. The order of the names does not matter here.
      for (const Rect& other : placed) EXPECT_FALSE(rect.Overlaps(other));
      placed.push_back(rect);
    }
  });
}

// The account screen's lists open the online campaign set-up through their New campaign button:
// the lists give way to the set-up, which seats the player first.
TEST_F(MenuSceneTest, TheAccountListsNewCampaignOpensTheSetUpWithThePlayerSeated) {
  for (const char* sprite :
       {"seat_empty", "seat_taken", "button_empty", "button_taken", "button_locked"}) {
    // The sprites are copied before the scene is built, so the seats can load them. The checks on
    // the seats below need them to be there.
    CopyData(std::string("UI/Setup/") + sprite + ".png");
  }
  ASSERT_NO_FATAL_FAILURE(OpenAccountSection("Digger"));
  const Ref<GameObject> lists = GameObject::Find("Menu/Account/Entries/Main");
  ASSERT_TRUE(lists);
  const Ref<OnlineCampaignSetupOpener> opener = lists->GetComponent<OnlineCampaignSetupOpener>();
  ASSERT_TRUE(opener);
  ASSERT_TRUE(opener->setup);
  EXPECT_FALSE(opener->setup->gameObject()->activeSelf());

  ClickPath("Menu/Account/Entries/Main/Header/NewCampaign");
  EXPECT_FALSE(lists->activeSelf());
  const Ref<OnlineCampaignSetup> setup = opener->setup;
  EXPECT_EQ(GameObject::Find("Menu/Account/Entries/Three"), setup->gameObject());
  // Opening the set-up seats the signed-in user, whose id the helper set to 5, and nobody else.
  // The code already counts as complete at this point.
  EXPECT_EQ(setup->participantIds, std::vector<int32_t>{5});
  EXPECT_TRUE(setup->seedMode);
  EXPECT_TRUE(setup->IsCodeComplete());

  // Its seats show sprites: the player's own locked, the others empty.
  StepFrames(1);
  for (std::size_t i = 0; i < setup->rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Ref<ParticipantSlot>& seat = setup->rows[i];
    ASSERT_TRUE(seat);
    EXPECT_FALSE(seat->usesProfileView);
    // The first row is the player's own seat and shows the filled sprite; the others are free and
    // show the empty one.
    EXPECT_EQ(seat->stateImage->sprite(), i == 0 ? seat->filledSprite : seat->emptySprite);
    EXPECT_TRUE(seat->emptySprite && seat->filledSprite && seat->lockedButtonSprite);
  }
  // An empty seat gives its place to the friend picker, whose Search brings the search box.
  setup->rows[1]->slotButton->onClick.Invoke();
  EXPECT_FALSE(setup->gameObject()->activeSelf());
  ASSERT_TRUE(GameObject::Find("Menu/Account/Entries/SetupPicker"));
  ClickPath("Menu/Account/Entries/SetupPicker/Search");
  EXPECT_FALSE(GameObject::Find("Menu/Account/Entries/SetupPicker"));
  EXPECT_TRUE(GameObject::Find("Menu/Account/Entries/Three/Search/Find"));
}

// The set-up's code field is named over it and takes a code's digits only; while OK (in the
// player's language) cannot be pressed, a line over it says what is missing.
TEST_F(MenuSceneTest, TheSetUpNamesItsCodeFieldAndWhatOkWaitsFor) {
  for (const char* sprite :
       {"seat_empty", "seat_taken", "button_empty", "button_taken", "button_locked"}) {
    CopyData(std::string("UI/Setup/") + sprite + ".png");
  }
  // Short made-up words stand for the real texts, and the count is left as a parameter, so the
  // test also sees the number being filled in.
  UseTestLanguage({{std::string(account_screen::kCodeLabelKey), "Code"},
                   {std::string(account_screen::kCreateKey), "Go"},
                   {std::string(OnlineCampaignSetup::kMissingFriendKey), "a friend"},
                   {std::string(OnlineCampaignSetup::kMissingCodeKey), "{count} digits"}});
  ASSERT_NO_FATAL_FAILURE(OpenAccountSection("Digger"));
  ClickPath("Menu/Account/Entries/Main/Header/NewCampaign");
  StepFrames(1);
  const std::string three = "Menu/Account/Entries/Three/";
  const Ref<GameObject> label = GameObject::Find(three + "Seed/CodeLabel");
  const Ref<GameObject> field = GameObject::Find(three + "Seed/Code");
  const Ref<GameObject> missing = GameObject::Find(three + "Missing");
  const Ref<GameObject> ok = GameObject::Find(three + "Create");
  ASSERT_TRUE(label && field && missing && ok);
  EXPECT_EQ(label->GetComponent<Text>()->text(), "Code");
  EXPECT_EQ(ok->GetComponentInChildren<Text>()->text(), "Go");  // in the player's language
  EXPECT_GE(WorldRectOf(label).yMin(), WorldRectOf(field).yMax());
  // The code is preset and complete, so the friend is all that is missing. Emptying the field
  // below adds a second line.
  EXPECT_EQ(missing->GetComponent<Text>()->text(), "a friend");
  EXPECT_GE(WorldRectOf(missing).yMin(), WorldRectOf(ok).yMax());
  // Together with the line above, this pins the hint between the code field and the button: over
  // OK and under the field.
  EXPECT_LE(WorldRectOf(missing).yMax(), WorldRectOf(field).yMin());

  const Ref<InputField> code = field->GetComponent<InputField>();
  code->SetText("");
  // What is missing stands one to a line, the friend first. The {count} of the text becomes 10 for
  // an empty code.
  EXPECT_EQ(missing->GetComponent<Text>()->text(), "a friend\n10 digits");
  // The field takes typed text only while it has the focus, and the frame after Select lets that
  // take hold before the typing.
  code->Select();
  StepFrames(1);
  // The letter, the dash and the space are dropped. That leaves 1234567890123, thirteen digits, of
  // which the first ten fit and the last three are refused.
  engine().input().TypeText("12a-3 4567890123");
  StepFrames(1);
  EXPECT_EQ(code->text(), "1234567890");  // its last digit already preset 0's
  EXPECT_EQ(missing->GetComponent<Text>()->text(), "a friend");
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;
using P = OnlineServiceProtocol;

// The menu with its level catalogue (the standard entry of the menu scene, and a preset entry)
// and the loopback service.
class MenuLevelsTest : public MainMenuTest {
 protected:
  void SetUp() override {
    // The base set-up runs first: it provides the data folder and the session that the files
    // written below belong to.
    MainMenuTest::SetUp();
    CopyData("levels/standard.json");
    CopyData("levels/small.json");
    nlohmann::json definition = nlohmann::json::parse(SourceData("campaigns/short.json"));
    // Turns the sample campaign's definition into one for a preset: it names the configuration
    // "small" and carries an override that sets the scanner price to 7. That price tells a
    // preset's level from the standard one in the tests.
    definition[LevelPreset::kLevelConfigNameKey] = "small";
    definition[LevelPreset::kOverridesKey] = nlohmann::json::parse(R"([
        {"Name": "cheap", "Modifiers": [{"TypeName": "PropertySetModifier",
                                         "PropertyName": "ScannerPrice", "Value": 7}]}])");
    WriteData("Presets/small_definition.json", definition.dump());
    // The asset lists the overrides it wants by name. An override in the definition that is not
    // listed here would not be among those chosen.
    WriteData("Presets/small.asset.json",
              R"({"definitionText": "Presets/small_definition", "overrideNames": ["cheap"]})");
    // The loopback server speaks plain HTTP, so this has to be allowed before the service's
    // address points at it.
    HttpClient::SetPlainHttpAllowed(true);
    OnlineService::Instance()->BaseUrl = server.BaseUrl();
    UseTestLanguage({{"menu.record.ada", "Ada"}, {"menu.record.bram", "Bram"}});
  }

  Ref<MainMenu> MakeCataloguedMenu() {
    return MakeMenu([](MainMenu& menu) {
      auto catalogue = GameObject::Create("Catalogue");
      catalogue->transform()->SetParent(menu.LevelListScreen->transform(), false);
      menu.LevelCatalogue = catalogue->AddComponent<LevelCatalogue>();
      // The numbers answer to a seed's last digit. Entry 2 has no preset and so plays the default
      // configuration; entry 7 brings its own.
      menu.LevelCatalogue->Entries = {
          {2, nullptr, ReplayPreset{"standard", {"survey-team"}}},
          {7, Resources::Load<LevelPreset>("Presets/small"), ReplayPreset{"small", {}}}};
      auto record = GameObject::Create("Record");
      record->transform()->SetParent(menu.transform(), false);
      // The panel starts hidden, so its appearance shows that a record was filled in.
      record->SetActive(false);
      menu.RecordPanel = record->AddComponent<RecordPanel>();
      menu.RecordPanel->Title = record->AddComponent<Text>();
    });
  }

  // A suspended level of slot 0 played with the seed.
  static void Suspend(std::optional<uint64_t> seed, int32_t endTick = 40,
                      int32_t rulesVersion = simulation::CommandRecorder::NoRulesVersion) {
    SlotInfo info;
    info.Replay = std::make_shared<ReplayRecord>();
    info.Replay->EndTick = endTick;
    info.Replay->RulesVersion = rulesVersion;
    info.Replay->BuildNumber = BuildConfig::BuildNumber();
    // Without a seed the record stays without a level set-up, the case a resume has to refuse.
    if (seed) {
      info.Replay->LevelSetup =
          simulation::LevelSetup(*seed, 3000, 16000, 5000, 5, 2, "standard", true, "");
    }
    SaveManager::SaveSlotInfo(info);
  }

  // Frames until the condition holds or the service's replies are all in (the server answers on
  // its own threads).
  void StepUntil(const std::function<bool()>& done) {
    StepUntilWithin([&] { return done(); });
  }
  void StepUntilAnswered() {
    // No request left means the replies have arrived. The two frames after it leave room for what
    // the handlers set in motion.
    StepUntil([] { return OnlineService::Instance()->RequestCount() == 0; });
    StepFrames(2);
  }

  static std::string CommandLog(int32_t count) {
    std::vector<simulation::RecordedCommand> commands;
    // The commands differ in their first field and in their argument, so each is distinct. A count
    // of 0 still encodes a well-formed log, which lets a test tell an empty log from a broken one.
    for (int32_t i = 0; i < count; ++i) commands.push_back({10 + i, 50, -1, {i}});
    return simulation::BinaryRecordIO::EncodeCommandLog(commands);
  }

  OnlineServiceServer server;
};

TEST_F(MenuLevelsTest, StartPublishesTheCataloguesPresets) {
  auto menu = MakeCataloguedMenu();
  // Read straight after MakeMenu, so the presets must have been published by the menu's start, in
  // the order of the entries.
  ASSERT_TRUE(SceneLoader::State().Presets.has_value());
  ASSERT_EQ(SceneLoader::State().Presets->size(), 2u);
  EXPECT_EQ(SceneLoader::State().Presets->at(0).Name, "standard");
  EXPECT_EQ(SceneLoader::State().Presets->at(0).UpgradeIds,
            std::vector<std::string>{"survey-team"});
}

TEST_F(MenuLevelsTest, TheSuspendedLevelResumesWithTheConfigurationOfItsCataloguesLevel) {
  struct Case {
    const char* name;
    uint64_t seed;
    // The configuration's scanner price: the standard level's, or the preset's override.
    int32_t scannerPrice;
  };
  for (const Case& c :
       {Case{"the level script's own level", 42424242, 180}, Case{"a preset's level", 1007, 7}}) {
    SCOPED_TRACE(c.name);
    auto menu = MakeCataloguedMenu();
    Suspend(c.seed);
    // The launch state outlives the pass before. Without clearing it, the checks below could be
    // met by the earlier resume.
    SceneLoader::State().IsReplay = false;
    SceneLoader::State().Replayer.reset();
    menu->StartResume();
    StepUntilScene(SceneLoader::kGameScene);
    const LaunchState& launch = SceneLoader::State();
    EXPECT_TRUE(launch.IsReplay);
    EXPECT_TRUE(launch.ShowSeed);
    ASSERT_TRUE(launch.Replayer);
    // The price is read from the simulation inside the replayer and not from the launch state, so
    // the configuration is proved to have reached the level that is played on.
    EXPECT_EQ(LevelQuery(launch.Replayer->Simulation().get()).Config().ScannerPrice,
              simulation::FixedQ16::FromInt(c.scannerPrice));
    ASSERT_TRUE(launch.LevelSetup.has_value());
    EXPECT_EQ(launch.LevelSetup->Seed, c.seed);
    EXPECT_EQ(launch.LaunchSlot, 0);
    // Back to the menu scene, so the next pass starts from there and its wait for the game scene
    // is not met at once.
    SceneLoader::LoadScene(SceneLoader::kMenuScene);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

// A suspended level resumes under the rules version it was played under: a record from before
// versions were kept under this build's own. One of rules this build does not have (a later
// build's) is not resumed, and the player is told why.
TEST_F(MenuLevelsTest, TheSuspendedLevelResumesUnderItsOwnRulesOrNotAtAll) {
  constexpr int32_t kNone = simulation::CommandRecorder::NoRulesVersion;
  constexpr int32_t kCurrent = simulation::LevelSimulation::CurrentRulesVersion;
  struct Case {
    const char* name;
    int32_t stored;
    int32_t running;
  };
  // What is stored and what runs differ only in the first case: the replayer still reports that no
  // version was kept, while its simulation runs the current rules.
  for (const Case& c : {Case{"a record from before versions were kept", kNone, kCurrent},
                        Case{"this build's rules", kCurrent, kCurrent},
                        Case{"an earlier build's rules", kCurrent - 1, kCurrent - 1}}) {
    SCOPED_TRACE(c.name);
    auto menu = MakeCataloguedMenu();
    Suspend(42424242, 40, c.stored);
    SceneLoader::State().IsReplay = false;
    SceneLoader::State().Replayer.reset();
    menu->StartResume();
    StepUntilScene(SceneLoader::kGameScene);
    const LaunchState& launch = SceneLoader::State();
    ASSERT_TRUE(launch.Replayer);
    EXPECT_EQ(launch.Replayer->RulesVersion(), c.stored);
    EXPECT_EQ(launch.Replayer->Simulation()->RulesVersion(), c.running);
    SceneLoader::LoadScene(SceneLoader::kMenuScene);
    StepUntilScene(SceneLoader::kMenuScene);
  }
  UseTestLanguage({{ReplayRulesError::kMessageKey, "Recorded by another version"}});
  // Both ends of the range are refused: a version above the current one and 0, which is not the
  // same as having no version.
  for (const int32_t version : {kCurrent + 1, 0}) {
    SCOPED_TRACE(version);
    auto menu = MakeCataloguedMenu();
    Suspend(42424242, 40, version);
    SceneLoader::State().IsReplay = false;
    SceneLoader::State().Replayer.reset();
    // The direct call shows the exception type and that no replayer is left in the launch state.
    // StartResume then goes through the loading screen, where the same failure has to become a
    // message.
    EXPECT_THROW(menu->ResumeSuspendedLevel(), ReplayRulesError);
    EXPECT_FALSE(SceneLoader::State().Replayer);
    menu->StartResume();
    // There is no event to wait for when a scene must not open, so a fixed number of frames gives
    // it time to do so.
    for (int i = 0; i < 120; ++i) StepFrames(1);
    EXPECT_NE(ActiveScene(), SceneLoader::kGameScene);
    const auto popups = Object::FindObjectsOfType<GlobalPopup>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front()->PlainBodyText->text(), "Recorded by another version");
    // Closing the message is what brings the player back to the menu. It also clears the popup
    // before the next version is tried, which expects exactly one.
    popups.front()->FirstButton->onClick.Invoke();
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(MenuLevelsTest, AResumeWithoutItsRecordOrItsLevelChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> store;
  };
  // Each case fails at another step: no slot at all, a replay without a set-up, and seed 1005,
  // whose last digit 5 matches neither entry 2 nor entry 7.
  const Case cases[] = {
      {"no slot information", [] { SaveManager::DeleteSlotInfo(0); }},
      {"a record without its set-up", [] { Suspend(std::nullopt); }},
      {"no catalogue level of the seed's last digit", [] { Suspend(1005); }},
  };
  // One menu serves all cases, as a refused resume must leave nothing behind that the next could
  // trip over.
  auto menu = MakeCataloguedMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.store();
    SceneLoader::State().IsReplay = false;
    SceneLoader::State().Replayer.reset();
    EXPECT_THROW(menu->ResumeSuspendedLevel(), std::runtime_error);
    EXPECT_FALSE(SceneLoader::State().IsReplay);
    EXPECT_FALSE(SceneLoader::State().Replayer);
  }
  // As a load task the failure keeps the player out of the level.
  Suspend(1005);
  menu->StartResume();
  for (int i = 0; i < 120; ++i) StepFrames(1);
  EXPECT_NE(ActiveScene(), SceneLoader::kGameScene);
}

TEST_F(MenuLevelsTest, TheTutorialReplayLaunchesTheServicesStoredReplay) {
  auto menu = MakeCataloguedMenu();
  // The seed, the caption and the three commands are values the default state would not have, so
  // finding them in the launch state shows that they came from this reply.
  nlohmann::json replay = {{"Caption", "How to dig"}, {"CommandLog", CommandLog(3)},
                           {"Seed", 1000000002},      {"LevelName", "standard"},
                           {"ValueA", 16000},         {"ValueB", 5}};
  server.SetReply("GET", std::string(P::kFixedPath), ScriptedReply::Status(200, replay.dump()));
  menu->WatchTutorialReplay();
  StepUntilAnswered();
  StepUntilScene(SceneLoader::kGameScene);
  const LaunchState& launch = SceneLoader::State();
  EXPECT_TRUE(launch.IsWatchingReplay);
  EXPECT_EQ(launch.ReplayCaption, "How to dig");
  ASSERT_TRUE(launch.RecordedCommands.has_value());
  EXPECT_EQ(launch.RecordedCommands->size(), 3u);
  ASSERT_TRUE(launch.LevelSetup.has_value());
  EXPECT_EQ(launch.LevelSetup->Seed, 1000000002u);
}

TEST_F(MenuLevelsTest, AStoredReplayFieldOfTheWrongTypeOrRangeLaunchesNothing) {
  struct Case {
    const char* name;
    nlohmann::json reply;
  };
  // Each reply is wrong in one place only. 4294967296 is one more than 32 bits can hold, and 256
  // is one more than a byte can.
  const Case cases[] = {
      {"a seed as text", {{"CommandLog", CommandLog(1)}, {"Seed", "12"}}},
      {"a negative seed", {{"CommandLog", CommandLog(1)}, {"Seed", -1}}},
      {"a value beyond 32 bits", {{"CommandLog", CommandLog(1)}, {"ValueA", 4294967296LL}}},
      {"a fractional value", {{"CommandLog", CommandLog(1)}, {"ValueA", 1e30}}},
      {"a flag beyond a byte", {{"CommandLog", CommandLog(1)}, {"BuriedItems", 256}}},
      {"not an object", nlohmann::json::array({1, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(ReadStoredReplay(c.reply), std::invalid_argument);
  }
  // Through the menu: the error ends in the promise's unhandled-error path, the scene stays.
  auto menu = MakeCataloguedMenu();
  // One case is enough through the menu, since the loop has shown that all of them throw. The
  // service did answer here, so the shipped replay must not step in.
  server.SetReply("GET", std::string(P::kFixedPath),
                  ScriptedReply::Status(200, cases[0].reply.dump()));
  menu->WatchTutorialReplay();
  StepUntilAnswered();
  EXPECT_FALSE(SceneLoader::State().IsWatchingReplay);
  EXPECT_NE(ActiveScene(), SceneLoader::kGameScene);
}

TEST_F(MenuLevelsTest, TheFeaturedReplayOfThisBuildLaunchesInCampaignModeWithItsOwnLevel) {
  auto menu = MakeCataloguedMenu();
  const nlohmann::json level = {{"Seed", 77},
                                {"FirstStoreAmount", 900},
                                {"ArtifactKey", "relic"},
                                {"HasBuriedItem", true},
                                {"StartMoney", 2500},
                                {"BackgroundName", "hills"}};
  nlohmann::json config = nlohmann::json::parse(SourceData("levels/small.json"));
  // Changed from what the file says, so the price found after the launch must come from the
  // configuration in the reply and not from the file of the same level.
  config["ScannerPrice"] = 9;
  const nlohmann::json reply = {{"Caption", "Best of the week"},
                                {"Level", level},
                                {"CommandLog", CommandLog(2)},
                                {"Config", config.dump()},
                                {"Slot", 120}};
  // The path holds the build number, so a menu that asked for another build's replay would miss
  // the scripted reply, and the request count below would be 0.
  const std::string path = P::FormatPath(P::kJPath, BuildConfig::BuildNumber());
  server.SetReply("GET", path, ScriptedReply::Status(200, reply.dump()));
  menu->WatchFeaturedReplay();
  StepUntilAnswered();
  StepUntilScene(SceneLoader::kGameScene);
  EXPECT_EQ(server.RequestsTo(path).size(), 1u);
  const LaunchState& launch = SceneLoader::State();
  EXPECT_TRUE(launch.IsWatchingReplay);
  EXPECT_EQ(launch.ReplayCaption, "Best of the week");
  // The featured replay is launched with campaign information, which sets both campaign flags; the
  // shipped one in the next test leaves campaign mode off.
  EXPECT_TRUE(launch.IsCampaignMode);
  EXPECT_TRUE(launch.IsCampaignGame);
  EXPECT_EQ(launch.LaunchSlot, 120);
  ASSERT_TRUE(launch.LevelSetup.has_value());
  EXPECT_EQ(launch.LevelSetup->Seed, 77u);
  EXPECT_EQ(launch.LevelSetup->StartMoney, 2500);
  EXPECT_EQ(launch.LevelSetup->BackgroundName, "hills");
  // The key stays empty in the launched set-up although the reply carries "relic" beside its
  // buried item.
  EXPECT_TRUE(launch.LevelSetup->ArtifactKey.empty());
  ASSERT_TRUE(launch.LevelConfig);
  EXPECT_EQ(launch.LevelConfig->ScannerPrice, simulation::FixedQ16::FromInt(9));
  ASSERT_TRUE(launch.RecordedCommands.has_value());
  EXPECT_EQ(launch.RecordedCommands->size(), 2u);
}

// Offline, or with a featured replay the game cannot use, the entry still plays: the replay
// that ships with the game.
TEST_F(MenuLevelsTest, AFeaturedReplayThatCannotBeUsedIsLoggedAndTheShippedOnePlays) {
  CopyData(std::string(MainMenu::kShippedFeaturedReplay) + ".json");
  // Read from the source tree independently of the menu, as the measure for the seed and the
  // number of commands found later.
  const simulation::RecordedLevel shipped = simulation::RecordedLevel::Read(
      SourceData(std::string(MainMenu::kShippedFeaturedReplay) + ".json"));
  const nlohmann::json level = {{"Seed", 77}, {"StartMoney", 2500}};
  const std::string config = SourceData("levels/small.json");
  struct Case {
    const char* name;
    ScriptedReply reply;
  };
  const auto body = [&](nlohmann::json fields) {
    nlohmann::json reply = {{"Level", level}, {"CommandLog", CommandLog(2)}, {"Config", config}};
    // Starts from a usable reply and replaces only the fields named, so each case fails for the
    // one reason in its name.
    reply.update(fields);
    return ScriptedReply::Status(200, reply.dump());
  };
  const Case cases[] = {
      {"no service", ScriptedReply::Dropped()},
      {"the service fails", ScriptedReply::Status(500, "{}")},
      {"no level", body({{"Level", nullptr}})},
      {"a configuration that does not read", body({{"Config", "{\"SecondsPerTick\": 1"}})},
      {"a command log that does not decode", body({{"CommandLog", "not base64"}})},
      {"no commands", body({{"CommandLog", CommandLog(0)}})},
      {"a slot as text", body({{"Slot", "120"}})},
  };
  const std::string path = P::FormatPath(P::kJPath, BuildConfig::BuildNumber());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wait below ends when the watching flag is set, so a flag left by the case before would
    // end it too early.
    SceneLoader::ResetLaunchState();
    server.SetReply("GET", path, c.reply);
    logs().Clear();
    MakeCataloguedMenu()->WatchFeaturedReplay();
    StepUntilAnswered();
    StepUntil([] { return SceneLoader::State().IsWatchingReplay; });
    // A failed request and an unusable reply are logged in different handlers. One exception in
    // each case shows that exactly one of them ran and that the shipped replay itself loaded
    // without another.
    EXPECT_EQ(logs().Count(LogType::Exception), 1u);
    const LaunchState& launch = SceneLoader::State();
    EXPECT_TRUE(launch.IsWatchingReplay);
    // Tells the fallback from the featured replay, which would have set campaign mode.
    EXPECT_FALSE(launch.IsCampaignMode);
    ASSERT_TRUE(launch.LevelSetup.has_value());
    EXPECT_EQ(launch.LevelSetup->Seed, shipped.Setup.Seed);
    ASSERT_TRUE(launch.RecordedCommands.has_value());
    EXPECT_EQ(launch.RecordedCommands->size(), shipped.Commands.size());
    StepUntilScene(SceneLoader::kGameScene);
  }
}

TEST_F(MenuLevelsTest, OfflineTheTutorialPlaysTheShippedReplayOrSaysWhyNot) {
  auto menu = MakeCataloguedMenu();
  // A dropped connection rejects the request, and this is the case that leads the tutorial to the
  // shipped recording. The recording has not been copied yet, so the first attempt must end in the
  // popup.
  server.SetReply("GET", std::string(P::kFixedPath), ScriptedReply::Dropped());
  // Without the shipped recording: a popup says so, nothing launches.
  menu->WatchTutorialReplay();
  StepUntil([] { return !Object::FindObjectsOfType<GlobalPopup>().empty(); });
  ASSERT_EQ(Object::FindObjectsOfType<GlobalPopup>().size(), 1u);
  EXPECT_FALSE(SceneLoader::State().IsWatchingReplay);
  EXPECT_NE(ActiveScene(), SceneLoader::kGameScene);

  // Now the file is there and the same menu is asked again, so the failed attempt must not have
  // spoiled the next one.
  CopyData(std::string(MainMenu::kShippedTutorialReplay) + ".json");
  menu->WatchTutorialReplay();
  StepUntilScene(SceneLoader::kGameScene);
  const LaunchState& launch = SceneLoader::State();
  EXPECT_TRUE(launch.IsWatchingReplay);
  ASSERT_TRUE(launch.RecordedCommands.has_value());
  EXPECT_FALSE(launch.RecordedCommands->empty());
}

TEST_F(MenuLevelsTest, AnOnlineRecordFillsThePanelWithItsTitleAndRows) {
  auto menu = MakeCataloguedMenu();
  const std::string path = std::string(P::kUserPath) + "5" + std::string(P::kUserSegmentD);
  // Scripts a reply, asks for record 5 and waits for the answer. The same menu is used throughout,
  // so each reply meets what the one before left in the panel.
  const auto show = [&](const std::string& body) {
    server.SetReply("GET", path, ScriptedReply::Status(200, body));
    menu->ShowOnlineRecord(5);
    StepUntilAnswered();
  };
  const auto rowTexts = [&] {
    StepFrames(1);  // destroyed rows go at the end of the frame
    return menu->RecordPanel->RowTexts();
  };
  show(R"({"Title": "Week 12", "Rows": [{"Name": "ada", "Number": 1200},
                                       {"Name": "bram", "Number": -30}]})");
  EXPECT_TRUE(menu->RecordPanel->gameObject()->activeSelf());
  EXPECT_EQ(menu->RecordPanel->Title->text(), "Week 12");
  const std::vector<std::string> two = rowTexts();
  ASSERT_EQ(two.size(), 2u);
  // The labels come from the test language by the rows' names, "ada" giving "Ada", and the number
  // follows as plain text, with its sign when negative.
  EXPECT_EQ(two, (std::vector<std::string>{"Ada: 1200", "Bram: -30"}));

  // Two rows of one name: the title changes, the rows stay, the error is reported.
  show(
      R"({"Title": "Week 13", "Rows": [{"Name": "ada", "Number": 1}, {"Name": "ada", "Number": 2}]})");
  EXPECT_EQ(menu->RecordPanel->Title->text(), "Week 13");
  EXPECT_EQ(rowTexts(), two);

  // No reply: nothing changes. No rows: the rows are cleared.
  show("null");
  EXPECT_EQ(menu->RecordPanel->Title->text(), "Week 13");
  EXPECT_EQ(rowTexts(), two);
  show(R"({"Title": "Week 14", "Rows": []})");
  EXPECT_EQ(menu->RecordPanel->Title->text(), "Week 14");
  EXPECT_TRUE(rowTexts().empty());
}

TEST_F(MenuLevelsTest, TheStatusCheckAsksForTheDataVersionOnceWhateverTheServiceAnswers) {
  struct Case {
    const char* name;
    int32_t serviceDataVersion;
    // The data-version message: the build's data version differs from the service's.
    bool refused;
  };
  for (const Case& c : {Case{"no data version", 0, true},
                        Case{"the build's data version", BuildConfig::DataVersion(), false}}) {
    SCOPED_TRACE(c.name);
    auto menu = MakeCataloguedMenu();
    server.SetVersion(0, c.serviceDataVersion);
    server.ClearRequests();
    // -1 matches neither service version used here, so the value read at the end must have been
    // written by the check itself.
    BuildConfig::SetStoredDataVersion(-1);
    menu->RefreshRemoteStatus(menu->ContinueButton);
    // A check that asks again never settles: the service is still busy when the wait ends.
    StepUntilAnswered();
    std::size_t versionRequests = 0;
    for (const auto& request : server.Requests()) {
      // rfind from position 0 asks whether the path begins with the server-info path, so a request
      // with more text behind it is counted too.
      if (request.path.rfind(P::kServerInfoPath, 0) == 0) ++versionRequests;
    }
    EXPECT_EQ(versionRequests, 1u);
    // The service's version is stored in both cases, even when it is 0 and the popup refuses it.
    EXPECT_EQ(BuildConfig::StoredDataVersion(), c.serviceDataVersion);
    EXPECT_EQ(OpenPopups(), c.refused ? 1 : 0);
    // Popups are not children of the menu destroyed below, so they are removed by hand. The next
    // case counts from zero.
    for (const auto& popup : Object::FindObjectsOfType<GlobalPopup>()) {
      Object::Destroy(popup->gameObject());
    }
    Object::Destroy(menu->gameObject());
    StepFrames(1);
  }
}

TEST_F(MenuLevelsTest, ThePlatformHooksLogTheirLinesAndAskTheSdk) {
  auto menu = MakeMenu();
  // Cleared after the menu has started, so the comparison sees the lines of the hooks alone and in
  // their order.
  logs().Clear();
  menu->RunPlatformHooks();
  std::vector<std::string> lines;
  for (const auto& line : logs().lines()) lines.push_back(line.message);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(PlatformHooks::kEventALine),
                                             std::string(PlatformHooks::kFlagQueryLine)}));
  PlatformHooks hooks;
  // For the argument 1 the flag is the SDK's own answer, asked for here a second way.
  EXPECT_EQ(hooks.QueryPublisherFlag(1), QuorvelSdkBase::Instance().IsCHN());
}

// The menu over the shipped campaign definitions, as the player meets it.
class ShippedCampaignsMenuTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // The campaign files are used as shipped and not altered as in the other fixture, so the
    // menu's campaign names must match the names inside them.
    CopyData("campaigns/campaign_a.json");
    CopyData("campaigns/campaign_b.json");
    UseTestLanguage({{std::string(menu_scene::kNewGameSetupTitleKey), "New game"}});
    InstallCampaignSession();
    CanvasFixture::MakeEventSystem();
    platform::engine::SceneManager::RegisterScene(SceneLoader::kMenuScene, BuildMenuScene);
  }
};

TEST_F(ShippedCampaignsMenuTest, TheCampaignButtonsStartTheirCampaigns) {
  struct Case {
    const char* button;
    std::string_view campaign;
    // The second campaign tells the player about itself once, first.
    bool notice;
    // The first button's campaign is family B, whose new game opens with the scripted first
    // level (option A); the second's is family A, without it.
    bool familyB;
  };
  const Case cases[] = {
      {"Menu/Campaigns/First", MainMenu::kFirstCampaignName, false, true},
      {"Menu/Campaigns/Second", MainMenu::kSecondCampaignName, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each pass ends in the campaign scene, so the menu is loaded anew before the next campaign is
    // chosen.
    SceneLoader::LoadScene(SceneLoader::kMenuScene);
    StepUntilScene(SceneLoader::kMenuScene);
    StepFrames(2);
    ClickPath("Menu/Content/NewGame");
    ClickPath(c.button);
    // The notice lies between the choice and the set-up screen and has to be confirmed before
    // Start can be clicked. The first campaign goes straight to the set-up.
    if (c.notice) ClickPath("Menu/Notice/Button");
    // The set-up screen says what its Start begins.
    const auto title = platform::engine::GameObject::Find("Menu/NewGameSetup/Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetComponent<platform::engine::Text>()->text(), "New game");
    ClickPath("Menu/NewGameSetup/Start");
    StepUntilScene(SceneLoader::kCampaignScene);
    const auto campaign = GameSession::Campaign();
    ASSERT_TRUE(campaign);
    EXPECT_EQ(campaign->Name, c.campaign);
    EXPECT_EQ(campaign->Round, 1);
    EXPECT_TRUE(SceneLoader::State().IsCampaignMode);
    EXPECT_EQ(GameSession::IsCampaignNamedB(), c.familyB);
    // Both questions are asked, so a campaign that counted as both families or as neither would
    // fail one of them.
    EXPECT_EQ(GameSession::IsCampaignNamedA(), !c.familyB);
    EXPECT_EQ(GameSession::OptionA(), c.familyB);
  }
  // Checked after the loop, so it covers both campaigns from the menu to the campaign scene.
  EXPECT_FALSE(logs().Contains(LogType::Exception, ""));
  // A continued save reports its campaign's code: both campaigns have one.
  logs().Clear();
  // The returned code is not compared. A campaign without one would show as an error line of the
  // platform service, so the log is cleared first and searched afterwards.
  for (const Case& c : cases) PlatformService::GetCampaignCode(c.campaign);
  EXPECT_FALSE(logs().Contains(LogType::Error, "PlatformService"));
}

}  // namespace
}  // namespace frontend
