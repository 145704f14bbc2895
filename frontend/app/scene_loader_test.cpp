/*
 * Runs scene launches and the way back from a level, then checks the launch state they leave. A
 * test prepares the shared LaunchState or a campaign session, calls the loader, and where a scene
 * change is expected steps frames until that scene is active. State() returns a reference, so one
 * taken before a launch shows what the launch changed. Table tests run their rows one after
 * another on this same state, which is why each row first sets the fields it depends on. Refused
 * launches are judged by what stays put, such as a marker slot of 99 and an empty TargetScene.
 */
#include "frontend/app/scene_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/record_replay_launch.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/replay_record.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/object.h"
#include "simulation/model/binary_record_io.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using platform::engine::LogType;
using platform::engine::Object;
using simulation::LevelConfig;
using simulation::LevelSetup;
using simulation::RecordedCommand;

class SceneLoaderTest : public LaunchFixture {
 protected:
  // Parses the file anew on each call, so a test can change its copy without touching another's.
  static LevelConfig SmallConfig() {
    return LevelConfig::FromJson(SourceData("levels/small.json"));
  }
  // The scene text of the short campaign in this build's region.
  static std::string ShortMapPath() {
    // The suffix is chosen at run time, so the same expectation holds in either region.
    return std::string("Campaigns/ShortMap") +
           (PlatformHelpers::IsOverseas() ? SceneLoader::kOverseasSuffix : "");
  }
  // Popups from earlier cases stay in the count, so tests compare it with a count taken beforehand
  // and not with a fixed number.
  static int32_t PopupCount() {
    return static_cast<int32_t>(Object::FindObjectsOfType<GlobalPopup>().size());
  }
  // The smallest log that is not empty. RunAfterLevel follows a launch request only when commands
  // are present, and the replay launches need a log that encodes and validates.
  static std::vector<RecordedCommand> OneCommand() {
    RecordedCommand command;
    command.Tick = 1;
    command.Code = 900;  // debug money: one argument
    command.TargetId = -1;
    command.Args = {10};
    return {command};
  }
};

// ---- The way back from a level ----

struct AfterLevelCase {
  // Goes into SCOPED_TRACE, so a failed check names its row.
  const char* name;
  bool withStatistics;
  bool skipLevelEndScene;
  bool campaignMode;
  bool campaignGame;
  bool withCommands;
  // An empty optional means the level ends with no request waiting.
  std::optional<LaunchRequest> request;
  // The scene the player is sent to ("" none), the menu page, and what happened to the request
  // and the campaign-game flag.
  std::string scene;
  // Compared only in rows that end in the menu; the others hold 0 as filler.
  int32_t menuPage;
  // Compared only in rows that do not end in the menu.
  bool requestKept;
  bool campaignGameAfter;
  // Counted on the session that the row installs for itself, so starts do not add up: the row
  // after "mode 2 / 0" expects 0 again.
  int32_t campaignStarts;
};

