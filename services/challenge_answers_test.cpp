// The weekly online challenge on the local services: its definition is the game's standard
// level, results posted for it make its ranking (each player's best), and the requests for
// challenges that are not there, or from another player, are refused.

#include "services/challenge_answers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "services/online_answers.h"
#include "services/password_hash.h"
#include "testing/source_tree/source_tree.h"

namespace services {
namespace {

using Json = nlohmann::json;

// Each test works on a store of its own in a fresh temporary folder, whose name joins the process
// id and a random suffix so that parallel runs do not meet. The level is read from the source
// tree's data folder and stays optional, so tests that need it assert it first.
class ChallengeAnswersTest : public ::testing::Test {
 protected:
  // The folder has to exist before the store opens its database in it, which is why the store is
  // an optional filled in the body and not in the initialiser list.
  ChallengeAnswersTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("challenge-answers-" + std::to_string(::getpid()) + "-" + RandomHex(4))) {
    std::filesystem::create_directories(folder_);
    store_.emplace(folder_ / "services.db");
    level_ = ChallengeLevel::Read(::testing_support::SourcePath("data"));
  }
  ~ChallengeAnswersTest() override {
    // The store goes first, so that its database is no longer open when the folder is removed.
    store_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Asks the challenge answers directly, with the account given as already signed in, so no
  // session is involved. A path they do not take fails the test here, and the empty reply handed
  // back lets the remaining checks run.
  ServiceReply Ask(ChallengeAnswers& answers, const std::string& method, const std::string& path,
                   int64_t account, const std::string& body = {}, std::string query = {}) {
    ServiceRequest r;
    r.service = "online";
    r.method = method;
    r.path = path;
    r.body = body;
    // The query is split at each '&' and then at the first '=': "page=-1&size=10" becomes page
    // "-1" and size "10".
    if (!query.empty()) {
      std::istringstream parts(query);
      std::string part;
      while (std::getline(parts, part, '&')) {
        r.params.emplace(part.substr(0, part.find('=')), part.substr(part.find('=') + 1));
      }
    }
    const std::optional<ServiceReply> reply = answers.Answer(r, account);
    EXPECT_TRUE(reply.has_value()) << path;
    return reply.value_or(ServiceReply{});
  }
  static Json Body(const ServiceReply& reply) { return Json::parse(reply.body); }
  Json Result(int64_t score, int32_t challenge, int32_t build, const std::string& log) const {
    return {{"score", score}, {"challenge", challenge}, {"build", build}, {"commands", log}};
  }

  std::filesystem::path folder_;
  std::optional<ServiceStore> store_;
  std::optional<ChallengeLevel> level_;
};

TEST_F(ChallengeAnswersTest, TheCurrentChallengePlaysTheGamesStandardLevelOnItsBuild) {
  ASSERT_TRUE(level_);
  ChallengeAnswers answers(*store_, level_);
  // Worked out from the clock, since the current challenge changes every week and a fixed id would
  // soon be wrong.
  const int32_t current = ChallengeAnswers::CurrentId(ServiceStore::Now());
  const Json challenge = Body(Ask(answers, "GET", "/d", 1));
  EXPECT_EQ(challenge["id"], current);
  EXPECT_LT(challenge["start"].get<int64_t>(), challenge["end"].get<int64_t>());
  EXPECT_TRUE(challenge["entries"].empty());

  const Json definition = Body(Ask(answers, "GET", "/f/" + std::to_string(current), 1));
  EXPECT_EQ(definition["build"], level_->build);
  const Json& entry = definition["Entry"];
  EXPECT_EQ(entry["Slot"], current);
  EXPECT_EQ(entry["Config"], level_->configText);
  // The seed is what sets one week's challenge apart from another on the same level: challenge 7
  // is expected to have seed 1007.
  EXPECT_EQ(entry["Level"]["Seed"], 1000 + current);
  EXPECT_EQ(entry["Level"]["BackgroundName"], Json::parse(level_->setupText)["BackgroundName"]);
  // Id 0 lies before the first challenge, current + 1 has not begun, and "x" is no number; each
  // gets the same 404.
  for (const std::string& path :
       {std::string("/f/0"), "/f/" + std::to_string(current + 1), std::string("/f/x")}) {
    EXPECT_EQ(Ask(answers, "GET", path, 1).status, 404) << path;
  }
  const Json page = Body(Ask(answers, "POST", "/challenges/page", 1, R"({"offset":0,"count":2})"));
  // Two rows are asked for, but in the first week only one challenge exists: with current 1 the
  // page holds 1 row, with current 5 it holds 2. The newest comes first.
  ASSERT_EQ(page.size(), std::min<std::size_t>(2, static_cast<std::size_t>(current)));
  EXPECT_EQ(page[0]["id"], current);
  // The offset and the count must be given; an empty object is refused and not read as a first
  // page.
  EXPECT_EQ(Ask(answers, "POST", "/challenges/page", 1, "{}").status, 400);
}

TEST_F(ChallengeAnswersTest, PostedResultsMakeTheRankingWithEachPlayersBest) {
  ASSERT_TRUE(level_);
  ChallengeAnswers answers(*store_, level_);
  const int32_t current = ChallengeAnswers::CurrentId(ServiceStore::Now());
  const std::string id = std::to_string(current);
  const Account ada = store_->CreateAccount("ada", "pw", AccountKind::Named);
  const Account bob = store_->CreateAccount("bob", "pw", AccountKind::Named);
  // Posts a result and gives back only the status. The command log carries the player's name, so
  // that a replay fetched later shows whose it is.
  const auto post = [&](const Account& a, int64_t score, int32_t challenge, int32_t build) {
    return Ask(answers, "POST", "/replays", a.id,
               Result(score, challenge, build, "log-" + a.username).dump())
        .status;
  };
  EXPECT_EQ(post(ada, 1200, current, level_->build), 200);
  EXPECT_EQ(post(bob, 3400, current, level_->build), 200);
  EXPECT_EQ(post(ada, 900, current, level_->build), 200);       // worse: 1200 stays
  EXPECT_EQ(post(ada, 9999, current - 1, level_->build), 400);  // an ended challenge
  EXPECT_EQ(post(ada, 9999, current, level_->build + 1), 400);  // another build
  // The score is text here and the other members are absent, so the body does not read as a
  // result.
  EXPECT_EQ(Ask(answers, "POST", "/replays", ada.id, R"({"score":"1"})").status, 400);

  // The highest score leads: bob's 3400, then ada's 1200. Neither her later 900 nor the refused
  // 9999 may have replaced it.
  const Json best = Body(Ask(answers, "GET", "/d", ada.id))["entries"];
  ASSERT_EQ(best.size(), 2u);
  EXPECT_EQ(best[0]["name"], "bob");
  EXPECT_EQ(best[1]["profit"], 1200);

  const Json own = Body(Ask(answers, "GET", "/e/" + std::to_string(ada.id) + "/" + id, ada.id));
  EXPECT_EQ(own["profit"], 1200);
  EXPECT_EQ(own["rank"], 2);
  // Bob does have a result, but the own-result path gives only the asking account's, so ada gets
  // 404 for his id.
  EXPECT_EQ(Ask(answers, "GET", "/e/" + std::to_string(bob.id) + "/" + id, ada.id).status, 404);

  // A page of -1 is answered as page 0, here with both players on it.
  const Json ranking =
      Body(Ask(answers, "GET", "/stores/" + id + "/page", ada.id, {}, "page=-1&size=10"));
  EXPECT_EQ(ranking["page"], 0);
  ASSERT_EQ(ranking["entries"].size(), 2u);
  EXPECT_EQ(ranking["entries"][1]["userId"], ada.id);
  EXPECT_EQ(Body(Ask(answers, "GET", "/stores/" + id + "/g", ada.id))["count"], 2);
  EXPECT_EQ(
      Body(Ask(answers, "GET", "/stores/" + id + "/list-a", ada.id, {}, "page=1&size=5")).size(),
      1u);

  // The entry id is taken from the ranking's first row, which is bob's, so ada is fetching another
  // player's replay: rankings and replays are open to each signed-in player, unlike the own-result
  // path.
  const int64_t entry = ranking["entries"][0]["entryId"];
  const Json replay =
      Body(Ask(answers, "GET", "/pair/" + id + "/" + std::to_string(entry), ada.id));
  EXPECT_EQ(replay["CommandLog"], "log-bob");
  EXPECT_EQ(replay["Entry"]["Slot"], current);
  EXPECT_EQ(Ask(answers, "GET", "/pair/" + id + "/999999", ada.id).status, 404);
}

// A player who is not signed in sees the week's challenge and its best results, and has no result
// of their own (so the game offers Play, which asks them to sign in); everything else still needs
// a session.
TEST_F(ChallengeAnswersTest, WithoutASessionOnlyTheCurrentChallengeShowsAndThereIsNoOwnResult) {
  ASSERT_TRUE(level_);
  // This test goes through the online answers, which decide what a request without a session may
  // reach; the challenge answers below serve only to post a result as ada.
  OnlineAnswers online(*store_, level_);
  const std::string id = std::to_string(ChallengeAnswers::CurrentId(ServiceStore::Now()));
  const Account ada = store_->CreateAccount("ada", "pw", AccountKind::Named);
  ChallengeAnswers answers(*store_, level_);
  // With a result in place, the 404 expected below for ada's own path cannot come from an empty
  // ranking.
  ASSERT_EQ(Ask(answers, "POST", "/replays", ada.id,
                Result(1200, std::stoi(id), level_->build, "log").dump())
                .status,
            200);
  // Sends a request that carries no session at all, inside a store transaction.
  const auto anonymous = [&](const std::string& method, const std::string& path) {
    ServiceRequest r;
    r.service = "online";
    r.method = method;
    r.path = path;
    ServiceStore::Transaction t(*store_);
    ServiceReply reply = online.Answer(r);
    t.Commit();
    return reply;
  };
  const ServiceReply current = anonymous("GET", "/d");
  ASSERT_EQ(current.status, 200);
  EXPECT_EQ(Body(current)["entries"][0]["name"], "ada");
  struct Case {
    const char* method;
    std::string path;
    int status;
  };
  // Two refusals are told apart: an own-result path gives 404, for account 0 and for ada's real id
  // alike, while what needs a session gives 401. The method counts too, as GET on "/d" is answered
  // and POST is not.
  for (const Case& c :
       {Case{"GET", "/e/0/" + id, 404}, Case{"GET", "/e/" + std::to_string(ada.id) + "/" + id, 404},
        Case{"GET", "/f/" + id, 401}, Case{"POST", "/replays", 401},
        Case{"GET", "/stores/" + id + "/page", 401}, Case{"POST", "/d", 401}}) {
    EXPECT_EQ(anonymous(c.method, c.path).status, c.status) << c.method << " " << c.path;
  }
}

TEST_F(ChallengeAnswersTest, WithoutTheGamesDataThereAreNoChallenges) {
  // The test's folder holds the database but no level files, so there is nothing to read.
  EXPECT_FALSE(ChallengeLevel::Read(folder_));
  ChallengeAnswers answers(*store_, std::nullopt);
  // Without a level a challenge path still gets a reply, a 404. A path that is not a challenge's,
  // such as "/profile", gets no reply at all, which leaves it to the caller's other answers.
  EXPECT_EQ(Ask(answers, "GET", "/d", 1).status, 404);
  ServiceRequest other;
  other.method = "GET";
  other.path = "/profile";
  EXPECT_FALSE(answers.Answer(other, 1).has_value());
}

}  // namespace
}  // namespace services
