// The sensitive-word filter service over the local server: refused requests, the detection
// request and the judgement of its replies, the local verdicts and the 2-second fallback, and
// the list updates with their downloads, versions, builds and file names from outside.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/word_filter_helper.h"
#include "accountsdk/services/word_filter_manager.h"
#include "platform/phone/aes.h"
#include "platform/phone/codecs.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/settings.h"
#include "testing/phone_fixture/eventually.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

namespace fs = std::filesystem;
using platform::phone::Settings;
using platform::phone::Value;
using platform::phone::testing_support::Eventually;
using platform::phone::testing_support::RecordedRequest;
using platform::phone::testing_support::Reply;
namespace phone_support = platform::phone::testing_support;

// A list file as the publisher ships it: Base64 of AES-128-CBC under the list key (also the IV).
std::string Encrypted(const std::string& plain) {
  // The array starts zeroed, so a secret shorter than 16 bytes is padded with zeros and a longer
  // one is cut.
  const std::string key = Settings::Get().FindSecret("sdk.wordlist_key")->Reveal();
  std::array<uint8_t, 16> k{};
  std::copy_n(key.begin(), std::min<std::size_t>(key.size(), 16), k.begin());
  const auto cipher = platform::phone::AesCbcEncrypt(
      k, k, std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
  return platform::phone::Base64Encode(*cipher);
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

Value Verdict(const std::string& code, const std::string& result, const std::string& yd) {
  return {{"code", code}, {"result", result}, {"yd", yd}};
}

// Gives each test a fresh settings environment, a local server and a helper shared with the
// manager under test. Members are built in declaration order and destroyed in reverse, so `env` is
// there before the others and goes last. The delivered lists are only written in SetUp, not
// loaded: until a test calls LoadFiles or Update, local verdicts are "5".
struct WordFilterServiceTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  phone_support::ServiceServer server;
  testing_support::RecordingSdk sdk;
  fs::path delivered;
  std::shared_ptr<WordFilterHelper> helper;
  std::unique_ptr<WordFilterManager> manager;
  // The list files the static host serves, by name; a missing name answers 404.
  std::mutex filesMutex;
  // Guarded by `filesMutex`, because the request handler reads it while a test may be adding files
  // through Serve.
  std::map<std::string, std::string> served;

  void SetUp() override {
    server.ApplySettings();
    QVSDKConfigManager::ResetForTesting();
    QVSDKConfigManager::ShareInstance().ConfigFromCode();
    delivered = platform::phone::Sandbox::Documents().parent_path() / "delivered";
    // Each list has its own words, so a test can tell which list judged: "badword" belongs to
    // chat, "admin" to names.
    Write(delivered / "sensitive_chat.txt", Encrypted("badword\n坏词\n"));
    Write(delivered / "sensitive_name.txt", Encrypted("admin\n"));
    helper = WordFilterHelper::MakeForTesting(delivered);
    manager = std::make_unique<WordFilterManager>(helper);
    server.Handle("misc", "lists/*", [this](RecordedRequest& r) {
      std::lock_guard lock(filesMutex);
      // Drops the six characters of "lists/", so "lists/one.txt" looks up "one.txt".
      const auto it = served.find(r.path.substr(6));
      Reply reply;
      if (it == served.end()) {
        reply.status = 404;
        reply.body = "not found";
      } else {
        reply.body = it->second;
      }
      reply.contentType = "text/plain";
      return reply;
    });
  }
  void TearDown() override {
    platform::phone::MainRunLoop::Shared().Quiesce(10);
    QVSDKConfigManager::ResetForTesting();
  }
  // Stores the user id that Filter reads back through SqlUtil and sends as "sid".
  static void SignIn() {
    LoginBean bean;
    bean.username = "player";
    bean.userid = "30003";
    ASSERT_TRUE(SqlUtil::SaveLoginData(bean));
  }
  // The callback's result, once it came (exactly once).
  Value Check(const std::optional<std::string>& request) {
    // The callback may come on another thread, hence the lock around each use of `results`.
    std::mutex m;
    std::vector<std::string> results;
    manager->Filter(request, [&](const std::string& r) {
      std::lock_guard lock(m);
      results.push_back(r);
    });
    EXPECT_TRUE(Eventually([&] {
      std::lock_guard lock(m);
      return !results.empty();
    }));
    // A pause after the first result, so that a second call has time to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard lock(m);
    EXPECT_EQ(results.size(), 1u);
    // On a timeout a null value is returned, which makes the caller's comparison fail instead of
    // reading an empty vector.
    return results.empty() ? Value() : Value::parse(results[0]);
  }
  std::string Address(const std::string& name) const {
    return server.BaseUrl("misc") + "lists/" + name;
  }
  void Serve(const std::string& name, const std::string& plain) {
    std::lock_guard lock(filesMutex);
    served[name] = Encrypted(plain);
  }
  void Update(const Value& config) {
    server.On("misc", "sensitive/sensitive.json", {.json = config});
    // Read before LoadConfig starts, or a quick build could be counted already and the wait would
    // see no increase.
    const auto builds = helper->Builds();
    helper->LoadConfig();
    // The update may finish after LoadConfig returns; a higher build count is the sign that it is
    // over. A failed ASSERT leaves only this function, so the calling test goes on.
    ASSERT_TRUE(Eventually([&] { return helper->Builds() > builds; }));
  }
  static fs::path Downloads() {
    return platform::phone::Sandbox::Documents() / WordFilterHelper::kDownloadFolder;
  }
};

TEST_F(WordFilterServiceTest, RefusedRequestsAnswerAtOnceAndSendNothing) {
  struct Case {
    const char* name;
    bool signedIn;
    std::optional<std::string> request;
    Value expected;
  };
  // The "yd" tells how far Filter got: "" before the request is parsed, "1" as the default, "0"
  // when the request itself said so.
  const std::vector<Case> cases = {
      {"no user id", false, R"({"source":"hi"})", Verdict("5", "userid为空", "")},
      {"no request", true, std::nullopt, Verdict("5", "内容不能为空", "")},
      {"not JSON", true, "{source", Verdict("5", "内容不能为空", "1")},
      {"empty source", true, R"({"source":"","isYd":"0"})", Verdict("5", "内容不能为空", "0")},
      {"no source", true, R"({"type":"1"})", Verdict("5", "内容不能为空", "1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The sign-in carries over to the following cases, so the one without a user id must stay
    // first.
    if (c.signedIn) SignIn();
    std::optional<std::string> result;
    manager->Filter(c.request, [&](const std::string& r) { result = r; });
    ASSERT_TRUE(result);  // on the calling thread, before Filter returns
    EXPECT_EQ(Value::parse(*result), c.expected);
  }
  EXPECT_EQ(server.AttemptCount("member"), 0u);
}

TEST_F(WordFilterServiceTest, TheTypeChoosesTheCheckAndTheRequestIsSigned) {
  SignIn();
  struct Case {
    std::string typeMember;
    const char* path;
  };
  // Just "1" selects the text check; an unknown type such as "7" and a missing one both land on
  // the nickname check.
  for (const Case& c : {Case{R"("type":"1",)", "common/sensitive/detection/text"},
                        Case{R"("type":"2",)", "common/sensitive/detection/nickname"},
                        Case{R"("type":"7",)", "common/sensitive/detection/nickname"},
                        Case{"", "common/sensitive/detection/nickname"}}) {
    SCOPED_TRACE(c.path + c.typeMember);
    server.ClearScripts();
    const auto before = server.AttemptCount("member", c.path);
    EXPECT_EQ(Check("{" + c.typeMember + R"("source":"hello","gameLevel":"12"})"),
              Verdict("1", "hello", "1"));
    EXPECT_EQ(server.AttemptCount("member", c.path), before + 1);
  }
  const auto request = server.Requests("member", "common/sensitive/detection/*").back();
  // Comparing the whole object also catches extra or missing members. The signature is filled in
  // from the request itself, because its value is left to the server's own check.
  EXPECT_EQ(request.fields, (Value{{"game", QuorvelSDK::GetQuorvelGame().value()},
                                   {"sid", "30003"},
                                   {"os", "2"},
                                   {"channelId", QuorvelSDK::GetChannelNo().value()},
                                   {"gameLevel", "12"},
                                   {"content", "hello"},
                                   {"isYd", "1"},
                                   {"sign", request.fields["sign"]}}));
  server.ExpectNoProblems();  // the sign verifies
}

TEST_F(WordFilterServiceTest, TheServicesRepliesAreJudgedAndFailuresFallBackToTheLocalEngines) {
  SignIn();
  struct Case {
    const char* name;
    Reply reply;
    Value expected;
  };
  // With no lists loaded the fallback can only be "5", which keeps it apart from the verdicts the
  // service gives below.
  const Value local = Verdict("5", "", "3");  // no build yet
  // The cases mix numbers and texts for "status", "code" and "yd", since both forms must be read
  // alike. "refused" carries a passing code of 1 to show that a nonzero status outweighs it, and
  // verdict 7 shows that an unknown one does not go to the local engines.
  const std::vector<Case> cases = {
      {"passed, no yd",
       {.json = Value{{"status", 0}, {"data", {{"code", 1}}}}},
       Verdict("1", "hi there", "1")},
      {"words found",
       {.json = Value{{"status", "0"}, {"data", {{"code", 2}, {"text", "hi ***"}, {"yd", 4}}}}},
       Verdict("2", "hi ***", "4")},
      {"found, no text",
       {.json = Value{{"status", 0}, {"data", {{"code", "2"}}}}},
       Verdict("2", "", "1")},
      {"verdict 3",
       {.json = Value{{"status", 0}, {"data", {{"code", 3}, {"yd", "1"}}}}},
       Verdict("3", "", "1")},
      {"verdict 4",
       {.json = Value{{"status", 0}, {"data", {{"code", 4}, {"yd", "1"}}}}},
       Verdict("4", "", "1")},
      {"another verdict",
       {.json = Value{{"status", 0}, {"data", {{"code", 7}, {"yd", 2}}}}},
       Verdict("", "", "2")},
      {"refused", {.json = Value{{"status", 1}, {"data", {{"code", 1}}}}}, local},
      {"no data", {.json = Value{{"status", 0}}}, local},
      {"not JSON", {.nonJson = true}, local},
      {"HTTP 500", {.status = 500}, local},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearScripts();
    server.On("member", "common/sensitive/detection/*", c.reply);
    EXPECT_EQ(Check(R"({"type":"1","source":"hi there"})"), c.expected);
  }
}

TEST_F(WordFilterServiceTest, ASlowServiceGivesTheLocalVerdictAfterTwoSeconds) {
  SignIn();
  helper->LoadFiles();  // the delivered lists
  // The stall is twice the manager's timeout, so the reply cannot arrive in time.
  server.On("member", "common/sensitive/detection/*", {.stallMs = 4000});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Check(R"({"type":"1","source":"badword"})"), Verdict("2", "*******", "3"));
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The lower bound, with 0.1 s of slack, shows that the request was really waited for; the upper
  // one lies under the 4 s stall, so the result cannot come from the late reply.
  EXPECT_GE(waited, 1.9);
  EXPECT_LT(waited, 3.9);
}

TEST_F(WordFilterServiceTest, LocalVerdictsByType) {
  EXPECT_EQ(Value::parse(manager->FilterLocal("badword", "1")), Verdict("5", "", "3"));
  helper->LoadFiles();
  ASSERT_TRUE(helper->LoadFilesSuccess());
  struct Case {
    const char* text;
    const char* type;
    Value expected;
  };
  // Type "1" is judged by the chat list and "2" by the names list. Each character of a listed word
  // gets one star and the rest stays: "坏词!" becomes "**!". With type "3" the text "badword" gives
  // "5", which FilterLocal returns for an empty outcome, while type "9" leaves the text unchanged
  // and so passes.
  for (const Case& c :
       {Case{"badword", "1", Verdict("2", "*******", "3")},
        Case{"坏词!", "1", Verdict("2", "**!", "3")},
        Case{"admin", "1", Verdict("1", "admin", "3")},  // a names-only word
        Case{"admin", "2", Verdict("2", "*****", "3")},
        Case{"fine", "2", Verdict("1", "fine", "3")}, Case{"badword", "3", Verdict("5", "", "3")},
        Case{"badword", "9", Verdict("1", "badword", "3")}}) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.type);
    EXPECT_EQ(Value::parse(manager->FilterLocal(c.text, c.type)), c.expected);
  }
}