TEST_F(SceneLoaderTest, RunAfterLevelAndFollowLaunchRequestLeadEachWayBack) {
  const LaunchRequest mode0 = LaunchRequest::CreateMode0();
  const LaunchRequest mode1 = LaunchRequest::CreateMode1(1, 2, 3);
  const LaunchRequest mode3 = LaunchRequest::CreateMode3(4);
  const auto mode2 = [](int32_t selector) {
    return LaunchRequest::CreateMode2(9, nullptr, selector);
  };
  // Starts as a complete mode 0 request and changes the number alone, so the row tests a mode that
  // has no way back of its own.
  LaunchRequest mode5 = LaunchRequest::CreateMode0();
  mode5.mode = 5;
  const std::string menu = SceneLoader::kMenuScene;
  const std::string end = SceneLoader::kLevelEndScene;
  // The rows show which rule wins. Statistics lead to the level-end scene even with a request and
  // commands present; with the end scene skipped, the request is followed after all, as in the
  // last mode 3 row. A campaign game without commands goes to page 2 although its mode 1 request
  // would give page 3. Campaign mode is false throughout, because that way back has its own test
  // below.
  const AfterLevelCase cases[] = {
      {"statistics: the level-end scene", true, false, false, false, true, mode1, end, 0, true,
       false, 0},
      {"statistics skipping the end scene: the menu", true, true, false, false, false, std::nullopt,
       menu, 0, false, false, 0},
      {"campaign game without commands: menu page 2", false, false, false, true, false, mode1, menu,
       2, true, false, 0},
      {"a request without commands is not followed", false, false, false, false, false, mode1, menu,
       0, true, false, 0},
      {"mode 0: page 0, request cleared", false, false, false, false, true, mode0, menu, 0, false,
       false, 0},
      {"mode 1: page 3", false, false, false, false, true, mode1, menu, 3, true, false, 0},
      {"mode 2 / 0: a campaign game again", false, false, false, false, true, mode2(0), "", 0, true,
       true, 1},
      {"mode 2 / 1: page 3", false, false, false, false, true, mode2(1), menu, 3, true, false, 0},
      {"mode 2 / 2: page 2", false, false, false, false, true, mode2(2), menu, 2, true, false, 0},
      {"mode 2 / other: nothing", false, false, false, false, true, mode2(7), "", 0, true, false,
       0},
      {"mode 3: page 2", false, false, false, false, true, mode3, menu, 2, true, false, 0},
      {"statistics skipping, mode 3: page 2", true, true, false, false, true, mode3, menu, 2, true,
       false, 0},
      {"another mode: logged, nothing", false, false, false, false, true, mode5, "", 0, true, false,
       0},
  };
  for (const AfterLevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto session = InstallCampaignSession();
    session->slot = 4;
    // Each row starts from a running level, so "no scene change" can be checked as still being in
    // the game scene.
    SceneLoader::LaunchGame();
    StepUntilScene(SceneLoader::kGameScene);
    LaunchState& state = SceneLoader::State();
    state.SkipLevelEndScene = c.skipLevelEndScene;
    state.IsCampaignMode = c.campaignMode;
    state.IsCampaignGame = c.campaignGame;
    // No row expects -1, so an expected page 0 proves that the page was written and not just left
    // alone.
    state.MenuPage = -1;
    if (c.withCommands) state.RecordedCommands = OneCommand();
    state.PendingRequest = c.request;
    // A null pointer stands for a level that ended without statistics.
    SceneLoader::RunAfterLevel(c.withStatistics ? std::make_shared<simulation::LevelStatistics>()
                                                : nullptr);
    if (c.scene.empty()) {
      // Nothing should load here, so there is no scene to wait for. A few frames give a load
      // started by mistake time to show.
      StepFrames(3);
      EXPECT_EQ(ActiveScene(), SceneLoader::kGameScene);
    } else {
      StepUntilScene(c.scene);
    }
    if (c.scene == menu) {
      EXPECT_EQ(state.MenuPage, c.menuPage);
    }
    if (c.withStatistics) {
      // The statistics are stored for both settings of the skip flag, and the flag is used up, so
      // it cannot affect the next level.
      EXPECT_TRUE(state.LevelStatistics);
      EXPECT_FALSE(state.SkipLevelEndScene);
    }
    if (c.scene != menu) {
      EXPECT_EQ(state.PendingRequest.has_value(), c.requestKept);
    }
    EXPECT_EQ(state.IsCampaignGame, c.campaignGameAfter);
    EXPECT_EQ(static_cast<int32_t>(session->startedSlots.size()), c.campaignStarts);
  }
  // The unknown mode is logged as an exception and does not escape RunAfterLevel, or the loop
  // would not have reached this line.
  EXPECT_TRUE(logs().Contains(LogType::Exception, "mode 5"));
}

