// The file-backed store of online data: hits read the file, misses fetch over loopback and write
// it, damaged files are fetched again, and no key can name a file outside the folder.

#include "frontend/app/file_backed_fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/promise_support/promise_test_support.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;
namespace fs = std::filesystem;

// The result type of these tests. Both fields are read with at(), so a reply lacking either one
// throws and is treated like a damaged text.
struct Definition {
  std::string name;
  int32_t rounds = 0;
  friend void from_json(const nlohmann::json& j, Definition& d) {
    d.name = j.at("name").get<std::string>();
    d.rounds = j.at("rounds").get<int32_t>();
  }
};

class FileBackedFetchTest : public platform::engine::EngineFixture {
 protected:
  FileBackedFetchTest() {
    server.SetReply("GET", "/definition",
                    ScriptedReply::Status(200, R"({"name":"north","rounds":4})"));
    // This has to be set before the first Fetch, whose URL is built from the local server's base
    // address.
    HttpClient::SetPlainHttpAllowed(true);  // the local server speaks plain http
  }

  // Each call uses the fixture's own index and folder, so two calls with the same arguments in one
  // test show the miss and then the hit. The callbacks capture this, so a promise has to settle
  // while the fixture still exists.
  Promise<Definition> Fetch(const std::string& key, int32_t id) {
    return FileBackedFetch::LoadOrFetch<Definition, HttpResponse>(
        index, folder, key, id,
        [this] { return HttpClient::GetWithUrl(server.BaseUrl() + "/definition"); },
        [](const HttpResponse& r) { return r.Text(); });
  }
  // Steps frames until the promise leaves Pending, with a ten second limit so that a lost reply
  // fails the test instead of hanging it. A fatal ASSERT returns from this function only, which is
  // why the tests check the status again afterwards.
  void Settle(const Promise<Definition>& p) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (p.Status() == PromiseStatus::Pending) {
      ASSERT_LT(std::chrono::steady_clock::now(), limit);
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  OnlineServiceServer server;
  fs::path folder = userRoot() / "cache" / "definitions";
  // Starts empty, so the first Fetch of a test is a miss unless the test adds a record by hand.
  std::vector<PairRecord> index;
};

TEST_F(FileBackedFetchTest, AMissFetchesOnceWritesTheFileAndAHitReadsItWithoutARequest) {
  Promise<Definition> first = Fetch("campaign", 7);
  Settle(first);
  ASSERT_EQ(first.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(testing_support::ValueOf(first)->name, "north");
  EXPECT_EQ(server.RequestsTo("/definition").size(), 1u);
  EXPECT_EQ(index, (std::vector<PairRecord>{{"campaign", 7}}));
  // The file holds the reply text as it came, not a version written out again from the parsed
  // value.
  EXPECT_EQ(::testing_support::ReadWholeFile(folder / "campaign_7.json"),
            R"({"name":"north","rounds":4})");

  // The same (key, id) again: read from the file, no second request, resolved at once.
  Promise<Definition> second = Fetch("campaign", 7);
  // There is no Settle here on purpose: a hit reads and parses the file inside the call, so the
  // promise is already resolved when it is returned.
  ASSERT_EQ(second.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(testing_support::ValueOf(second)->rounds, 4);
  EXPECT_EQ(server.RequestsTo("/definition").size(), 1u);
  // The index of a new run is read back from the folder.
  EXPECT_EQ(FileBackedFetch::BuildIndex(folder), index);
}

TEST_F(FileBackedFetchTest, ADamagedFileLeavesTheIndexIsFetchedAgainAndRewritten) {
  fs::create_directories(folder);
  base::WriteFileAtomically(folder / "campaign_7.json", std::string_view("{not json"));
  // Without this record the call would be a plain miss and the damaged file would never be read.
  index.push_back({"campaign", 7});

  Promise<Definition> p = Fetch("campaign", 7);
  Settle(p);
  ASSERT_EQ(p.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(testing_support::ValueOf(p)->name, "north");
  EXPECT_EQ(server.RequestsTo("/definition").size(), 1u);
  // One entry shows that the old record was erased before the new one was appended; otherwise the
  // pair would be listed twice.
  EXPECT_EQ(index, (std::vector<PairRecord>{{"campaign", 7}}));
  EXPECT_EQ(::testing_support::ReadWholeFile(folder / "campaign_7.json"),
            R"({"name":"north","rounds":4})");
}

TEST_F(FileBackedFetchTest, AFailedFetchOrAnUnparsableReplyRejectsAndWritesNothing) {
  // The status is a success but the JSON is cut off. LoadOrFetch parses the text before it calls
  // Store, so the exception rejects the promise before anything reaches the disk.
  server.SetReply("GET", "/definition", ScriptedReply::Status(200, "[1,2"));
  Promise<Definition> bad = Fetch("campaign", 1);
  Settle(bad);
  EXPECT_EQ(bad.Status(), PromiseStatus::Rejected);

  server.SetReply("GET", "/definition", ScriptedReply::Status(500, "{}"));
  Promise<Definition> failed = Fetch("campaign", 2);
  Settle(failed);
  EXPECT_EQ(failed.Status(), PromiseStatus::Rejected);
  EXPECT_TRUE(index.empty());
  // The folder is created in Store and nowhere else on this path, so its absence shows that Store
  // was never reached.
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(FileBackedFetchTest, KeysThatNameOtherPlacesStayInsideTheFolder) {
  struct Case {
    std::string key;
    std::string fileName;
  };
  // Each name is the encoded key plus "_3.json". For "..", each '.' is byte 0x2E, giving
  // "%2E%2E_3.json". The NUL case passes its length of 3, since a plain literal would end at the
  // NUL. The empty key is allowed and leaves just the separator, id and extension.
  const std::vector<Case> cases = {
      {"../../escape", "%2E%2E%2F%2E%2E%2Fescape_3.json"},
      {"/etc/passwd", "%2Fetc%2Fpasswd_3.json"},
      {std::string("a\0b", 3), "a%00b_3.json"},
      {"..", "%2E%2E_3.json"},
      {"a\\b", "a%5Cb_3.json"},
      {"", "_3.json"},
      {"plain-key", "plain-key_3.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    const auto path = FileBackedFetch::FilePath(folder, c.key, 3);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, folder / c.fileName);
    // Cuts the seven characters of "_3.json" from the length to get the encoded key alone:
    // "plain-key_3.json" has 16 characters, so the first 9 are decoded.
    EXPECT_EQ(FileBackedFetch::DecodeKey(
                  fs::path(c.fileName)
                      .stem()
                      .string()
                      .substr(0, c.fileName.size() - std::string("_3.json").size())),
              c.key);
  }

  // A fetched record under a hostile key is written inside the folder and read back by key.
  Promise<Definition> p = Fetch("../../escape", 3);
  Settle(p);
  ASSERT_EQ(p.Status(), PromiseStatus::Resolved);
  EXPECT_TRUE(fs::exists(folder / "%2E%2E%2F%2E%2E%2Fescape_3.json"));
  // This is where the unescaped key would have led: two levels up from cache/definitions is the
  // user root.
  EXPECT_FALSE(fs::exists(userRoot() / "escape_3.json"));
  EXPECT_EQ(FileBackedFetch::BuildIndex(folder), (std::vector<PairRecord>{{"../../escape", 3}}));
}

// Only "a_1.json" qualifies. The others fail one check each: no separator, an id that is not a
// number, another extension, digits that are not hexadecimal, and "%41", which stands for 'A', a
// letter the encoder never escapes.
TEST_F(FileBackedFetchTest, FileNamesTheStoreDidNotWriteAreLeftOutOfTheIndex) {
  fs::create_directories(folder);
  for (const char* name :
       {"a_1.json", "no-id.json", "b_x.json", "c_2.txt", "%zz_4.json", "%41_5.json"}) {
    base::WriteFileAtomically(folder / name, std::string_view("{}"));
  }
  EXPECT_EQ(FileBackedFetch::BuildIndex(folder), (std::vector<PairRecord>{{"a", 1}}));
  // With an empty folder the path would be relative to the working directory, so FilePath gives
  // nothing.
  EXPECT_FALSE(FileBackedFetch::FilePath(fs::path(), "a", 1).has_value());
}

}  // namespace
}  // namespace frontend
