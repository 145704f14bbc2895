// Friends at the local services: a request by name or from a search, accepted or declined,
// cancelled, a friendship ended; the three lists of each side follow, after a restart too, and
// what is not the signed-in player's to do is refused.

#include "services/friend_answers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/password_hash.h"

namespace services {
namespace {

using Json = nlohmann::json;

class FriendAnswersTest : public ::testing::Test {
 protected:
  FriendAnswersTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("friend-answers-" + std::to_string(::getpid()) + "-" + RandomHex(4))) {
    std::filesystem::create_directories(folder_);
    Open();
    ada_ = store_->CreateAccount("ada", "pw", AccountKind::Named).id;
    bram_ = store_->CreateAccount("bram", "pw", AccountKind::Named).id;
    cleo_ = store_->CreateAccount("cleo", "pw", AccountKind::Named).id;
  }
  ~FriendAnswersTest() override {
    answers_.reset();
    store_.reset();
    std::filesystem::remove_all(folder_);
  }

  void Open() {
    answers_.reset();
    store_.reset();
    store_.emplace(folder_ / "services.db");
    answers_.emplace(*store_);
  }

  ServiceReply Ask(const std::string& method, const std::string& path, int64_t account,
                   const std::string& query = {}) {
    ServiceRequest r;
    r.service = "online";
    r.method = method;
    r.path = path;
    if (!query.empty()) r.params.emplace("q", query);
    ServiceStore::Transaction t(*store_);
    const std::optional<ServiceReply> reply = answers_->Answer(r, account);
    t.Commit();
    EXPECT_TRUE(reply.has_value()) << method << " " << path;
    return reply.value_or(ServiceReply{});
  }
  ServiceReply Act(char action, int64_t other, int64_t by) {
    return Ask("POST", std::string("/actions/") + action + "/" + std::to_string(other), by);
  }
  // The names of a list of the account's.
  std::vector<std::string> Names(const std::string& path, int64_t by) {
    const ServiceReply reply = Ask("GET", path, by);
    EXPECT_EQ(reply.status, 200) << path;
    std::vector<std::string> names;
    for (const Json& user : Json::parse(reply.body)) names.push_back(user["name"]);
    return names;
  }
  using Names3 = std::vector<std::vector<std::string>>;
  // Friends, requests to the account, requests it made.
  Names3 Lists(int64_t by) {
    return {Names("/lists/a", by), Names("/lists/b", by), Names("/status", by)};
  }