TEST_F(SceneLoaderTest, ACampaignModeLevelReturnsToItsCampaignScene) {
  GameSession::StartNewGame(GameSession::FindDefinition("Short campaign"), 5, "");
  SceneLoader::LaunchCampaignMenuGame();
  StepUntilScene(SceneLoader::kGameScene);
  SceneLoader::RunAfterLevel(nullptr);
  // Target and arguments are set during the call itself, while the scene changes only in later
  // frames, so they are checked before stepping.
  EXPECT_EQ(SceneLoader::State().TargetScene, SceneLoader::kCampaignScene);
  EXPECT_EQ(*SceneLoader::State().SceneArgumentList, std::vector<std::string>{ShortMapPath()});
  StepUntilScene(SceneLoader::kCampaignScene);
}

// ---- The state and the scene changes ----

TEST_F(SceneLoaderTest, ResetLaunchStateKeepsTheLevelSetupAndClearsWhetherItApplies) {
  const LevelSetup setup(uint64_t{77}, 1500, 6000, 2400, 2, 0, "small", false, "");
  SceneLoader::LaunchWithSetup(setup, SmallConfig());
  LaunchState& state = SceneLoader::State();
  // These three get values that differ from an unused state, so the checks after the reset can
  // tell "kept" from "never set".
  state.ChallengeId = 12;
  state.LaunchInfo = LevelLaunchInfo::CreateMode2("x");
  state.PendingRequest = LaunchRequest::CreateMode3(1);
  EXPECT_TRUE(state.HasLevelSetup);
  EXPECT_TRUE(state.LevelConfig);
  SceneLoader::ResetLaunchState();
  // The reset lowers the flag but leaves the old setup in place. Code that reads LevelSetup must
  // therefore ask HasLevelSetup first, as a filled LevelSetup may belong to an earlier launch.
  EXPECT_FALSE(state.HasLevelSetup);
  ASSERT_TRUE(state.LevelSetup);
  EXPECT_EQ(*state.LevelSetup, setup);
  EXPECT_FALSE(state.LevelConfig);
  EXPECT_EQ(state.LevelId, -1);
  EXPECT_EQ(state.ChallengeId, 12);
  EXPECT_TRUE(state.LaunchInfo);
  EXPECT_TRUE(state.PendingRequest);
}

TEST_F(SceneLoaderTest, LoadSceneOfALoadedMenuStillResetsAndAlwaysListsItsArguments) {
  SceneLoader::LoadScene(SceneLoader::kMenuScene);
  // A load without arguments stores an empty list, not an absent one.
  EXPECT_EQ(SceneLoader::State().SceneArgumentList, std::vector<std::string>());
  StepUntilScene(SceneLoader::kMenuScene);
  SceneLoader::State().IsChallengeLaunch = true;
  // Emptied so that a second load of the active scene would be seen if it wrote the target again.
  // The reset still happens, as the cleared challenge flag shows.
  SceneLoader::State().TargetScene = "";
  SceneLoader::LoadScene(SceneLoader::kMenuScene);
  EXPECT_FALSE(SceneLoader::State().IsChallengeLaunch);
  EXPECT_EQ(SceneLoader::State().TargetScene, "");
  StepFrames(3);
  EXPECT_EQ(ActiveScene(), SceneLoader::kMenuScene);
}

// So does the played level's launch information: a level launched from the menu next is not
// told as the last challenge or campaign level.
TEST_F(SceneLoaderTest, AWatchedReplayEndsWhenTheMenuLoadsAndNoOtherScene) {
  LaunchState& state = SceneLoader::State();
  // The values are set again in each round, so the menu round does not depend on what the campaign
  // round kept.
  for (const char* scene : {SceneLoader::kCampaignScene, SceneLoader::kMenuScene}) {
    SCOPED_TRACE(scene);
    state.IsWatchingReplay = true;
    state.ReplayCaption = "Best of the week";
    state.LaunchInfo = LevelLaunchInfo::CreateCampaign("Ada", 3);
    SceneLoader::LoadScene(scene);
    // Compares the text, since comparing two character pointers would compare addresses. The one
    // flag gives every expectation: for the campaign scene it is false, so the replay, its caption
    // and the launch information must all remain.
    const bool menu = std::string(scene) == SceneLoader::kMenuScene;
    EXPECT_EQ(state.IsWatchingReplay, !menu);
    EXPECT_EQ(state.ReplayCaption.empty(), menu);
    EXPECT_EQ(state.LaunchInfo.has_value(), !menu);
    StepUntilScene(scene);
  }
}

