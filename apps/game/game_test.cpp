#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/game/game_options.h"
#include "apps/game/game_run.h"
#include "apps/game/scratch_folder.h"
#include "base/logging.h"
#include "base/screen_record.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/http_client.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/developer_tools.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/clock.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/screen_probe.h"
#include "simulation/level/recorded_level.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/source_tree/source_tree.h"

namespace game {
namespace {

std::string ReadSource(const std::string& path) {
  std::ifstream in(testing_support::SourcePath(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game run in this process on a clock that moves only as the frames ask, so a level's
// minutes of real time take what its ticks cost.
class GameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("game_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "user");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // How the run's frames are timed: by a clock the test moves one frame at a time, by the
  // game's own choice from its options (as main leaves it), or by the real clock.
  enum class Pacing { TestClock, ByOption, RealClock };

  platform::engine::EngineConfig Config(Pacing pacing = Pacing::TestClock) const {
    platform::engine::EngineConfig config;
    if (pacing == Pacing::TestClock) {
      config.clock = std::make_shared<platform::engine::ManualClock>();
    } else if (pacing == Pacing::RealClock) {
      config.clock = std::make_shared<platform::engine::SteadyClock>();
    }
    config.dataRoot = testing_support::SourcePath("data");
    config.userRoot = root_ / "user";
    config.keyFolder = root_ / "keys";
    return config;
  }

  int Run(const std::vector<std::string>& args, Pacing pacing = Pacing::TestClock) {
    // The data root placed as the game's main places it, so a default level is found from any
    // working folder.
    GameOptions options = GameOptions::Parse(args);
    options.UseDataRoot(testing_support::SourcePath("data"));
    out_.str("");
    err_.str("");
    return RunGame(options, Config(pacing), out_, err_);
  }

  // A run on the test clock, in English, that records what the engine draws: `record` is its
  // last frame's.
  int RunRecording(const std::vector<std::string>& args, base::ScreenRecord& record) {
    return RunGame(GameOptions::Parse(args), Config(), out_, err_,
                   [&record](platform::engine::Engine& engine, std::string_view firstScene) {
                     engine.application().systemLanguage =
                         platform::engine::SystemLanguage::English;
                     platform::engine::ScreenProbe::Get().StartRecording();
                     engine.Boot(firstScene);
                     engine.RunRealTime();
                     record = platform::engine::ScreenProbe::Get().last();
                   });
  }
  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  std::string Source(const std::string& path) const {
    return testing_support::SourcePath(path).string();
  }

  std::filesystem::path root_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST(ScratchFolderTest, IsTheOwnersOnlyWhateverTheUmaskAndGoesWithEverythingInIt) {
  std::filesystem::path made;
  {
    const mode_t umask = ::umask(0);
    ScratchFolder scratch;
    ::umask(umask);
    made = scratch.path();
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ScratchFolder other;
    EXPECT_NE(other.path(), made) << "each run its own";
    std::filesystem::create_directories(made / "user" / "persistent");
    std::ofstream(made / "user" / "prefs.json") << "{}";
  }
  EXPECT_FALSE(std::filesystem::exists(made));
}

TEST(GameOptionsTest, ReadsEveryOptionAndRefusesWhatItCannotRun) {
  const GameOptions all = GameOptions::Parse(
      {"--headless", "--level", "l.json", "--setup=s.json", "--seed", "9", "--fast", "--frames",
       "12", "--seconds", "1.5", "--sdk", "native", "--verbose", "--unpaced"});
  EXPECT_EQ(GameOptions::Parse({"--automation", "/tmp/g.sock"}).automation, "/tmp/g.sock");
  EXPECT_TRUE(all.headless);
  EXPECT_TRUE(all.unpaced);
  EXPECT_FALSE(GameOptions::Parse({"--headless"}).unpaced);
  EXPECT_TRUE(all.verbose);
  EXPECT_FALSE(GameOptions::Parse({}).verbose);
  EXPECT_EQ(all.level, "l.json");
  EXPECT_EQ(all.setup, "s.json");
  EXPECT_EQ(all.seed, 9u);
  EXPECT_TRUE(all.fast);
  EXPECT_EQ(all.frames, 12);
  EXPECT_DOUBLE_EQ(*all.seconds, 1.5);
  EXPECT_EQ(all.sdk, GameOptions::kNativeSdk);
  EXPECT_EQ(GameOptions::Parse({}).sdk, GameOptions::kEditorSdk);
  // In a window the native SDK, as on the phone, unless the command line names the stand-in.
  for (const auto& [args, sdk] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{}, GameOptions::kNativeSdk},
           {{"--sdk", "editor"}, GameOptions::kEditorSdk},
           {{"--sdk", "native"}, GameOptions::kNativeSdk}}) {
    GameOptions window = GameOptions::Parse(args);
    window.UseWindowDefaults();
    EXPECT_EQ(window.sdk, sdk) << args.size();
  }
  EXPECT_TRUE(GameOptions::Parse({"--help"}).help);

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> refused = {
      {{"--seed", "x"}, "--seed: not a number: 'x'"},
      {{"--seed"}, "--seed: missing value"},
      {{"--frames", "0"}, "--frames: not a positive number of frames"},
      {{"--seconds", "-1"}, "--seconds: not a positive number of seconds: '-1'"},
      {{"--fast=1"}, "--fast takes no value"},
      {{"--window"}, "unknown option '--window'"},
      {{"--sdk", "android"}, "--sdk: not editor or native: 'android'"},
      {{"--replay", "r.json", "--level", "l.json"},
       "--replay plays the recording's own level: no --level or --setup"},
      {{"--campaign", "c.json", "--replay", "r.json"},
       "--campaign plays the campaign's own levels: no --level, --setup or --replay"},
      {{"--rounds", "2"}, "--rounds needs --campaign"},
      {{"--report"}, "--report needs --campaign"},
      {{"--auction"}, "--auction needs --campaign"},
      {{"--campaign", "c.json", "--rounds", "0"}, "--rounds: not a number of rounds"},
      {{"--automation", ""}, "--automation: no socket path"},
      {{"--automation", "g.sock", "--headless"},
       "--automation drives the game in its window: not with --headless"},
      {{"--unpaced"}, "--unpaced plays without a window: add --headless"},
      {{"--headless", "--unpaced=1"}, "--unpaced takes no value"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.message);
    try {
      GameOptions::Parse(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const GameUsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// Started from any folder, the game finds its data: the working folder's own data first, else
// the data folder beside or above the executable; the default level is read from it.
TEST_F(GameRunTest, TheDataFolderIsFoundFromTheWorkingFolderOrTheExecutable) {
  const auto makeData = [](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "levels");
    std::ofstream(folder / GameOptions::kDefaultLevelInData) << "{}";
  };
  const std::filesystem::path tree = root_ / "tree";
  const std::filesystem::path executable = tree / "build" / "release" / "apps" / "game" / "game";
  std::filesystem::create_directories(executable.parent_path());
  std::ofstream(executable) << "";
  makeData(tree / "data");
  const std::filesystem::path elsewhere = root_ / "elsewhere";
  std::filesystem::create_directories(elsewhere / "data");  // a data folder of something else
  const std::filesystem::path own = root_ / "own";
  makeData(own / "data");

  EXPECT_EQ(FindDataRoot(elsewhere, executable), tree / "data");
  EXPECT_EQ(FindDataRoot(own, executable), own / "data");
  EXPECT_EQ(FindDataRoot(elsewhere, root_ / "lone" / "game"), std::filesystem::path("data"));

  GameOptions options = GameOptions::Parse({"--seed", "3"});
  options.UseDataRoot(tree / "data");
  EXPECT_EQ(options.level, (tree / "data" / GameOptions::kDefaultLevelInData).string());
  GameOptions given = GameOptions::Parse({"--level", "mine.json"});
  given.UseDataRoot(tree / "data");
  EXPECT_EQ(given.level, "mine.json");
}

TEST_F(GameRunTest, FastReplayOfTheStandardRecordingReproducesItsStatistics) {
  EXPECT_EQ(Run({"--headless", "--replay", Source("data/replays/standard.level.json"), "--fast"}),
            kExitOk)
      << out_.str() << err_.str();
  // Each line at the tick that began its period: the level's own money before its first tick;
  // then spending and income so far, the network's 1225.23 from the start and the sales since.
  EXPECT_NE(out_.str().find("tick 0 period 1 money 3000.00 income 0.00 spending 0.00\n"),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("tick 2880 period 2 money 4240.40 income 1265.63 spending 1225.23\n"),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("replay: the statistics equal the recording's"), std::string::npos)
      << out_.str();
}

// Unpaced, the frames follow one another without waiting for the clock, each one frame time of
// the game: the replay plays as the paced run on the real clock does, only without sleeping, and
// prints the same lines. Each period's line names the tick that began it and that tick's money,
// wherever the frames of either run fell.
TEST_F(GameRunTest, AnUnpacedReplayPrintsWhatAPacedOneDoes) {
  const std::vector<std::string> replay = {"--headless", "--replay",
                                           Source("data/replays/small.level.json"), "--fast"};
  std::vector<std::string> unpacedArgs = replay;
  unpacedArgs.push_back("--unpaced");
  ASSERT_EQ(Run(unpacedArgs, Pacing::ByOption), kExitOk) << out_.str() << err_.str();
  const std::string unpaced = out_.str();
  ASSERT_EQ(Run(replay, Pacing::RealClock), kExitOk) << out_.str() << err_.str();
  EXPECT_EQ(out_.str(), unpaced);
  std::vector<std::string> lines;
  std::istringstream in(unpaced);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line.substr(0, line.find(" money ")));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"tick 0 period 1", "tick 1920 period 2",
                                             "finished: tick 2561 profit 226",
                                             "replay: the statistics equal the recording's"}))
      << unpaced;
}

TEST_F(GameRunTest, AReplayWithOneAlteredCommandExitsOneNamingTheFirstDifference) {
  simulation::RecordedLevel level =
      simulation::RecordedLevel::Read(ReadSource("data/replays/standard.level.json"));
  // The first wagon stands 4 units further left: still a wagon the level takes, but its trips
  // are longer.
  ASSERT_GE(level.Commands.size(), 3u);
  level.Commands[2].Args[0] -= 4 * 65536;
  std::ofstream(Path("altered.level.json")) << level.Write();

  EXPECT_EQ(Run({"--headless", "--replay", Path("altered.level.json"), "--fast"}), kExitDiffers)
      << out_.str() << err_.str();
  EXPECT_NE(out_.str().find("replay: differs from the recording: "), std::string::npos)
      << out_.str();
}

// A recording cut short (levelsim play --ticks records one) replays to where it was cut, as
// levelsim replays it, and is compared there.
TEST_F(GameRunTest, ARecordingCutShortReplaysToItsEndTickAndIsComparedThere) {
  simulation::RecordedLevel level =
      simulation::RecordedLevel::Read(ReadSource("data/replays/standard.level.json"));
  level.EndTick = 1201;
  std::erase_if(level.Commands,
                [&](const simulation::RecordedCommand& c) { return c.Tick >= level.EndTick; });
  level.Results = simulation::RecordedLevelResults::Of(*level.Replay());
  std::ofstream(Path("cut.level.json")) << level.Write();

  EXPECT_EQ(Run({"--headless", "--replay", Path("cut.level.json"), "--fast"}), kExitOk)
      << out_.str() << err_.str();
  EXPECT_NE(out_.str().find("ended: at the recording's end, tick 1201 profit "), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("replay: the statistics equal the recording's"), std::string::npos)
      << out_.str();
}

TEST_F(GameRunTest, ACampaignIsPlayedFromItsScreenRoundByRound) {
  EXPECT_EQ(Run({"--headless", "--campaign", Source("data/campaigns/short.json"), "--seed", "3",
                 "--rounds", "2", "--fast", "--report"}),
            kExitOk)
      << out_.str() << err_.str();
  const std::string out = out_.str();
  const auto first = out.find("round 1 money ");
  const auto finished = out.find("finished: tick ");
  const auto second = out.find("round 2 money ");
  ASSERT_NE(first, std::string::npos) << out;
  ASSERT_NE(finished, std::string::npos) << out;
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_LT(first, finished);
  EXPECT_LT(finished, second);
  EXPECT_NE(out.find("campaign: stopped at round 2"), std::string::npos) << out;
  // After round 1 the report holds that round: its history column and the purchases' year.
  const auto history = out.find("report history 1902: ");
  EXPECT_GT(history, second) << out;
  EXPECT_NE(history, std::string::npos) << out;
  EXPECT_NE(out.find("report rows: You "), std::string::npos) << out;
  EXPECT_NE(out.find("report purchases 1901:"), std::string::npos) << out;
  // The money reads with the sign the menus show: the region is the SDK's here too.
  EXPECT_NE(out.find("report money: " + std::string(frontend::PlatformHelpers::kDomesticCurrency)),
            std::string::npos)
      << out;
}

TEST_F(GameRunTest, WithAuctionTheRoundsSiteIsClaimedAndPaidBeforeItsLevel) {
  EXPECT_EQ(Run({"--headless", "--campaign", Source("data/campaigns/short.json"), "--seed", "3",
                 "--rounds", "2", "--fast", "--auction"}),
            kExitOk)
      << out_.str() << err_.str();
  const std::string out = out_.str();
  const auto first = out.find("round 1 money ");
  const auto claim = out.find("auction: claimed site ");
  const auto finished = out.find("finished: tick ");
  const auto second = out.find("round 2 money ");
  ASSERT_NE(claim, std::string::npos) << out;
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_LT(first, claim);
  EXPECT_LT(claim, finished);
  int site = 0;
  int price = 0;
  int money = 0;
  ASSERT_EQ(std::sscanf(out.c_str() + claim, "auction: claimed site %d for %d, money %d", &site,
                        &price, &money),
            3)
      << out;
  EXPECT_GE(site, 1);
  EXPECT_GT(price, 0);
  int64_t profit = 0;
  ASSERT_EQ(std::sscanf(out.c_str() + out.find(" profit ", finished), " profit %" SCNd64, &profit),
            1);
  int nextMoney = 0;
  ASSERT_EQ(std::sscanf(out.c_str() + second, "round 2 money %d", &nextMoney), 1);
  // The site's price was paid when the auction settled, then the level's profit came in.
  EXPECT_EQ(nextMoney, money - price + profit) << out;
}

TEST_F(GameRunTest, AFreeLevelRunsLiveUntilItsFrameBound) {
  EXPECT_EQ(Run({"--headless", "--level", Source("data/levels/standard.json"), "--setup",
                 Source("data/levels/standard.setup.json"), "--seed", "3", "--frames", "30"}),
            kExitOk)
      << err_.str();
  EXPECT_NE(out_.str().find("stopped: after 30 frames at tick "), std::string::npos) << out_.str();
}

// The engine's log of one run, whose level start reports the background it shows.
TEST_F(GameRunTest, AFreeLevelReportsAKnownBackgroundWithOrWithoutOneInItsSetUp) {
  const std::string unnamed = Path("unnamed.setup.json");
  std::ofstream(unnamed) << R"({"StartMoney": 2500})";
  struct Case {
    std::vector<std::string> setup;
    const char* background;
  };
  const Case cases[] = {
      {{}, "large"},
      {{"--setup", unnamed}, "large"},
      {{"--setup", Source("data/levels/small.setup.json")}, "small"},
  };
  for (const Case& c : cases) {
    std::ostringstream log;
    const auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    base::RouteLoggersTo(sink, "");
    std::vector<std::string> args = {"--headless", "--level", Source("data/levels/standard.json"),
                                     "--frames", "5"};
    args.insert(args.end(), c.setup.begin(), c.setup.end());
    const int status = Run(args);
    base::StopRoutingLoggers(sink);
    EXPECT_EQ(status, kExitOk) << err_.str();
    EXPECT_NE(log.str().find(std::string("PlatformService: background ") + c.background + "\n"),
              std::string::npos)
        << log.str();
    EXPECT_EQ(log.str().find("is not known"), std::string::npos) << log.str();
  }
}

TEST_F(GameRunTest, WithoutALevelOptionTheGameStartsAtTheStartScreen) {
  const GameOptions options = GameOptions::Parse({"--headless", "--frames", "20"});
  EXPECT_FALSE(options.launchesLevel);
  EXPECT_TRUE(GameOptions::Parse({"--seed", "4"}).launchesLevel);
  EXPECT_EQ(Run({"--headless", "--frames", "20"}), kExitOk) << err_.str();
  // No level runs: the start screen waits for the player.
  EXPECT_NE(out_.str().find("stopped: after 20 frames at tick 0"), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find("period"), std::string::npos) << out_.str();
}

// The campaign fetch's pause before it asks where a moved slot went waits on a promise timer:
// the running game ticks it in real time, even with the game's time stopped, and asks the
// service once the three seconds are over.
TEST_F(GameRunTest, APromiseWaitOfTheRunningGameTakesItsSecondsOfRealTime) {
  using frontend::CampaignManager;
  using P = frontend::OnlineServiceProtocol;
  constexpr int32_t kSlot = 3;
  testing_support::OnlineServiceServer server;
  server.SetReply(
      "GET", "/b" + std::string(P::kByIdQuietPrefix) + std::to_string(kSlot),
      testing_support::ScriptedReply::Status(
          200, nlohmann::json{{P::Json::kSlotDefinition, server.BaseUrl() + "/m"}}.dump()));
  std::string failure;
  bool rejected = false;
  bool retried = false;
  bool retriedEarly = false;
  const int status =
      RunGame(GameOptions::Parse({"--headless"}), Config(), out_, err_,
              [&](platform::engine::Engine& engine, std::string_view firstScene) {
                constexpr double kFrame = 1.0 / 60.0;
                engine.Boot(firstScene);
                engine.StepSeconds(0.5, kFrame);  // the start-up sequence has started the services
                const platform::engine::Ref<frontend::OnlineService> service =
                    frontend::OnlineService::Instance();
                frontend::HttpClient::SetPlainHttpAllowed(true);  // for the plain test server
                service->BaseUrl = server.BaseUrl();
                service->SecondBaseUrl = server.BaseUrl() + "/b";
                CampaignManager::Instance()->SetCurrentSlot(kSlot);
                platform::engine::Time::SetTimeScale(0.0f);
                CampaignManager::HandleFetchError(
                    std::make_exception_ptr(frontend::HttpRequestException(
                        "moved", true, false, CampaignManager::kMovedStatus, "", "")),
                    [&](const std::exception_ptr& error) {
                      rejected = true;
                      try {
                        std::rethrow_exception(error);
                      } catch (const std::exception& e) {
                        failure = e.what();
                      }
                    },
                    1, [&] { retried = true; });
                engine.StepSeconds(CampaignManager::kRetryPauseSeconds - 0.5, kFrame);
                retriedEarly = retried || !server.Requests().empty();
                // The slot's answer comes over loopback, sent as the game's requests are: with the
                // game's time running and frames that follow the real clock.
                platform::engine::Time::SetTimeScale(1.0f);
                using Clock = std::chrono::steady_clock;
                const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
                Clock::time_point last = Clock::now();
                while (!retried && !rejected && Clock::now() < deadline) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
                  const Clock::time_point now = Clock::now();
                  engine.StepFrames(1, std::chrono::duration<double>(now - last).count());
                  last = now;
                }
              });
  EXPECT_EQ(status, kExitOk) << err_.str();
  EXPECT_FALSE(retriedEarly);
  EXPECT_TRUE(retried) << (rejected ? "rejected: " + failure : "no answer");
}

// A recording is read only up to the recorded-level format's cap: a larger file is refused
// before a byte of it is read.
TEST_F(GameRunTest, AReplayFileBeyondTheCapIsRefused) {
  const std::string big = Path("big.level.json");
  std::ofstream(big).put('{');
  std::filesystem::resize_file(big, simulation::RecordedLevel::MaxTextBytes + 1);
  EXPECT_EQ(Run({"--headless", "--replay", big}), kExitUsage);
  EXPECT_NE(err_.str().find("larger than"), std::string::npos) << err_.str();
}

TEST_F(GameRunTest, WithTheNativeSdkTheLevelRunsAsWell) {
  // The real facade is installed; a level launched directly never starts the SDK.
  EXPECT_EQ(Run({"--headless", "--sdk", "native", "--level", Source("data/levels/standard.json"),
                 "--seed", "3", "--frames", "10"}),
            kExitOk)
      << err_.str();
  EXPECT_NE(out_.str().find("stopped: after 10 frames at tick "), std::string::npos) << out_.str();
}

TEST_F(GameRunTest, UnreadableInputExitsTwoNamingTheOptionAndTheFile) {
  std::ofstream(Path("broken.json")) << "{\"Format\": ";
  std::ofstream(Path("empty.json")) << "{}";
  const struct {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{"--replay", Path("missing.level.json")}, "--replay " + Path("missing.level.json") + ": "},
      {{"--replay", Path("broken.json")}, "--replay " + Path("broken.json") + ": "},
      {{"--replay", Path("empty.json")}, "--replay " + Path("empty.json") + ": "},
      {{"--level", Path("broken.json")}, "--level " + Path("broken.json") + ": "},
      {{"--seed", "2", "--setup", Path("broken.json")}, "--setup " + Path("broken.json") + ": "},
      {{"--campaign", Path("empty.json")}, "--campaign " + Path("empty.json") + ": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--headless");
    EXPECT_EQ(Run(args), kExitUsage);
    EXPECT_EQ(err_.str().rfind("game: " + c.named, 0), 0u) << err_.str();
  }
}

// Only the demo scenes start on their own; any other name ends the run at once with a message
// (it used to run without a scene, past any bound).
TEST_F(GameRunTest, AnUnknownSceneExitsTwoAndADemoSceneEndsAtItsBound) {
  for (const char* name : {"NoSuchScene", "Menu"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run({"--headless", "--scene", name, "--frames", "30"}), kExitUsage);
    EXPECT_NE(err_.str().find(std::string("--scene ") + name + ": no such scene"),
              std::string::npos)
        << err_.str();
  }
  if (!frontend::DeveloperToolsEnabled()) GTEST_SKIP() << "the demo scenes are for developers";
  EXPECT_EQ(Run({"--headless", "--scene", "LineDemo", "--frames", "30"}), kExitOk) << err_.str();
  EXPECT_NE(out_.str().find("stopped: after 30 frames"), std::string::npos) << out_.str();
}

// With --show-fps the frame rate is on screen, over every scene, and takes no press.
TEST_F(GameRunTest, TheFrameRateIsShownWhenAsked) {
  base::ScreenRecord record;
  EXPECT_EQ(RunRecording({"--headless", "--show-fps", "--frames", "90"}, record), kExitOk)
      << err_.str();
  const base::ScreenElement* fps = record.FindTextContaining(" fps (lowest ");
  ASSERT_NE(fps, nullptr) << record.ToJson().substr(0, 2000);
  EXPECT_FALSE(fps->control);
  EXPECT_TRUE(
      base::ScreenRect(0, 0, static_cast<float>(record.width), static_cast<float>(record.height))
          .Encloses(fps->visible));
  EXPECT_GT(fps->visible.x, record.width / 2.0f) << "in the right half";
  EXPECT_LT(fps->visible.y, record.height / 8.0f) << "at the top";
  // Its rate is the clock's 60 frames a second (the counter truncates: 59 or 60).
  const int rate = std::stoi(fps->text->value);
  EXPECT_TRUE(rate == 59 || rate == 60) << fps->text->value;
}

// The round report's demo scene draws the report (it used to show a black window): its title and
// its tabs are on screen.
TEST_F(GameRunTest, TheRoundReportDemoSceneDrawsTheReport) {
  if (!frontend::DeveloperToolsEnabled()) GTEST_SKIP() << "the demo scenes are for developers";
  base::ScreenRecord record;
  EXPECT_EQ(RunRecording({"--headless", "--scene", "RoundReportTest", "--frames", "10"}, record),
            kExitOk)
      << err_.str();
  EXPECT_EQ(record.scene, "RoundReportTest");
  for (const char* text : {"Round report", "History", "Money", "Shares", "Purchases"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(record.FindText(text), nullptr) << record.ToJson().substr(0, 2000);
  }
}

// The campaign results' demo scene shows what the real screen shows: the player's stack is
// "You", the amounts carry the menus' money sign, and the drifting notes are banknotes drawn in
// full inside the stacks' row, behind the stacks.
TEST_F(GameRunTest, TheCampaignResultsDemoSceneShowsWhatTheRealScreenShows) {
  if (!frontend::DeveloperToolsEnabled()) GTEST_SKIP() << "the demo scenes are for developers";
  base::ScreenRecord record;
  EXPECT_EQ(
      RunRecording({"--headless", "--scene", "CampaignResultsTest", "--frames", "150"}, record),
      kExitOk)
      << err_.str();
  ASSERT_EQ(record.scene, "CampaignResultsTest");
  const std::string screen = record.ToJson().substr(0, 3000);
  EXPECT_NE(record.FindText("You"), nullptr) << screen;
  EXPECT_EQ(record.FindText("Player"), nullptr) << screen;
  // The menus' sign: the device's channel is a domestic one here (as a level run reads it).
  const std::string sign = "\xC2\xA5";  // "¥"
  float rowTop = 1e9f;
  float rowBottom = -1e9f;
  float rowLeft = 1e9f;
  float rowRight = -1e9f;
  int amounts = 0;
  for (const base::ScreenElement& e : record.elements) {
    if (e.path.ends_with("/MoneyStack(Clone)")) {
      rowTop = std::min(rowTop, e.rect.y);
      rowBottom = std::max(rowBottom, e.rect.Bottom());
      rowLeft = std::min(rowLeft, e.rect.x);
      rowRight = std::max(rowRight, e.rect.Right());
    }
    if (e.path.ends_with("/Amount") && e.text) {
      ++amounts;
      EXPECT_TRUE(e.text->value.starts_with(sign))
          << e.text->value << " (the menus show " << sign << ")";
      EXPECT_EQ(e.text->value.find('$'), std::string::npos) << e.text->value;
    }
  }
  EXPECT_EQ(amounts, 4) << screen;
  ASSERT_LT(rowLeft, rowRight) << screen;
  // The row is a little wider than its four stacks.
  const float slack = (rowRight - rowLeft) * 0.1f;
  int notes = 0;
  for (const base::ScreenElement& e : record.elements) {
    if (!e.path.ends_with("/Drift/Note")) continue;
    ++notes;
    SCOPED_TRACE(notes);
    EXPECT_EQ(e.color.r, 255) << "the note's own picture, untinted";
    EXPECT_GT(e.color.a, 200) << "drawn in full, not as a faint block";
    if (e.visible.Empty()) continue;
    EXPECT_GE(e.visible.y, rowTop);
    EXPECT_LE(e.visible.Bottom(), rowBottom);
    EXPECT_GE(e.visible.x, rowLeft - slack);
    EXPECT_LE(e.visible.Right(), rowRight + slack);
  }
  EXPECT_EQ(notes, 3) << screen;
}

}  // namespace
}  // namespace game