TEST_F(WordFilterServiceTest, TheStoredVersionDecidesWhetherTheListsAreDownloaded) {
  Serve("online.txt", "onlineword\n");
  struct Case {
    const char* name;
    std::optional<Value> stored;
    Value ver;  // null: none in the configuration
    bool download;
  };
  // The versions are compared by number: a stored "5" equals 5. A stored 6 against 5 brings no
  // download, and a configuration without "ver" brings one even though a version is stored.
  const std::vector<Case> cases = {
      {"none stored", std::nullopt, 5, true},     {"older, a number", Value(4), 5, true},
      {"older, a text", Value(4), "5", true},     {"the same", Value(5), 5, false},
      {"the same as text", Value("5"), 5, false}, {"newer stored", Value(6), 5, false},
      {"no ver", Value(5), nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& defaults = UserDefaultManage::ShareInstance();
    if (c.stored) {
      defaults.SetValue(*c.stored, WordFilterHelper::kVersionKey);
    } else {
      defaults.RemoveValueForKey(WordFilterHelper::kVersionKey);
    }
    const auto before = server.AttemptCount("misc", "lists/*");
    Value config = {{"path", {{"online", Address("online.txt")}}}};
    if (!c.ver.is_null()) config["ver"] = c.ver;
    Update(config);
    EXPECT_EQ(server.AttemptCount("misc", "lists/*"), before + (c.download ? 1 : 0));
    const auto now = defaults.GetValueForKey(WordFilterHelper::kVersionKey);
    // The configured version is kept in its own form even when nothing was downloaded: a stored
    // "5" turns into the number 5, and a stored 6 drops to 5. Without "ver" the stored value
    // stays.
    EXPECT_EQ(now, c.ver.is_null() ? c.stored : std::optional<Value>(c.ver));
  }
  // The build used the download: its word is masked.
  EXPECT_EQ(helper->Filter("onlineword", "1"), "**********");
  EXPECT_FALSE(fs::exists(platform::phone::Sandbox::Documents() / "sensitive"));  // never plain
}

TEST_F(WordFilterServiceTest, AFailedDownloadBuildsTheDeliveredListsAndTheNextStartTheArrivedOnes) {
  Serve("one.txt", "firstword\n");
  Serve("two.txt", "secondword\n");
  // Two lists are served and "missing.txt" is not, so its 404 makes the whole download count as
  // failed.
  const Value config = {{"ver", 9},
                        {"path",
                         {{"one", Address("one.txt")},
                          {"two", Address("two.txt")},
                          {"three", Address("missing.txt")},
                          {"channel_ios", Address("channel.txt")}}}};
  Update(config);
  EXPECT_EQ(server.AttemptCount("misc", "lists/*"), 3u);  // the channel member is ignored
  // What did arrive is kept on disk, although this build does not use it.
  EXPECT_TRUE(fs::exists(Downloads() / "one.txt"));
  EXPECT_EQ(helper->Filter("firstword", "1"), "firstword");
  EXPECT_EQ(helper->Filter("badword", "1"), "*******");

  Update(config);  // the same version: no download, the two that arrived
  // Still three requests, so version 9 was stored in spite of the failed download.
  EXPECT_EQ(server.AttemptCount("misc", "lists/*"), 3u);
  EXPECT_EQ(helper->Filter("firstword", "1"), "*********");
  EXPECT_EQ(helper->Filter("secondword", "1"), "**********");
}

TEST_F(WordFilterServiceTest, NamesFromOutsideNeverReachTheFileSystemAndBadFilesAreSkipped) {
  const fs::path documents = platform::phone::Sandbox::Documents();
  // Lies in Documents, above the download folder, where a file name of ".." would lead.
  Write(documents / "keep.txt", "the player's file");
  // A folder takes the name of a list, with a file inside that would be lost if the save replaced
  // it.
  fs::create_directories(Downloads() / "folder.txt");
  Write(Downloads() / "folder.txt" / "inner", "x");
  // Two files already lie among the downloads, one that cannot be decoded and one valid list that
  // the configuration does not name.
  Write(Downloads() / "garbage.txt", "not base64 at all!");
  Write(Downloads() / "older.txt", Encrypted("olderword\n"));
  Serve("..", "dotword\n");
  Serve("folder.txt", "folderword\n");
  for (const char* name : {"..", ".", "a%2Fb", "x y"}) {
    EXPECT_FALSE(WordFilterHelper::IsSafeFileName(name)) << name;
  }
  EXPECT_TRUE(WordFilterHelper::IsSafeFileName("sensitive_name.txt"));
  EXPECT_EQ(WordFilterHelper::FileNameOf("https://h/a/b"), "b");

  // The three addresses end in "..", in nothing and in the name of the existing folder. With no
  // "ver" the download is attempted whatever version is stored.
  Update({{"path",
           {{"dots", server.BaseUrl("misc") + "lists/.."},
            {"empty", server.BaseUrl("misc") + "lists/"},
            {"folder", Address("folder.txt")}}}});
  EXPECT_TRUE(fs::exists(documents / "keep.txt"));
  EXPECT_TRUE(fs::is_directory(Downloads() / "folder.txt"));  // a folder is never replaced
  EXPECT_TRUE(fs::exists(Downloads() / "folder.txt" / "inner"));
  // The failed save made this update build the delivered lists.
  EXPECT_EQ(helper->Filter("folderword", "1"), "folderword");
  EXPECT_EQ(helper->Filter("badword", "1"), "*******");

  helper->LoadFiles();  // the downloads: the garbage is skipped, the older list is loaded
  EXPECT_EQ(helper->Filter("olderword", "1"), "*********");
  EXPECT_TRUE(helper->LoadFilesSuccess());
}

}  // namespace
}  // namespace accountsdk