TEST_F(SceneLoaderTest, LoadingFromTheLoadingSceneKeepsThePreviousScene) {
  LoadingScreen::Register([] { return Promise<>(); });  // never settles: the load stays up
  SceneLoader::LoadScene(SceneLoader::kGameScene);
  StepUntilScene(SceneLoader::kLoadingScene);
  EXPECT_EQ(SceneLoader::State().PreviousScene, SceneLoader::kTitleScene);
  // Drops the task that never settles, so the next load can get past the loading scene.
  LoadingScreen::LoadTasks().clear();
  SceneLoader::LoadScene(SceneLoader::kCampaignScene);
  // The second load starts while the loading scene is active. The title scene must stay recorded,
  // or going back would lead to the loading scene.
  EXPECT_EQ(SceneLoader::State().PreviousScene, SceneLoader::kTitleScene);
  StepUntilScene(SceneLoader::kCampaignScene);
}

// ---- Configuration overrides and replays ----

TEST_F(SceneLoaderTest, AnEmptyIdTextMatchesOnlyItemsWithAnEmptyId) {
  LevelConfig config = SmallConfig();
  const LevelConfig before = config;
  // SplitIds turns the empty text into one empty id, which no item of this shop carries, so
  // nothing is applied.
  SceneLoader::ApplyOverrideRecord(config, "");
  EXPECT_EQ(config, before);
  // The same call with a known id does change the price, which shows that the unchanged
  // configuration above came from the id and not from a call without effect.
  SceneLoader::ApplyOverrideRecord(config, "cheap-scanners");
  EXPECT_NE(config.ScannerPrice, before.ScannerPrice);
}