  std::filesystem::path folder_;
  std::optional<ServiceStore> store_;
  std::optional<FriendAnswers> answers_;
  int64_t ada_ = 0;
  int64_t bram_ = 0;
  int64_t cleo_ = 0;
};

TEST_F(FriendAnswersTest, ARequestAcceptedMakesFriendsOnBothSidesAndStaysAfterARestart) {
  // Ada asks Bram by his name, Cleo from a search result.
  const ServiceReply found = Ask("GET", "/users/", ada_, "bram");
  ASSERT_EQ(found.status, 200) << found.body;
  EXPECT_EQ(Json::parse(found.body)["id"], bram_);
  ASSERT_EQ(Act('b', cleo_, ada_).status, 200);
  EXPECT_EQ(Lists(ada_), (Names3{{}, {}, {"bram", "cleo"}}));
  EXPECT_EQ(Lists(bram_), (Names3{{}, {"ada"}, {}}));

  ASSERT_EQ(Act('c', ada_, bram_).status, 200);  // Bram accepts
  ASSERT_EQ(Act('d', ada_, cleo_).status, 200);  // Cleo declines
  Open();
  EXPECT_EQ(Lists(ada_), (Names3{{"bram"}, {}, {}}));
  EXPECT_EQ(Lists(bram_), (Names3{{"ada"}, {}, {}}));
  EXPECT_EQ(Lists(cleo_), (Names3{{}, {}, {}}));
  // Asking a friend again changes nothing; ending it ends it for both.
  ASSERT_EQ(Act('b', bram_, ada_).status, 200);
  EXPECT_EQ(Lists(ada_), (Names3{{"bram"}, {}, {}}));
  ASSERT_EQ(Act('a', ada_, bram_).status, 200);
  EXPECT_EQ(Lists(ada_), (Names3{{}, {}, {}}));
}

TEST_F(FriendAnswersTest, TwoWhoAskEachOtherAreFriendsAndACancelledRequestIsGone) {
  ASSERT_EQ(Act('b', bram_, ada_).status, 200);
  ASSERT_EQ(Act('b', ada_, bram_).status, 200);
  EXPECT_EQ(Lists(ada_), (Names3{{"bram"}, {}, {}}));
  ASSERT_EQ(Act('b', cleo_, ada_).status, 200);
  ASSERT_EQ(Act('e', cleo_, ada_).status, 200);
  EXPECT_EQ(Lists(cleo_), (Names3{{}, {}, {}}));
  // What was cancelled can no longer be accepted.
  EXPECT_EQ(Act('c', ada_, cleo_).status, 404);
}

TEST_F(FriendAnswersTest, WhatIsNotThePlayersToDoIsRefused) {
  struct Case {
    const char* what;
    std::string method;
    std::string path;
    std::string query;
  };
  const std::vector<Case> cases = {
      {"accepting a request nobody made", "POST", "/actions/c/" + std::to_string(bram_), ""},
      {"asking oneself", "POST", "/actions/b/" + std::to_string(ada_), ""},
      {"asking an account that is not there", "POST", "/actions/b/999999", ""},
      {"an id that is no number", "POST", "/actions/b/bram", ""},
      {"an action the service has not", "POST", "/actions/z/" + std::to_string(bram_), ""},
      {"a name nobody has", "GET", "/users/", "nobody"},
      {"one's own name", "GET", "/users/", "ada"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(c.method, c.path, ada_, c.query).status, 404) << c.what;
  }
  EXPECT_EQ(Lists(ada_), (Names3{{}, {}, {}}));
  EXPECT_EQ(Lists(bram_), (Names3{{}, {}, {}}));
}

TEST_F(FriendAnswersTest, AFellowPlayerIsFoundByTheNameTheGameShows) {
  store_->SetOnlineName(bram_, "Bramble");
  const Json found = Json::parse(Ask("GET", "/users/", ada_, "Bramble").body);
  EXPECT_EQ(found["id"], bram_);
  EXPECT_EQ(found["name"], "Bramble");
  // Without an online name the account's own name is the one shown.
  EXPECT_EQ(Json::parse(Ask("GET", "/users/", ada_, "cleo").body)["id"], cleo_);
  // The name under an online name of its own is no longer shown, and nobody is found by it.
  const ServiceReply none = Ask("GET", "/users/", ada_, "bram");
  EXPECT_EQ(none.status, 404);
  EXPECT_EQ(Json::parse(none.body)["error"], "error.user_not_found");
}

TEST_F(FriendAnswersTest, TheSearchOffersChosenNamesOnlyInAnyLetterCase) {
  store_->SetOnlineName(cleo_, "Bramwell");
  // A phone account is shown by its number, a guest by a made-up name, until they choose one.
  store_->CreateAccount("13800001111", "", AccountKind::Phone);
  store_->CreateAccount("guestbram", "", AccountKind::Guest);
  const auto search = [this](const std::string& text, int64_t by) {
    const ServiceReply reply = Ask("GET", "/by-text/" + text, by);
    EXPECT_EQ(reply.status, 200) << text;
    const Json body = Json::parse(reply.body);
    EXPECT_EQ(body["limit"], FriendAnswers::kSearchLimit);
    std::vector<std::string> names;
    for (const Json& user : body["entries"]) names.push_back(user["name"]);
    return names;
  };
  EXPECT_EQ(search("BRAM", ada_), (std::vector<std::string>{"bram", "Bramwell"}));
  EXPECT_EQ(search("bram", bram_), (std::vector<std::string>{"Bramwell"})) << "not oneself";
  EXPECT_TRUE(search("1380", ada_).empty()) << "a phone number is never offered";
  EXPECT_TRUE(search("guest", ada_).empty());
}

}  // namespace
}  // namespace services
