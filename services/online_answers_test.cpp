// The online service's sign-in by the SDK's login: a session opens only for the caller who shows
// the login token the account service issued to that very account and still holds; a user id
// alone, another account's token, a replaced, expired or made-up one is refused, and no token is
// written to the log.

#include "services/online_answers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/codecs.h"
#include "services/password_hash.h"
#include "simulation/core/gzip.h"
#include "testing/log_capture/log_capture.h"

namespace services {
namespace {

using Json = nlohmann::json;

class OnlineAnswersTest : public ::testing::Test {
 protected:
  OnlineAnswersTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("online-answers-" + std::to_string(::getpid()) + "-" + RandomHex(4))) {
    std::filesystem::create_directories(folder_);
    store_.emplace(folder_ / "services.db");
    answers_.emplace(*store_, std::nullopt);
    ada_ = store_->CreateAccount("ada", "pw-ada", AccountKind::Named);
    bram_ = store_->CreateAccount("bram", "pw-bram", AccountKind::Named);
  }
  ~OnlineAnswersTest() override {
    answers_.reset();
    store_.reset();
    std::filesystem::remove_all(folder_);
  }

  ServiceReply Ask(const std::string& method, const std::string& path, const std::string& body,
                   const std::string& session = {}) {
    ServiceRequest r;
    r.service = "online";
    r.method = method;
    r.path = path;
    r.body = body;
    if (!session.empty()) r.headers.emplace("authorization", "Bearer " + session);
    ServiceStore::Transaction t(*store_);
    ServiceReply reply = answers_->Answer(r);
    t.Commit();
    return reply;
  }

  // Moves the account's login token's issue back by `seconds`, as time passing would.
  void AgeLoginToken(const Account& account, int64_t seconds) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / "services.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    EXPECT_EQ(
        sqlite3_prepare_v2(db, "UPDATE login_tokens SET issued_at = issued_at - ? WHERE sid = ?",
                           -1, &update, nullptr),
        SQLITE_OK);
    sqlite3_bind_int64(update, 1, seconds);
    sqlite3_bind_text(update, 2, account.sid.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    sqlite3_close(db);
  }

  std::filesystem::path folder_;
  std::optional<ServiceStore> store_;
  std::optional<OnlineAnswers> answers_;
  Account ada_;
  Account bram_;
};

TEST_F(OnlineAnswersTest, TheSdkSignInOpensASessionOnlyForTheAccountsOwnValidLoginToken) {
  ::testing_support::LogCapture log{"OnlineAnswers"};
  const std::string replaced = store_->IssueLoginToken(ada_.sid);
  const std::string adaToken = store_->IssueLoginToken(ada_.sid);
  const std::string bramToken = store_->IssueLoginToken(bram_.sid);
  struct Case {
    const char* name;
    Json body;
    int status;
  };
  const std::vector<Case> cases = {
      {"the user id alone", {{"userId", ada_.sid}, {"userName", "ada"}}, 401},
      {"an empty token", {{"userId", ada_.sid}, {"token", ""}}, 401},
      {"a token that is no text", {{"userId", ada_.sid}, {"token", 7}}, 401},
      {"another account's token", {{"userId", ada_.sid}, {"token", bramToken}}, 401},
      {"the token a later sign-in replaced", {{"userId", ada_.sid}, {"token", replaced}}, 401},
      {"a made-up token", {{"userId", ada_.sid}, {"token", std::string(48, '0')}}, 401},
      {"an unknown user id", {{"userId", "999"}, {"token", adaToken}}, 401},
      {"the account's own token", {{"userId", ada_.sid}, {"token", adaToken}}, 200},
      {"the user id as a number", {{"userId", std::stoll(bram_.sid)}, {"token", bramToken}}, 200},
  };
  for (const char* path : {"/login/sdk", "/login/sdk/callback"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(path) + ": " + c.name);
      const ServiceReply reply = Ask("POST", path, c.body.dump());
      ASSERT_EQ(reply.status, c.status) << reply.body;
      if (c.status != 200) {
        EXPECT_EQ(Json::parse(reply.body)["error"], "error.unknown_account");
        continue;
      }
      // The session is the named account's.
      const Json session = Json::parse(reply.body);
      EXPECT_EQ(session["id"], c.body["token"] == adaToken ? ada_.id : bram_.id);
      EXPECT_EQ(Ask("GET", "/session", "", session["token"]).status, 200);
    }
  }
  for (const std::string& token : {replaced, adaToken, bramToken}) {
    EXPECT_EQ(log.Text().find(token), std::string::npos) << log.Text();
  }
}

TEST_F(OnlineAnswersTest, ALoginTokenPastItsLifetimeNoLongerSignsIn) {
  const std::string token = store_->IssueLoginToken(ada_.sid);
  const std::string body = Json{{"userId", ada_.sid}, {"token", token}}.dump();
  AgeLoginToken(ada_, ServiceStore::kLoginTokenSeconds - 60);
  EXPECT_EQ(Ask("POST", "/login/sdk", body).status, 200);
  AgeLoginToken(ada_, 60);
  EXPECT_EQ(Ask("POST", "/login/sdk", body).status, 401);
}

// The game uploads its profile bundle as plain bytes and reads the cloud copy as one gzip member
// first: the copy comes back compressed, holding exactly the uploaded bytes; one stored already
// compressed comes back as it is, not compressed twice.
TEST_F(OnlineAnswersTest, TheProfileCopyComesBackAsOneGzipMemberOfTheUploadedBytes) {
  const std::string token = store_->IssueLoginToken(ada_.sid);
  const ServiceReply signIn =
      Ask("POST", "/login/sdk", Json{{"userId", ada_.sid}, {"token", token}}.dump());
  ASSERT_EQ(signIn.status, 200) << signIn.body;
  const std::string session = Json::parse(signIn.body)["token"];
  // A plain bundle that happens to hold the gzip magic inside.
  static constexpr char kPlain[] = "\x09\x00\x00\x00profile\x00\x1f\x8b bytes";
  const std::string plain(kPlain, sizeof kPlain - 1);
  const std::vector<uint8_t> plainBytes(plain.begin(), plain.end());
  const std::vector<uint8_t> packed = simulation::Gzip::Compress(plainBytes);
  for (const std::string& uploaded : {plain, std::string(packed.begin(), packed.end())}) {
    SCOPED_TRACE(uploaded == plain ? "plain" : "already compressed");
    ASSERT_EQ(Ask("POST", "/profile", uploaded, session).status, 200);
    const ServiceReply copy = Ask("GET", "/profile", "", session);
    ASSERT_EQ(copy.status, 200);
    const auto bytes =
        platform::phone::Base64DecodeStrict(Json::parse(copy.body)["data"].get<std::string>());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(simulation::Gzip::Decompress(*bytes, 1024), plainBytes);
  }
}

}  // namespace
}  // namespace services
