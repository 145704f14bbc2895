/*
 * Runs whole verifications against the test server and reads the report they leave. Record
 * computes its profit with the same LaunchInputs functions as the verifier, so a fresh record
 * matches and a test spoils one to get a failure. The tests go through
 * RefusedOutsideDeveloperBuilds first: where the developer tools are off, it checks the refusal
 * and the rest of the test is skipped.
 */
#include "frontend/menus/replay_verifier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/developer_tools.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "simulation/campaign/campaign_level_entry.h"
#include "simulation/model/binary_record_io.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using P = OnlineServiceProtocol;

// A file that cannot be opened gives an empty string, so a missing report shows up as a failed
// comparison in the test.
std::string VerifierReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stored records of a campaign definition against a loopback service: one record of a level
// played without commands, its profit as the replay computes it.
class ReplayVerifierTest : public EngineFixture {
 protected:
  void SetUp() override {
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    // The definition is fetched through OnlineService and the records through CampaignManager.
    // Each has an address of its own, so both must point at the test server.
    CampaignManager::Instance()->SetBasePath(server.BaseUrl());
    StepFrames(1);
    definitionText =
        VerifierReadFile(::testing_support::SourcePath("data/campaigns/campaign_a.json"));
    // Record computes with this parsed copy while the server hands out the text it came from, so
    // both sides replay against the same definition.
    definition = simulation::ReadCampaignDefinitionJson(definitionText);
  }
  void TearDown() override {
    // The debug-build override is global state. Left in place, it would make the tests that run
    // afterwards in this process refuse too.
    Debug::ResetDebugBuildForTesting();
    EngineFixture::TearDown();
  }

  // The entry object and the JSON below must describe the same level, here with store amounts 2
  // and 1; if they drift apart, the verifier replays another level than the one whose profit is
  // stored. With nullopt the recomputed profit is stored, and a given value takes its place.
  nlohmann::json Record(uint64_t seed, int32_t levelNumber, std::optional<int32_t> profit) {
    simulation::CampaignLevelEntry entry;
    entry.Seed = seed;
    entry.FirstStoreAmount = 2;
    entry.SecondStoreAmount = 1;
    const int32_t replayed =
        LaunchInputs::ReplayProfit(LaunchInputs::ReadConfig(definition.LevelConfigJson),
                                   entry.ToLevelSetup(definition), {}, levelNumber);
    return {{"entry",
             {{"seed", seed},
              {"firstStore", 2},
              {"secondStore", 1},
              {"rocks", 0},
              {"lava", 0},
              {"artifact", ""},
              {"buriedItem", false},
              {"startMoney", 0},
              {"background", ""},
              {"backgroundIndex", 0}}},
            {std::string(P::Json::kCommands), simulation::BinaryRecordIO::EncodeCommandLog({})},
            {"items", nlohmann::json::array()},
            {"offers", nlohmann::json::array()},
            {"round", 1},
            {"profit", profit.value_or(replayed)}};
  }

  // The verifier is a developer-build tool: elsewhere a run refuses at once and writes no
  // report. Whether this build is one where it refuses (and the refusal held).
  bool RefusedOutsideDeveloperBuilds() {
    if (DeveloperToolsEnabled()) return false;
    Promise<> run = ReplayVerifier::Run();
    // No frame has been stepped yet: the refusal must already be in the promise that Run returns.
    EXPECT_EQ(run.Status(), PromiseStatus::Rejected);
    if (run.Status() == PromiseStatus::Rejected) {
      try {
        std::rethrow_exception(run.RejectionError());
      } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "developer builds only");
      }
    }
    // A frame gives a run that had started after all the chance to act before the file is looked
    // for.
    StepFrames(1);
    EXPECT_FALSE(std::filesystem::exists(ReplayVerifier::ReportPath()));
    return true;
  }

  Promise<> RunToReport() {
    Promise<> run = ReplayVerifier::Run();
    // 48 levels replayed: several seconds in a sanitized build while every core runs tests.
    StepUntil([&run] { return run.Status() != PromiseStatus::Pending; }, std::chrono::seconds(60));
    return run;
  }

  OnlineServiceServer server;
  Ref<OnlineService> service;
  std::string definitionText;
  simulation::CampaignDefinition definition;
};

TEST_F(ReplayVerifierTest, EqualRecordsAndAThrowingOneAreAllInTheReport) {
  if (RefusedOutsideDeveloperBuilds()) return;
  // The service's own store: the definition and its 48 records. Every level number replays to
  // its own profit.
  server.StoreDefinition(ReplayVerifier::kDefinitionNumber, definitionText);
  for (const int32_t a : ReplayVerifier::kFirstList) {
    for (const int32_t b : ReplayVerifier::kSecondList) {
      // The server files a record under (a, b), while the level number b alone goes into its
      // content.
      server.StoreLevelRecord(ReplayVerifier::kDefinitionNumber, a, b,
                              Record(11, b, std::nullopt).dump());
    }
  }
  Promise<> run = RunToReport();
  ASSERT_EQ(run.Status(), PromiseStatus::Resolved);
  std::string report = VerifierReadFile(ReplayVerifier::ReportPath());
  EXPECT_TRUE(report.starts_with("0.0% failures: 0 of 48\n")) << report.substr(0, 200);

  // Record (3, 2) now holds a log that does not decode.
  nlohmann::json bad = Record(11, 3, std::nullopt);
  // The record downloads and parses as JSON, and only its command log is unreadable. It therefore
  // takes the path through VerifyRecord's own catch, with a "failed" line and not a "no record"
  // one.
  bad[std::string(P::Json::kCommands)] = "not a log";
  server.StoreLevelRecord(ReplayVerifier::kDefinitionNumber, 2, 3, bad.dump());
  run = RunToReport();
  ASSERT_EQ(run.Status(), PromiseStatus::Resolved);
  report = VerifierReadFile(ReplayVerifier::ReportPath());
  // 1 * 100.0 / 48 is 2.083, hence 2.1%. The second run starts from a new RunState and replaces
  // the file, so it counts 1 of 48 and not 1 of 96.
  EXPECT_TRUE(report.starts_with("2.1% failures: 1 of 48\n")) << report.substr(0, 200);
  // The report names the level number first: the record stored under a = 2, b = 3 appears as
  // "3/2".
  EXPECT_NE(report.find("3/2: failed"), std::string::npos);
  // The next record of the same first number still has its profit line, so the bad one did not
  // stop the others.
  EXPECT_NE(report.find("4/2: profit"), std::string::npos);
}

TEST_F(ReplayVerifierTest, NoDefinitionNoReport) {
  if (RefusedOutsideDeveloperBuilds()) return;
  // Nothing stored: the service answers 404.
  Promise<> run = RunToReport();
  EXPECT_EQ(run.Status(), PromiseStatus::Rejected);
  // This holds only if the data folder has no report from an earlier test; an old file there would
  // fail the check.
  EXPECT_FALSE(std::filesystem::exists(ReplayVerifier::ReportPath()));
}

TEST_F(ReplayVerifierTest, OutsideDeveloperBuildsTheVerifierRefuses) {
  // The helper returns true only when DeveloperToolsEnabled() is false, so this also shows that
  // the developer tools follow the debug-build flag.
  Debug::SetDebugBuildForTesting(false);
  EXPECT_TRUE(RefusedOutsideDeveloperBuilds());
}

}  // namespace
}  // namespace frontend
