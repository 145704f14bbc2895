/*
 * Drives ReplayDumpTool against a local test server. The fixture points the OnlineService at that
 * server, and each test stores a reply there, enters an id through OnIdEntered and steps frames
 * until the promise settles. Results are judged by their effects: the dump file on disk, the
 * requests the server saw and whether the busy object is hidden.
 */
#include "frontend/menus/replay_download_tools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/game_object.h"
#include "simulation/model/binary_record_io.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using P = OnlineServiceProtocol;

// Encodes the log with the simulation's own BinaryRecordIO, so that the tool's decoder gets real
// input. The entry is the same in every reply, because the dump text is made from the commands
// alone.
std::string ReplyWith(const std::vector<simulation::RecordedCommand>& commands) {
  nlohmann::json level = {{"Seed", 7},
                          {"BackgroundName", "standard"},
                          {"FirstStoreAmount", 1},
                          {"SecondStoreAmount", 2},
                          {"RockClusterCount", 3},
                          {"LavaWellCount", 0},
                          {"StartMoney", 2000}};
  nlohmann::json entry = {{"Slot", 4}, {"Config", "{}"}, {"SeedRecord", "7"}, {"Level", level}};
  return nlohmann::json{{"CommandLog", simulation::BinaryRecordIO::EncodeCommandLog(commands)},
                        {"Entry", entry}}
      .dump();
}

::testing_support::ScriptedReply Reply(int status, std::string body) {
  ::testing_support::ScriptedReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

class ReplayDownloadToolsTest : public CanvasTest {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    StepFrames(1);
    // Drops whatever start-up sent during the frame above; otherwise the bad-id test could not
    // read an empty request list as "the tool sent nothing".
    server.ClearRequests();
    busy = GameObject::Create("Busy");
    busy->SetActive(false);
    tool = GameObject::Create("Tools")->AddComponent<ReplayDumpTool>();
    tool->busyObject = busy;
  }
  // Returns once the promise has settled either way. A rejection does not fail the test here, so
  // callers have to check the effects.
  void Fetch(const std::string& text) {
    Promise<> done = tool->OnIdEntered(text);
    StepUntil([&done] { return done.Status() != PromiseStatus::Pending; });
  }
  std::string AltPath(int32_t id) const { return P::FormatPath(P::kByIdAltPath, id); }

  OnlineServiceServer server;
  Ref<OnlineService> service;
  Ref<GameObject> busy;
  Ref<ReplayDumpTool> tool;
};

TEST_F(ReplayDownloadToolsTest, DumpsOverwriteAndAnEmptyLogWritesAnEmptyFile) {
  struct Case {
    std::vector<simulation::RecordedCommand> commands;
    std::string text;
  };
  // A line holds the first two numbers of a command only: {3, 50, -1, {100}} becomes "3 50",
  // without the -1 and the parameter 100.
  const Case cases[] = {
      {{{3, 50, -1, {100}}, {9, 101, 2, {}}}, "3 50\n9 101\n"},
      {{{5, 600, -1, {}}}, "5 600\n"},  // the same id again: the file is replaced
      {{}, ""},
  };
  for (const Case& c : cases) {
    server.StoreReplay(31, ReplyWith(c.commands));
    Fetch("31");
    EXPECT_FALSE(busy->activeSelf());
    EXPECT_EQ(::testing_support::ReadWholeFile(ReplayDumpTool::DumpPath(31)), c.text);
  }
}

TEST_F(ReplayDownloadToolsTest, ABadIdSendsNothingAndABadReplyLeavesNoBusyObject) {
  // In turn: a letter after digits, no digit at all, a sign, and a number above 2^31-1
  // (2147483647).
  for (const char* text : {"12a", "", "-3", "99999999999"}) {
    Fetch(text);
    EXPECT_FALSE(busy->activeSelf()) << text;
  }
  EXPECT_TRUE(server.Requests().empty());
  // The request itself succeeds here and the reading of the reply fails, so the tool must give up
  // before it creates a file.
  server.StoreReplay(8, R"({"CommandLog": "not base64!", "Entry": {}})");
  Fetch("8");
  EXPECT_FALSE(busy->activeSelf());
  EXPECT_FALSE(std::filesystem::exists(ReplayDumpTool::DumpPath(8)));
  // Here the request fails by its HTTP status, the other way to reach the path that hides the busy
  // object.
  server.SetReply("GET", AltPath(9), Reply(500, "{}"));
  Fetch("9");
  EXPECT_FALSE(busy->activeSelf());
}

}  // namespace
}  // namespace frontend