// Upgrade ids need the challenge definition. Without it no launch with ids touches the running
// launch state (here a campaign game's): those that answer false show the launch error, the
// others throw.
TEST_F(SceneLoaderTest, ALaunchWhoseUpgradeIdsCannotApplyLeavesTheLaunchStateAsItWas) {
  nlohmann::json renamed = nlohmann::json::parse(SourceData("campaigns/challenge.json"));
  renamed["Name"] = "Another campaign";
  WriteData("campaigns/challenge.json", renamed.dump());
  // Stops the test if the definition is still found, because every case below would then launch.
  ASSERT_EQ(SceneLoader::FindChallengeDefinition(), nullptr);
  UseTestLanguage({{SceneLoader::kLaunchErrorKey, "This level cannot be opened."},
                   {std::string(GlobalPopup::kAcknowledgeKey), "OK"}});
  const LevelSetup setup(uint64_t{77}, 1500, 6000, 2400, 2, 0, "small", false, "");
  const LevelConfig config = SmallConfig();
  const LevelLaunchInfo info = LevelLaunchInfo::CreateCampaign("Ada", 3);
  SavedChallengeRecord saved;
  // Log and configuration are both readable, so the upgrade ids are the one thing that can stop
  // this launch.
  saved.CommandLog = simulation::BinaryRecordIO::EncodeCommandLog(OneCommand());
  saved.ConfigJson = SourceData("levels/small.json");
  saved.UpgradeIds = "cheap-scanners";
  saved.Setup = setup;
  ReplayRecord replay;
  replay.Commands = OneCommand();
  // launch answers what the launch answered (true for those that answer nothing).
  struct Case {
    const char* name;
    std::function<bool()> launch;
    // True: the launch answers false and shows a popup. False: it throws and shows none through
    // this path.
    bool refuses;
  };
  const Case cases[] = {
      {"a seed challenge",
       [&] {
         SceneLoader::LaunchSeedChallenge(4, setup, config, OneCommand(), "cheap-scanners", info);
         return true;
       },
       false},
      {"a saved challenge", [&] { return SceneLoader::LaunchSavedChallenge(saved); }, true},
      {"a challenge",
       [&] {
         return SceneLoader::LaunchFromChallenge(setup, saved.ConfigJson, "cheap-scanners",
                                                 OneCommand(), info, 2);
       },
       true},
      {"overrides",
       [&] {
         SceneLoader::LaunchWithOverrides(setup, config, "cheap-scanners", 5);
         return true;
       },
       false},
      {"a replay record",
       [&] {
         SceneLoader::LaunchReplayRecord(replay, setup, config, "cheap-scanners", 5);
         return true;
       },
       false},
      {"a campaign step",
       [&] {
         SceneLoader::LaunchCampaignStep(setup, config, "cheap-scanners", 1);
         return true;
       },
       false},
      {"a campaign replay",
       [&] {
         SceneLoader::LaunchCampaignReplay(replay, setup, config, "cheap-scanners", 1);
         return true;
       },
       false},
  };
  int32_t popups = PopupCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchState& state = SceneLoader::State();
    // Plays the part of a campaign game in progress. A launch that reset or filled the state
    // before resolving the ids would change these fields.
    state.IsCampaignMode = true;
    state.IsCampaignGame = true;
    state.LaunchSlot = 99;
    // Starts as true so that a throw, which leaves it unassigned, does not also count as a
    // refusal. The two checks below then demand exactly one of the outcomes.
    bool answered = true;
    bool threw = false;
    try {
      answered = c.launch();
    } catch (const std::runtime_error&) {
      threw = true;
    }
    EXPECT_EQ(!answered, c.refuses);
    EXPECT_EQ(threw, !c.refuses);
    if (!answered) {
      // Expects one new popup and carries the raised count over to the next case.
      EXPECT_EQ(PopupCount(), ++popups);
    }
    EXPECT_TRUE(state.IsCampaignMode);
    EXPECT_TRUE(state.IsCampaignGame);
    EXPECT_FALSE(state.IsChallengeLaunch);
    EXPECT_EQ(state.LaunchSlot, 99);
    EXPECT_EQ(state.TargetScene, "");
  }
}

TEST_F(SceneLoaderTest, AReplayTakesItsUpgradeIdsFromItsTextBelowTheSeedLimitElseFromThePreset) {
  // The challenge configuration without upgrades, against which each launch below is compared.
  const LevelConfig plain = LevelConfig::FromJson(
      GameSession::FindDefinition(SceneLoader::kChallengeDefinitionName)->LevelConfigJson);
  // The preset is found by the level name "small" and brings another upgrade than the replay's own
  // text, so the changed field tells which source was used.
  SceneLoader::State().Presets = std::vector<ReplayPreset>{{"small", {"survey-team"}}};
  StoredReplay replay;
  replay.CommandLog = simulation::BinaryRecordIO::EncodeCommandLog(OneCommand());
  replay.UpgradeIds = "cheap-scanners";
  replay.LevelName = "small";
  replay.Caption = "watch";
  struct Case {
    uint64_t seed;
    bool scannersCheaper;
    bool moreWalkers;
  };
  // The two seeds lie on either side of the limit. 999,999,999 takes "cheap-scanners" from the
  // replay, so the scanner price changes and the walker count does not. 1,000,000,000 takes
  // "survey-team" from the preset, with the opposite result. Checking both fields also rules out
  // that both sources apply.
  for (const Case c : {Case{999'999'999, true, false}, Case{1'000'000'000, false, true}}) {
    SCOPED_TRACE(c.seed);
    replay.Seed = c.seed;
    ASSERT_TRUE(SceneLoader::LaunchReplay(replay));
    const LaunchState& state = SceneLoader::State();
    ASSERT_TRUE(state.LevelConfig);
    EXPECT_EQ(state.LevelConfig->ScannerPrice != plain.ScannerPrice, c.scannersCheaper);
    EXPECT_EQ(state.LevelConfig->InitialWalkerCount != plain.InitialWalkerCount, c.moreWalkers);
    EXPECT_TRUE(state.IsWatchingReplay);
    EXPECT_EQ(state.ReplayCaption, "watch");
    EXPECT_EQ(state.LevelSetup->Seed, c.seed);
    EXPECT_EQ(state.LevelSetup->StartMoney, SceneLoader::kReplayStartMoney);
    // Lets this launch finish before the next seed starts another.
    StepUntilScene(SceneLoader::kGameScene);
  }
}

TEST_F(SceneLoaderTest, AReplayRecordLaunchBuildsTheReplayerFromTheRecord) {
  ReplayRecord replay;
  replay.Commands = OneCommand();
  replay.EndTick = 5;
  replay.LaunchSlot = 300;
  const LevelSetup setup(uint64_t{77}, 1500, 6000, 2400, 2, 0, "small", false, "");
  SceneLoader::LaunchReplayRecord(replay, setup, SmallConfig(), "", 21);
  const LaunchState& state = SceneLoader::State();
  ASSERT_TRUE(state.Replayer);
  EXPECT_TRUE(state.IsReplay);
  EXPECT_TRUE(state.IsChallengeLaunch);
  EXPECT_EQ(state.ChallengeId, 21);
  EXPECT_EQ(state.LaunchSlot, 300);
  // The setup passed in serves the replayer, so the state does not also mark one for a fresh
  // level.
  EXPECT_FALSE(state.HasLevelSetup);
  // No frame has been stepped yet: the replayer and its simulation exist as soon as the launch
  // call returns.
  EXPECT_EQ(state.Replayer->EndTick(), 5);
  EXPECT_EQ(state.Replayer->Simulation()->LevelState().ContractPrice, 300);
}

// ---- Launch inputs from outside ----

TEST_F(SceneLoaderTest, ARecordedLevelWhoseInputsDoNotReadLaunchesNothingAndSaysSo) {
  UseTestLanguage({{SceneLoader::kLaunchErrorKey, "This level cannot be opened."},
                   {std::string(GlobalPopup::kAcknowledgeKey), "OK"}});
  GameSession::StartNewGame(GameSession::FindDefinition("Short campaign"), 5, "");
  const LevelSetup setup(uint64_t{77}, 1500, 6000, 2400, 2, 0, "small", false, "");
  const LevelLaunchInfo info = LevelLaunchInfo::CreateCampaign("Ada", 3);
  simulation::ShopItem unknownKind;
  unknownKind.Id = "bad";
  // Each item breaks one rule of CheckModifiers. This one names a real member but no known kind;
  // the next has a known kind and no such member.
  unknownKind.Modifiers = {{"PropertyPowerModifier", "ScannerPrice", 1, 0}};
  simulation::ShopItem unknownMember;
  unknownMember.Id = "bad-member";
  unknownMember.Modifiers = {{"PropertySetModifier", "NoSuchMember", 1, 0}};
  struct Case {
    const char* name;
    std::string config;
    std::vector<simulation::ShopItem> items;
  };
  // The inputs fail at different stages: the parser, the simulation's own limits on well-formed
  // JSON, the size cap passed by a single byte, and the modifier names. All must end in the same
  // answer and one popup.
  const Case cases[] = {
      {"a configuration that is not JSON", "{not json", {}},
      {"a configuration the simulation refuses", R"({"HalfWidth": -5})", {}},
      {"a configuration over the cap", std::string(LaunchInputs::kMaxConfigTextBytes + 1, ' '), {}},
      {"a modifier of an unknown kind", SourceData("levels/small.json"), {unknownKind}},
      {"a modifier of an unknown member", SourceData("levels/small.json"), {unknownMember}},
  };
  int32_t popups = PopupCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneLoader::State().LaunchSlot = 99;
    EXPECT_FALSE(
        SceneLoader::LaunchRecordedLevel(setup, c.config, {}, c.items, OneCommand(), info, 2));
    EXPECT_EQ(SceneLoader::State().LaunchSlot, 99);
    EXPECT_EQ(SceneLoader::State().TargetScene, "");
    EXPECT_EQ(PopupCount(), ++popups);
  }
  // The same call with readable inputs succeeds, so the refusals came from the input each case
  // changed. Slot 2 now replaces the marker 99.
  EXPECT_TRUE(SceneLoader::LaunchRecordedLevel(setup, SourceData("levels/small.json"), {}, {},
                                               OneCommand(), info, 2));
  EXPECT_TRUE(SceneLoader::State().IsCampaignMode);
  EXPECT_TRUE(SceneLoader::State().IsCampaignGame);
  EXPECT_EQ(SceneLoader::State().LaunchSlot, 2);
  StepUntilScene(SceneLoader::kGameScene);
}

TEST_F(SceneLoaderTest, ADownloadedRecordLaunchesWithTheOwnersNameAndRefusesABadLog) {
  UseTestLanguage({{SceneLoader::kLaunchErrorKey, "This level cannot be opened."},
                   {std::string(GlobalPopup::kAcknowledgeKey), "OK"}});
  const auto session = InstallCampaignSession();
  session->nameOfOwner = "Bram";
  GameSession::StartNewGame(GameSession::FindDefinition("Short campaign"), 5, "");
  DownloadedLevelRecord record;
  record.Entry.Seed = 41;
  record.Entry.FirstStoreAmount = 6000;
  // Only the log is unreadable. The second attempt replaces it and keeps the rest, so the log
  // alone decides between refusal and launch.
  record.CommandLog = "not base64!";
  record.ItemIds = {"cheap-scanners"};
  EXPECT_FALSE(RecordReplayLaunch::OnRecordLoaded(record, 3, 7, 11));
  EXPECT_EQ(SceneLoader::State().TargetScene, "");
  record.CommandLog = simulation::BinaryRecordIO::EncodeCommandLog(OneCommand());
  ASSERT_TRUE(RecordReplayLaunch::OnRecordLoaded(record, 3, 7, 11));
  const LaunchState& state = SceneLoader::State();
  ASSERT_TRUE(state.LaunchInfo);
  // The title is the owner's name from the session, as the record itself was given none. The
  // arguments 3 and 7 come back as the year value and the launch slot.
  EXPECT_EQ(state.LaunchInfo->title, "Bram");
  EXPECT_EQ(state.LaunchInfo->yearValue, 3);
  EXPECT_EQ(state.LaunchSlot, 7);
  EXPECT_EQ(state.LevelSetup->Seed, 41u);
  const LevelConfig plain =
      LevelConfig::FromJson(GameSession::FindDefinition("Short campaign")->LevelConfigJson);
  // The record's item ids must have been applied to the campaign's configuration, or the price
  // would equal the plain one.
  EXPECT_NE(state.LevelConfig->ScannerPrice, plain.ScannerPrice);
  EXPECT_EQ(state.RecordedCommands->size(), 1u);
}

TEST_F(SceneLoaderTest, ContinueCampaignNeedsACurrentSlotAndItsEntry) {
  // No session is installed yet, so there is no current slot to continue.
  EXPECT_THROW(SceneLoader::ContinueCampaign(), std::logic_error);
  const auto session = InstallCampaignSession();
  session->slot = 3;
  // A slot is set now, but the session lists no entry for it.
  EXPECT_THROW(SceneLoader::ContinueCampaign(), std::out_of_range);
  // Slot 3 is second in the list and belongs to the short campaign. Its map path in the arguments
  // shows that the entry is found by slot number and not by taking the first.
  session->entries = {{2, "Full campaign"}, {3, "Short campaign"}};
  SceneLoader::ContinueCampaign();
  EXPECT_TRUE(SceneLoader::State().IsCampaignGame);
  EXPECT_EQ(*SceneLoader::State().SceneArgumentList, std::vector<std::string>{ShortMapPath()});
}

}  // namespace
}  // namespace frontend
