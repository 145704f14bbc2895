// The online campaigns on the local services: a campaign made with chosen players is listed for
// each of them, opens on the service's own base path with the game's short campaign, and every
// level result moves its member on and stays booked after a restart; what is not a member's, or
// not well formed, is refused, and a result sent again after a lost reply is booked once. The
// players asked along answer in their request lists, and the campaign starts once all have.

#include "services/campaign_answers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/password_hash.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "simulation/campaign/level_map_generator.h"
#include "testing/source_tree/source_tree.h"

namespace services {
namespace {

using Json = nlohmann::json;

constexpr const char* kBase = "https://localhost:47615";

class CampaignAnswersTest : public ::testing::Test {
 protected:
  CampaignAnswersTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("campaign-answers-" + std::to_string(::getpid()) + "-" + RandomHex(4))),
        files_(CampaignDefinitionFiles::Read(::testing_support::SourcePath("data"))) {
    std::filesystem::create_directories(folder_);
    Open();
    ada_ = store_->CreateAccount("ada", "pw-ada", AccountKind::Named).id;
    bram_ = store_->CreateAccount("bram", "pw-bram", AccountKind::Named).id;
    cleo_ = store_->CreateAccount("cleo", "pw-cleo", AccountKind::Named).id;
  }
  ~CampaignAnswersTest() override {
    answers_.reset();
    store_.reset();
    std::filesystem::remove_all(folder_);
  }

  // (Re)opens the store and the answers over the same database, as a restart does.
  void Open() {
    answers_.reset();
    store_.reset();
    store_.emplace(folder_ / "services.db");
    answers_.emplace(*store_, files_);
    answers_->SetBaseUrl(kBase);
  }

  ServiceReply Ask(const std::string& method, const std::string& path, int64_t account,
                   const std::string& body = {}, const std::string& query = {}) {
    ServiceRequest r;
    r.service = "online";
    r.method = method;
    r.path = path;
    r.body = body;
    if (!query.empty()) r.params.emplace("q", query);
    ServiceStore::Transaction t(*store_);
    const std::optional<ServiceReply> reply = answers_->Answer(r, account);
    t.Commit();
    EXPECT_TRUE(reply.has_value()) << method << " " << path;
    return reply.value_or(ServiceReply{});
  }
  static Json Body(const ServiceReply& reply) { return Json::parse(reply.body); }

  // A campaign made by `by`, the others asked to join.
  int64_t Invite(const std::vector<int64_t>& members, int64_t by) {
    const ServiceReply reply =
        Ask("POST", "/campaign/w", by, Json{{"participants", members}, {"kind", 0}}.dump());
    EXPECT_EQ(reply.status, 200) << reply.body;
    return Body(reply).value("id", int64_t{0});
  }
  int Answer(int64_t campaign, int64_t by, int answer) {
    return Ask("POST", "/games/" + std::to_string(campaign) + "/b" + std::to_string(answer), by)
        .status;
  }
  // A campaign made by `by` that every other member joined: it has started.
  int64_t Create(const std::vector<int64_t>& members, int64_t by) {
    const int64_t id = Invite(members, by);
    for (const int64_t member : members) {
      if (member != by) {
        EXPECT_EQ(Answer(id, member, 1), 200);
      }
    }
    return id;
  }
  // The request lists' ids, first and second, as the account screen reads them.
  std::pair<std::vector<int64_t>, std::vector<int64_t>> RequestIds(int64_t by) {
    const Json lists = Get("/campaign/w", by);
    std::pair<std::vector<int64_t>, std::vector<int64_t>> ids;
    for (const Json& r : lists["first"]) ids.first.push_back(r["id"].get<int64_t>());
    for (const Json& r : lists["second"]) ids.second.push_back(r["id"].get<int64_t>());
    return ids;
  }
  ServiceReply Result(int64_t campaign, int64_t by, int64_t profit, const std::string& log) {
    return Ask(
        "POST", "/campaigns/" + std::to_string(campaign) + "/results", by,
        Json{{"level", profit}, {"commands", log}, {"flag", 0}, {"text", ""}, {"build", 1}}.dump());
  }
  Json Get(const std::string& path, int64_t by) {
    const ServiceReply reply = Ask("GET", path, by);
    EXPECT_EQ(reply.status, 200) << path << ": " << reply.body;
    return reply.status == 200 ? Body(reply) : Json();
  }
  static Json MemberOf(const Json& members, int64_t account) {
    for (const Json& m : members) {
      if (m["userId"] == account) return m;
    }
    return Json();
  }

  std::filesystem::path folder_;
  std::optional<CampaignDefinitionFiles> files_;
  std::optional<ServiceStore> store_;
  std::optional<CampaignAnswers> answers_;
  int64_t ada_ = 0;
  int64_t bram_ = 0;
  int64_t cleo_ = 0;
};

// The notice list holds each account's own notices as the store keeps them, under the store's
// ids, and keeps them across a restart; a notice that does not read as a record is left out.
TEST_F(CampaignAnswersTest, TheNoticeListHoldsTheAccountsOwnNoticesUnderTheirIds) {
  EXPECT_EQ(Get("/games/list-b", ada_), Json::array());
  const int32_t first =
      store_->AddNotice(ada_, Json{{"picture", "menu.play"}, {"f1", true}, {"id", 99}}.dump());
  store_->AddNotice(bram_, Json{{"picture", "menu.quit"}}.dump());
  store_->AddNotice(ada_, "not a record");
  const int32_t last = store_->AddNotice(ada_, Json{{"picture", "menu.settings"}}.dump());
  Open();
  const Json list = Get("/games/list-b", ada_);
  ASSERT_EQ(list.size(), 2u) << list.dump();
  EXPECT_EQ(list[0]["id"], first);
  EXPECT_EQ(list[0]["picture"], "menu.play");
  EXPECT_EQ(list[0]["f1"], true);
  EXPECT_EQ(list[1]["id"], last);
  EXPECT_EQ(list[1]["picture"], "menu.settings");
  EXPECT_EQ(Get("/games/list-b", bram_).size(), 1u);
  EXPECT_EQ(Get("/games/list-b", cleo_), Json::array());
}

TEST_F(CampaignAnswersTest, AMadeCampaignIsListedForEachMemberAndOpensOnTheGamesShortCampaign) {
  ASSERT_TRUE(files_);
  const int64_t id = Create({ada_, bram_}, ada_);
  // Campaign ids are the game's save slots of the campaign: clear of its offline slots.
  EXPECT_GE(id, 1001);

  for (const int64_t member : {ada_, bram_}) {
    const Json list = Get("/games/list", member);
    ASSERT_EQ(list.size(), 1u);
    const Json& entry = list[0];
    EXPECT_EQ(entry["id"], id);
    EXPECT_EQ(entry["definition"], kBase);
    EXPECT_EQ(entry["memberIds"], Json::array({ada_, bram_}));
    EXPECT_EQ(entry["participants"][1]["name"], "bram");
    // Its row reads the first round of the campaign's rounds, as the campaign's own state does.
    EXPECT_EQ(entry["round"], 1);
    EXPECT_EQ(entry["count"], 1);
    EXPECT_EQ(entry["counted"], true);
    EXPECT_EQ(entry["second"], files_->rounds);
    // The files the entry names are the game's short campaign, which the game's reader takes
    // whole again.
    const Json definition =
        Json::parse(Get("/files/" + entry["definitionFile"].get<std::string>() + "/" +
                            std::to_string(entry["definitionVersion"].get<int32_t>()),
                        member)["text"]
                        .get<std::string>());
    const Json config =
        Json::parse(Get("/campaign-files/" + entry["configFile"].get<std::string>() + "/" +
                            std::to_string(entry["configVersion"].get<int32_t>()),
                        member)["text"]
                        .get<std::string>());
    // The account screen's lists read the definition alone, the campaign with the config in its
    // place.
    EXPECT_EQ(simulation::ReadCampaignDefinitionJson(definition.dump()).Name, "Short campaign");
    Json whole = definition;
    whole["LevelConfig"] = config;
    EXPECT_EQ(simulation::ReadCampaignDefinitionJson(whole.dump()).Name, "Short campaign");
  }
  EXPECT_TRUE(Get("/games/list", cleo_).empty());
  EXPECT_EQ(Get("/slots/" + std::to_string(id), bram_)["definition"], kBase);
  EXPECT_EQ(Get("/games", ada_)["slot"], id);
  EXPECT_EQ(Get("/items/Short%20campaign/" + std::to_string(id), bram_)["startMoney"],
            files_->startMoney);
  EXPECT_EQ(Ask("GET", "/items/Short%20campaign/" + std::to_string(id), cleo_).status, 404);

  const Json state = Get("/campaigns/" + std::to_string(id), bram_);
  EXPECT_EQ(state["round"], 1);
  EXPECT_EQ(state["money"], files_->startMoney);
  // The share points at stake in the round, by the campaign's rule: with none, two members
  // would be decided by their money from the start.
  ASSERT_TRUE(files_->definition);
  EXPECT_EQ(state["finalValue"],
            files_->definition->GetRoundValueRule().Generate(static_cast<uint64_t>(id)).at(0));
  EXPECT_GT(state["finalValue"], 0);
  ASSERT_EQ(state["members"].size(), 2u);
  EXPECT_EQ(state["members"][0]["name"], "ada");
  EXPECT_EQ(state["members"][1]["slot"], 1);
  // Each member owns its seat's entry of the first round, and plays it.
  ASSERT_EQ(state["entries"].size(), 2u);
  EXPECT_EQ(state["entries"][1]["owner"], 1);
  EXPECT_EQ(state["entries"][1]["index"], 1);
  EXPECT_EQ(state["entries"][1]["released"], false);
  const Json level = Get("/campaigns/" + std::to_string(id) + "/level-state", ada_);
  EXPECT_EQ(MemberOf(level["members"], bram_)["round"], 1);
  EXPECT_EQ(MemberOf(level["members"], bram_)["finished"], 0);
  // Both members play the same level in a round.
  EXPECT_EQ(Get("/campaigns/" + std::to_string(id) + "/level-entry", ada_),
            Get("/campaigns/" + std::to_string(id) + "/level-entry", bram_));
}

// The short campaign's map has a level for three seats a round: a fourth member owns none of
// them (no entry of another member's beside it), and still plays the round's level.
TEST_F(CampaignAnswersTest, AMemberBeyondTheMapsSeatsOwnsNoEntryOfTheRound) {
  ASSERT_TRUE(files_);
  ASSERT_EQ(files_->seats, 3);
  const int64_t dora = store_->CreateAccount("dora", "pw-dora", AccountKind::Named).id;
  const int64_t id = Create({ada_, bram_, cleo_, dora}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  const Json state = Get(campaign, dora);
  ASSERT_EQ(state["members"].size(), 4u);
  const int32_t doraSlot = MemberOf(state["members"], dora)["slot"].get<int32_t>();
  std::map<int32_t, int32_t> ownerOf;  // entry index -> owner slot
  for (const Json& e : state["entries"]) {
    EXPECT_NE(e["owner"], doraSlot);
    EXPECT_TRUE(ownerOf.emplace(e["index"].get<int32_t>(), e["owner"].get<int32_t>()).second)
        << "two owners of the entry " << e["index"];
  }
  EXPECT_EQ(ownerOf.size(), 3u);
  EXPECT_EQ(Ask("GET", campaign + "/level-entry", dora).status, 200);
}

TEST_F(CampaignAnswersTest, AResultMovesItsMemberOnAndStaysBookedAfterARestart) {
  ASSERT_TRUE(files_);
  const int64_t id = Create({ada_, bram_}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  const Json entryBefore = Get(campaign + "/level-entry", ada_);
  ASSERT_EQ(Result(id, ada_, 1500, "log-1").status, 200);

  Open();
  const Json state = Get(campaign, ada_);
  EXPECT_EQ(state["round"], 2);
  EXPECT_EQ(state["money"], files_->startMoney + 1500);
  // Her first round's entry is played and given back; the second round's is hers.
  std::vector<std::pair<int32_t, bool>> adasEntries;
  for (const Json& e : state["entries"]) {
    if (e["owner"] == 0) adasEntries.emplace_back(e["index"].get<int32_t>(), e["released"]);
  }
  EXPECT_EQ(adasEntries,
            (std::vector<std::pair<int32_t, bool>>{{0, true}, {files_->seats, false}}));
  // The other member still plays round 1 with its own money; each one's row says its own round.
  EXPECT_EQ(Get(campaign, bram_)["round"], 1);
  EXPECT_EQ(Get("/games/list", ada_)[0]["count"], 2);
  EXPECT_EQ(Get("/games/list", bram_)[0]["count"], 1);
  EXPECT_EQ(Get(campaign, bram_)["money"], files_->startMoney);
  const Json level = Get(campaign + "/level-state", bram_);
  EXPECT_EQ(MemberOf(level["members"], ada_)["round"], 2);
  // Her marks reach the round she played; her new round is open to her.
  EXPECT_EQ(MemberOf(level["members"], ada_)["markB"], 1);
  EXPECT_EQ(MemberOf(level["members"], bram_)["markB"], 0);
  EXPECT_NE(Get(campaign + "/level-entry", ada_), entryBefore);
}

// Level N's record is round N's: as one member asks for it, another member's result of that
// round, there once every member has played the round, so that what the game keeps for good is
// the round's whole outcome whoever booked first.
TEST_F(CampaignAnswersTest, ALevelsRecordIsItsRoundsResultOfAnotherMemberOnceAllHavePlayedIt) {
  ASSERT_TRUE(files_);
  ASSERT_GE(files_->rounds, 2);
  const int64_t id = Create({ada_, bram_}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  // Ada plays two rounds before Bram plays his first.
  ASSERT_EQ(Result(id, ada_, 1500, "a-1").status, 200);
  ASSERT_EQ(Result(id, ada_, 300, "a-2").status, 200);
  for (const int64_t by : {ada_, bram_}) {
    EXPECT_EQ(Ask("GET", campaign + "/levels/1", by).status, 404) << "before Bram played it";
  }
  const ServiceReply bram = Result(id, bram_, 900, "b-1");
  ASSERT_EQ(bram.status, 200);
  EXPECT_EQ(Body(bram)["level"], 1);

  Open();
  struct Case {
    const char* asks;
    int64_t by;
    int64_t user;
    int32_t owner;
    int64_t money;
  };
  const Case cases[] = {
      {"ada", ada_, bram_, 1, files_->startMoney + 900},
      {"bram", bram_, ada_, 0, files_->startMoney + 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asks);
    const Json record = Get(campaign + "/levels/1", c.by);
    EXPECT_EQ(record["level"], 1);
    EXPECT_EQ(record["result"]["round"], 1);
    EXPECT_EQ(record["result"]["userId"], c.user);
    EXPECT_EQ(record["result"]["owner"], c.owner);
    EXPECT_EQ(record["result"]["money"], c.money);
  }
  // Only Ada has played round 2.
  EXPECT_EQ(Ask("GET", campaign + "/levels/2", bram_).status, 404);
  EXPECT_EQ(Ask("GET", campaign + "/levels/2", ada_).status, 404);
}

// With more than one other member a record holds the one with the most money after the round,
// the lower seat of two alike.
TEST_F(CampaignAnswersTest, OfSeveralOtherMembersALevelsRecordHoldsTheRichest) {
  ASSERT_TRUE(files_);
  const int64_t id = Create({ada_, bram_, cleo_}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  ASSERT_EQ(Result(id, ada_, 900, "a-1").status, 200);
  ASSERT_EQ(Result(id, bram_, 500, "b-1").status, 200);
  ASSERT_EQ(Result(id, cleo_, 900, "c-1").status, 200);
  const std::pair<int64_t, int64_t> cases[] = {{ada_, cleo_}, {bram_, ada_}, {cleo_, ada_}};
  for (const auto& [by, user] : cases) {
    EXPECT_EQ(Get(campaign + "/levels/1", by)["result"]["userId"], user) << "asked by " << by;
  }
}

TEST_F(CampaignAnswersTest, LoansOfTheRoundAreKeptAndTheResultChargesThemBackWithInterest) {
  ASSERT_TRUE(files_ && files_->definition);
  const int64_t amount = files_->definition->LoanUnitAmount;
  ASSERT_GT(amount, 0);
  const int64_t id = Create({ada_, bram_}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  const ServiceReply taken = Ask("POST", campaign + "/loans/take/2", ada_, "\"\"");
  ASSERT_EQ(taken.status, 200) << taken.body;
  EXPECT_EQ(Body(taken)["money"], files_->startMoney + 2 * amount);

  Open();  // kept across a restart
  Json state = Get(campaign, ada_);
  EXPECT_EQ(state["money"], files_->startMoney + 2 * amount);
  EXPECT_EQ(state["loanUnits"], 2);
  EXPECT_EQ(Get(campaign, bram_)["loanUnits"], 0);
  // Only what was taken is repaid.
  EXPECT_EQ(Ask("POST", campaign + "/loans/repay/3", ada_, "\"\"").status, 400);
  ASSERT_EQ(Ask("POST", campaign + "/loans/repay/1", ada_, "\"\"").status, 200);
  state = Get(campaign, ada_);
  EXPECT_EQ(state["money"], files_->startMoney + amount);
  EXPECT_EQ(state["loanUnits"], 1);

  // The round's result: the level's profit, less the unit still owed with its interest.
  ASSERT_EQ(Result(id, ada_, 500, "log-1").status, 200);
  const int64_t owed = files_->definition->GetLoanRepayment({}, 1);
  EXPECT_GT(owed, amount);
  state = Get(campaign, ada_);
  EXPECT_EQ(state["money"], files_->startMoney + amount + 500 - owed);
  EXPECT_EQ(state["loanUnits"], 0);
  ASSERT_EQ(Result(id, bram_, 0, "b-1").status, 200);
  EXPECT_EQ(Get(campaign + "/levels/1", bram_)["result"]["money"], state["money"]);
}

TEST_F(CampaignAnswersTest, TheShopSellsWhatTheGameWouldAndKeepsItAcrossARestart) {
  ASSERT_TRUE(files_ && files_->definition);
  ASSERT_EQ(files_->startMoney, 6000);
  const int64_t id = Create({ada_, bram_}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  // The short campaign's shop: 0 cheap-scanners 1500, 1 survey-team 2500, 2 pump-licence 4000
  // (from round 2, needs survey-team), 3 low-rates 2000. Each step in turn, by ada.
  struct Step {
    const char* what;
    std::string path;
    std::string body;
    int status;
    int64_t moneyAfter;
  };
  const std::vector<Step> steps = {
      {"an upgrade", campaign + "/upgrades", "\"survey-team\"", 200, 3500},
      {"the same upgrade again", campaign + "/upgrades", "\"survey-team\"", 400, 3500},
      {"an item before its first round", campaign + "/round-items/2", "\"\"", 400, 3500},
      {"an upgrade the shop does not have", campaign + "/upgrades", "\"gold-mine\"", 400, 3500},
      {"an upgrade named by no text", campaign + "/upgrades", "42", 400, 3500},
      {"a round item past the shop's list", campaign + "/round-items/4", "\"\"", 400, 3500},
      {"a round item of a negative index", campaign + "/round-items/-1", "\"\"", 400, 3500},
      {"a round item by its index", campaign + "/round-items/0", "\"\"", 200, 2000},
      {"an upgrade for all the money left", campaign + "/upgrades", "\"low-rates\"", 200, 0},
      {"a round payment without money", campaign + "/slot-data/arg", "1", 400, 0},
  };
  for (const Step& step : steps) {
    const ServiceReply reply = Ask("POST", step.path, ada_, step.body);
    EXPECT_EQ(reply.status, step.status) << step.what << ": " << reply.body;
    EXPECT_EQ(Get(campaign, ada_)["money"], step.moneyAfter) << step.what;
  }
  Open();
  const Json state = Get(campaign, ada_);
  EXPECT_EQ(state["money"], 0);
  EXPECT_EQ(state["ownedIds"], Json::array({"survey-team", "cheap-scanners", "low-rates"}));
  // Another member's purse is its own; one who is no member buys nothing.
  EXPECT_EQ(Get(campaign, bram_)["money"], 6000);
  EXPECT_EQ(Get(campaign, bram_)["ownedIds"], Json::array());
  EXPECT_EQ(Ask("POST", campaign + "/upgrades", cleo_, "\"survey-team\"").status, 404);
  // The result of the round keeps the items; the next round opens the item that waited for it.
  ASSERT_EQ(Result(id, ada_, 4000, "log-1").status, 200);
  ASSERT_EQ(Ask("POST", campaign + "/round-items/2", ada_, "\"\"").status, 200);
  EXPECT_EQ(Get(campaign, ada_)["ownedIds"].size(), 4u);
  EXPECT_EQ(Get(campaign, ada_)["money"], 0);
}

TEST_F(CampaignAnswersTest, ARoundPaymentTakesOnlyMoneyTheLoansDoNotHold) {
  ASSERT_TRUE(files_ && files_->definition);
  const int64_t amount = files_->definition->LoanUnitAmount;
  const int64_t id = Create({ada_, bram_}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  ASSERT_EQ(Ask("POST", campaign + "/loans/take/1", bram_, "\"\"").status, 200);
  const int64_t money = files_->startMoney + amount;
  // What the loan brought is not the member's to pay with.
  const std::string spare = std::to_string(money - amount);
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  const std::vector<Case> cases = {
      {"more than the money less the loans", std::to_string(money - amount + 1), 400},
      {"nothing", "0", 400},
      {"a negative amount", "-5", 400},
      {"an amount that is no number", "\"1500\"", 400},
      {"no body", "", 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask("POST", campaign + "/slot-data/arg", bram_, c.body).status, c.status) << c.what;
  }
  EXPECT_EQ(Get(campaign, bram_)["money"], money);
  const ServiceReply paid = Ask("POST", campaign + "/slot-data/arg", bram_, spare);
  ASSERT_EQ(paid.status, 200) << paid.body;
  EXPECT_EQ(Body(paid)["money"], amount);
  EXPECT_EQ(Body(paid)["loanUnits"], 1);
  // No unit is ever a member's to sell; a charge used keeps nothing and answers the state.
  EXPECT_EQ(Ask("POST", campaign + "/units/sell", bram_, "\"\"").status, 400);
  EXPECT_EQ(Ask("POST", campaign + "/slot-data", bram_, "\"\"").status, 200);
  EXPECT_EQ(Get(campaign, bram_)["money"], amount);
}

TEST_F(CampaignAnswersTest, TheCardGameIsDealtOnceARoundAndPaysOnlyForRightGuesses) {
  ASSERT_TRUE(files_ && files_->definition);
  const simulation::CampaignDefinition& d = *files_->definition;
  ASSERT_EQ(d.CardGameCardCount, 5);
  const int32_t stage = d.GetStageIndexOfRound(1);
  ASSERT_GE(stage, 0);
  const int64_t stake = d.CardGamePrices.at(static_cast<std::size_t>(stage));
  const int64_t prize = d.CardGameRewards.at(static_cast<std::size_t>(stage));
  const int64_t id = Create({ada_, bram_}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  EXPECT_EQ(Ask("POST", campaign + "/slot-list", ada_, "\"\"").status, 400) << "before the deal";

  // The deal shows its first card only, the same at every ask; its cards are a pack's.
  const Json dealt = Get(campaign + "/card-game", ada_);
  ASSERT_EQ(dealt["Cards"].size(), 2u);
  EXPECT_LT(dealt["Cards"][0], 4);
  EXPECT_LT(dealt["Cards"][1], 13);
  EXPECT_EQ(dealt["Started"], false);
  EXPECT_EQ(dealt["CurrentIndex"], 0);
  EXPECT_EQ(Get(campaign + "/card-game", ada_), dealt);
  EXPECT_EQ(Ask("GET", campaign + "/card-game", cleo_).status, 404);

  // Known cards in place of the drawn ones (suit, rank pairs): ranks 5 9 2 2 and 1 2 3 4 5.
  const auto deal = [&](int64_t account, std::vector<int32_t> ranks) {
    Json deck = Json::array();
    for (const int32_t rank : ranks) deck.insert(deck.end(), {1, rank});
    store_->SetCampaignCardGame(id, account, files_->startMoney,
                                Json{{"round", 1},
                                     {"deck", deck},
                                     {"shown", 1},
                                     {"started", false},
                                     {"won", false},
                                     {"lost", false}}
                                    .dump());
  };
  deal(ada_, {5, 9, 2, 2, 7});
  struct Guess {
    std::string path;
    int64_t by;
    int status;
    bool lost;
    bool won;
    int64_t moneyAfter;
  };
  const std::string higher = campaign + "/slot-list";
  const std::string lower = "/campaigns/list";
  const int64_t start = files_->startMoney;
  const std::vector<Guess> adas = {
      {higher, ada_, 200, false, false, start - stake},  // 9 > 5; the stake goes with it
      {lower, ada_, 200, false, false, start - stake},   // 2 < 9
      {lower, ada_, 200, true, false, start - stake},    // 2 is not below 2: lost
      {higher, ada_, 400, true, false, start - stake},   // the game is over
  };
  for (std::size_t i = 0; i < adas.size(); ++i) {
    const Guess& g = adas[i];
    const ServiceReply reply = Ask("POST", g.path, g.by, "\"\"");
    ASSERT_EQ(reply.status, g.status) << "guess " << i << ": " << reply.body;
    if (g.status == 200) {
      EXPECT_EQ(Body(reply)["Cards"].size(), 2 * (i + 2)) << i;
      EXPECT_EQ(Body(reply)["Lost"], g.lost) << i;
      EXPECT_EQ(Body(reply)["Won"], g.won) << i;
    }
    EXPECT_EQ(Get(campaign, ada_)["money"], g.moneyAfter) << i;
  }
  const Json over = Get(campaign + "/card-game", ada_);
  EXPECT_EQ(over["Lost"], true);
  EXPECT_EQ(over["Started"], true);
  EXPECT_EQ(over["CurrentIndex"], 3);

  // The game's last card turned by a right guess wins the reward, once.
  deal(bram_, {1, 2, 3, 4, 5});
  for (int i = 0; i < 4; ++i) {
    const ServiceReply reply = Ask("POST", higher, bram_, "\"\"");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(Body(reply)["Won"], i == 3);
  }
  EXPECT_EQ(Get(campaign, bram_)["money"], start - stake + prize);
  EXPECT_EQ(Ask("POST", higher, bram_, "\"\"").status, 400);

  // A kept game that does not read is none: no guess is taken on it, and a new one is dealt.
  for (const char* kept : {R"({"round":1,"deck":[1,5,1,9],"shown":0})",
                           R"({"round":1,"deck":[1,5,"x",9],"shown":1})"}) {
    store_->SetCampaignCardGame(id, bram_, start, kept);
    EXPECT_EQ(Ask("POST", higher, bram_, "\"\"").status, 400) << kept;
    EXPECT_EQ(Get(campaign + "/card-game", bram_)["Cards"].size(), 2u) << kept;
  }

  // The next round deals a new game.
  ASSERT_EQ(Result(id, ada_, 0, "log-1").status, 200);
  const Json next = Get(campaign + "/card-game", ada_);
  EXPECT_EQ(next["Started"], false);
  EXPECT_EQ(next["Cards"].size(), 2u);
}

TEST_F(CampaignAnswersTest, AStageAuctionTakesOneListAMemberAndShowsTheRoundOnceAllHadTheirSay) {
  ASSERT_TRUE(files_ && files_->definition);
  const simulation::CampaignDefinition& d = *files_->definition;
  // The first round before one of a stage.
  int32_t round = 1;
  while (round < files_->rounds &&
         (d.GetStageIndexOfRound(round) < 0 || d.GetStageIndexOfRound(round + 1) < 0)) {
    ++round;
  }
  ASSERT_LT(round, files_->rounds);
  const int64_t id = Create({ada_, bram_, cleo_}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  for (int32_t r = 1; r < round; ++r) {
    for (const int64_t m : {ada_, bram_, cleo_}) {
      ASSERT_EQ(Result(id, m, 0, "log" + std::to_string(r)).status, 200);
    }
  }
  // The entries of the round's stage on the campaign's map, as the game generates them.
  const int32_t stage = d.GetStageIndexOfRound(round);
  std::vector<int32_t> onStage;
  std::optional<int32_t> offStage;
  const auto levels = d.GetLevelGenerator().Generate(static_cast<uint64_t>(id));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].StageIndex == stage) {
      onStage.push_back(static_cast<int32_t>(i));
    } else {
      offStage = static_cast<int32_t>(i);
    }
  }
  ASSERT_GE(onStage.size(), 2u);
  const int32_t a = onStage[0];
  const int32_t b = onStage[1];
  const int64_t money = Get(campaign, ada_)["money"].get<int64_t>();
  ASSERT_GT(money, 500);
  const auto bid = [](int64_t entry, int64_t value, int64_t seat) {
    return Json{{"entryId", entry}, {"value", value}, {"seat", seat}};
  };
  const std::string bids = campaign + "/start-entries";
  struct Case {
    const char* what;
    std::string body;
  };
  std::vector<Case> refused = {
      {"a list that is no list", bid(a, 100, 1).dump()},
      {"an empty list", "[]"},
      {"an entry twice", Json::array({bid(a, 100, 1), bid(a, 50, 2)}).dump()},
      {"a bid of nothing", Json::array({bid(a, 0, 1)}).dump()},
      {"a bid beyond the money", Json::array({bid(a, money + 1, 1)}).dump()},
      {"an entry past the map's",
       Json::array({bid(static_cast<int64_t>(levels.size()), 100, 1)}).dump()},
      {"a bid without its value", Json::array({Json{{"entryId", a}, {"seat", 1}}}).dump()},
  };
  if (offStage)
    refused.push_back({"an entry of another stage", Json::array({bid(*offStage, 100, 1)}).dump()});
  for (const Case& c : refused) {
    EXPECT_EQ(Ask("POST", bids, ada_, c.body).status, 400) << c.what;
  }
  EXPECT_EQ(Ask("GET", campaign + "/stage-bids/" + std::to_string(round), ada_).status, 404);

  // Her list: its highest bid is taken; the same list again is the one taken.
  const std::string adas = Json::array({bid(a, 300, 1), bid(b, 200, 2)}).dump();
  ASSERT_EQ(Ask("POST", bids, ada_, adas).status, 200);
  EXPECT_EQ(Get(campaign, ada_)["money"], money - 300);
  ASSERT_EQ(Ask("POST", bids, ada_, adas).status, 200);
  EXPECT_EQ(Get(campaign, ada_)["money"], money - 300);
  EXPECT_EQ(Ask("POST", bids, ada_, Json::array({bid(b, 10, 1)}).dump()).status, 400);
  // Not shown while bram has not had his say; cleo has played past the round without a list.
  ASSERT_EQ(Result(id, cleo_, 0, "cleo-past").status, 200);
  EXPECT_EQ(Ask("GET", campaign + "/stage-bids/" + std::to_string(round), ada_).status, 404);
  ASSERT_EQ(Ask("POST", bids, bram_, Json::array({bid(b, 500, 1)}).dump()).status, 200);

  Open();
  const Json record = Get(campaign + "/stage-bids/" + std::to_string(round), bram_);
  EXPECT_EQ(record["round"], round);
  EXPECT_EQ(record["claims"], Json::array({std::min(a, b), std::max(a, b)}));
  ASSERT_EQ(record["members"].size(), 2u);
  EXPECT_EQ(record["members"][0]["slot"], 0);
  EXPECT_EQ(record["members"][0]["money"], money);
  EXPECT_EQ(record["members"][0]["bids"], Json::parse(adas));
  EXPECT_EQ(record["members"][1]["slot"], 1);
  EXPECT_EQ(Ask("GET", campaign + "/stage-bids/" + std::to_string(round), 999999).status, 404);
  // A round nobody sent a list in has no record.
  EXPECT_EQ(Ask("GET", campaign + "/stage-bids/" + std::to_string(round + 1), ada_).status, 404);
}

TEST_F(CampaignAnswersTest, AResultSentAgainAfterALostReplyIsBookedOnce) {
  ASSERT_TRUE(files_);
  const int64_t id = Create({ada_, bram_}, ada_);
  ASSERT_EQ(Result(id, ada_, 700, "log-a").status, 200);
  const ServiceReply again = Result(id, ada_, 700, "log-a");
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(Body(again)["error"], "error.result_taken");
  EXPECT_EQ(store_->CampaignResultCount(id), 1);
  EXPECT_EQ(Get("/campaigns/" + std::to_string(id), ada_)["round"], 2);
  // A skipped level's empty log says nothing of which level it was: each one is booked.
  ASSERT_EQ(Result(id, ada_, 2000, "").status, 200);
  ASSERT_EQ(Result(id, ada_, 2000, "").status, 200);
  EXPECT_EQ(store_->CampaignResultCount(id), 3);
}

TEST_F(CampaignAnswersTest, TheLastRoundsResultsGiveTheFinishingPlacesAndNoMoreAreTaken) {
  ASSERT_TRUE(files_);
  ASSERT_GT(files_->rounds, 0);
  const int64_t id = Create({ada_, bram_}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  for (int32_t round = 1; round <= files_->rounds; ++round) {
    ASSERT_EQ(Result(id, bram_, 10, "b" + std::to_string(round)).status, 200);
  }
  for (int32_t round = 1; round <= files_->rounds; ++round) {
    ASSERT_EQ(Result(id, ada_, 10, "a" + std::to_string(round)).status, 200);
  }
  const Json level = Get(campaign + "/level-state", ada_);
  EXPECT_EQ(MemberOf(level["members"], bram_)["finished"], 1);
  EXPECT_EQ(MemberOf(level["members"], ada_)["finished"], 2);
  EXPECT_EQ(Result(id, ada_, 10, "late").status, 400);
  // Nothing is at stake past the last round.
  EXPECT_EQ(Get(campaign, ada_)["finalValue"], 0);
  // A finished campaign is no longer the one the account screen starts.
  EXPECT_EQ(Ask("GET", "/games", ada_).status, 404);
}

TEST_F(CampaignAnswersTest, RequestsThatAreNotAMembersOrNotWellFormedAreRefused) {
  ASSERT_TRUE(files_);
  const int64_t id = Create({ada_, bram_}, ada_);
  const std::string campaign = "/campaigns/" + std::to_string(id);
  struct Case {
    const char* what;
    std::string method;
    std::string path;
    int64_t by;
    std::string body;
    int status;
  };
  const std::vector<Case> cases = {
      {"an unknown participant", "POST", "/campaign/w", ada_,
       Json{{"participants", {ada_, 999999}}}.dump(), 400},
      {"a participant twice", "POST", "/campaign/w", ada_,
       Json{{"participants", {ada_, bram_, bram_}}}.dump(), 400},
      {"a campaign without its maker", "POST", "/campaign/w", ada_,
       Json{{"participants", {bram_, cleo_}}}.dump(), 400},
      {"a campaign of one", "POST", "/campaign/w", ada_, Json{{"participants", {ada_}}}.dump(),
       400},
      {"participants that are no ids", "POST", "/campaign/w", ada_,
       Json{{"participants", {"ada", "bram"}}}.dump(), 400},
      {"a body that is no record", "POST", "/campaign/w", ada_, "[1, 2]", 400},
      {"another's state", "GET", campaign, cleo_, "", 404},
      {"another's slot", "GET", "/slots/" + std::to_string(id), cleo_, "", 404},
      {"another's level record", "GET", campaign + "/levels/1", cleo_, "", 404},
      {"a result to another's campaign", "POST", campaign + "/results", cleo_,
       Json{{"level", 5}, {"commands", "x"}}.dump(), 404},
      {"a result without its log", "POST", campaign + "/results", ada_, Json{{"level", 5}}.dump(),
       400},
      {"a result whose profit is no number", "POST", campaign + "/results", ada_,
       Json{{"level", "5"}, {"commands", "x"}}.dump(), 400},
      {"a campaign that is not there", "GET", "/campaigns/4242", ada_, "", 404},
      {"a slot id that is no number", "GET", "/slots/abc", ada_, "", 404},
      {"a file of another version", "GET", "/files/short/99", ada_, "", 404},
      {"a file that is not there", "GET", "/files/other/1", ada_, "", 404},
      {"a loan in another's campaign", "POST", campaign + "/loans/take/1", cleo_, "", 404},
      {"a loan of no units", "POST", campaign + "/loans/take/0", ada_, "", 400},
      {"a loan of units that are no number", "POST", campaign + "/loans/take/x", ada_, "", 400},
      {"a loan beyond the bank's", "POST", campaign + "/loans/take/1001", ada_, "", 400},
      {"a repayment of nothing taken", "POST", campaign + "/loans/repay/1", ada_, "", 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(c.method, c.path, c.by, c.body).status, c.status) << c.what;
  }
  // Nothing of it was made or booked.
  EXPECT_EQ(store_->CampaignsOf(cleo_).size(), 0u);
  EXPECT_EQ(store_->CampaignsOf(ada_).size(), 1u);
  EXPECT_EQ(store_->CampaignResultCount(id), 0);
}

TEST_F(CampaignAnswersTest, TheInvitedAnswerInTheirListsAndTheCampaignStartsOnceAllHaveAnswered) {
  ASSERT_TRUE(files_);
  const int64_t dora = store_->CreateAccount("dora", "pw-dora", AccountKind::Named).id;
  const int64_t id = Invite({ada_, bram_, cleo_, dora}, ada_);
  using Ids = std::vector<int64_t>;
  using Lists = std::pair<Ids, Ids>;
  EXPECT_EQ(RequestIds(ada_), Lists({}, {id}));
  for (const int64_t asked : {bram_, cleo_, dora}) EXPECT_EQ(RequestIds(asked), Lists({id}, {}));
  // The request names every participant: the seated with the first mark.
  const Json request = Get("/campaign/w", bram_)["first"][0];
  ASSERT_EQ(request["participants"].size(), 4u);
  EXPECT_EQ(request["participants"][0],
            Json({{"userId", ada_}, {"name", "ada"}, {"markA", true}, {"markB", false}}));
  EXPECT_EQ(request["participants"][3]["name"], "dora");
  EXPECT_EQ(request["participants"][3]["markA"], false);
  EXPECT_EQ(request["startMoney"], files_->startMoney);
  EXPECT_EQ(request["length"], files_->rounds);
  // Not started: in no campaign list, and nothing of it can be played yet.
  const std::string campaign = "/campaigns/" + std::to_string(id);
  EXPECT_TRUE(Get("/games/list", ada_).empty());
  EXPECT_EQ(Ask("GET", campaign, ada_).status, 404);
  EXPECT_EQ(Ask("GET", "/slots/" + std::to_string(id), ada_).status, 404);
  EXPECT_EQ(Ask("GET", "/games", ada_).status, 404);

  // Bram accepts and waits with Ada; Cleo declines; the campaign waits for Dora.
  EXPECT_EQ(Answer(id, bram_, 1), 200);
  EXPECT_EQ(RequestIds(bram_), Lists({}, {id}));
  EXPECT_EQ(Answer(id, cleo_, 2), 200);
  EXPECT_EQ(RequestIds(cleo_), Lists({}, {}));
  const Json waiting = Get("/campaign/w", ada_)["second"][0]["participants"];
  ASSERT_EQ(waiting.size(), 4u);
  EXPECT_EQ(waiting[1]["userId"], bram_);
  EXPECT_EQ(waiting[1]["markA"], true);
  EXPECT_EQ(waiting[2]["userId"], cleo_);
  EXPECT_EQ(waiting[2]["markB"], true);
  EXPECT_TRUE(Get("/games/list", bram_).empty());

  // Dora's answer, the last, starts it with those who joined, seated in the order they did.
  EXPECT_EQ(Answer(id, dora, 1), 200);
  for (const int64_t member : {ada_, bram_, dora}) {
    EXPECT_EQ(RequestIds(member), Lists({}, {})) << member;
    const Json list = Get("/games/list", member);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["memberIds"], Json::array({ada_, bram_, dora}));
  }
  EXPECT_TRUE(Get("/games/list", cleo_).empty());
  EXPECT_EQ(Ask("GET", campaign, cleo_).status, 404);
  const Json state = Get(campaign, dora);
  EXPECT_EQ(state["money"], files_->startMoney);
  ASSERT_EQ(state["members"].size(), 3u);
  EXPECT_EQ(state["members"][2]["slot"], 2);

  // The answers hold across a restart, and a campaign seated whole when made (as an older
  // database holds them) has started.
  Open();
  EXPECT_EQ(Get("/games/list", dora).size(), 1u);
  const int64_t seated = store_->CreateCampaign("{}", 6000, {bram_, cleo_});
  EXPECT_EQ(Get("/games/list", cleo_).size(), 1u);
  EXPECT_EQ(Get("/games/list", cleo_)[0]["id"], seated);
}

TEST_F(CampaignAnswersTest, AMemberStartsWithThoseSeatedOrLeavesBeforeTheStart) {
  ASSERT_TRUE(files_);
  // Started by Bram with Ada and him: Cleo, still asked, has no more say.
  const int64_t early = Invite({ada_, bram_, cleo_}, ada_);
  EXPECT_EQ(Answer(early, bram_, 1), 200);
  EXPECT_EQ(Answer(early, bram_, 3), 200);
  EXPECT_EQ(Get("/games/list", ada_).size(), 1u);
  EXPECT_EQ(RequestIds(cleo_).first, std::vector<int64_t>{});
  EXPECT_EQ(Answer(early, cleo_, 1), 400);
  EXPECT_TRUE(Get("/games/list", cleo_).empty());

  // Bram declines while Cleo is still asked: Ada waits, and sees his decline.
  const int64_t declined = Invite({ada_, bram_, cleo_}, ada_);
  EXPECT_EQ(Answer(declined, bram_, 2), 200);
  EXPECT_EQ(RequestIds(ada_).second, std::vector<int64_t>{declined});
  EXPECT_EQ(Get("/campaign/w", ada_)["second"][0]["participants"][1]["markB"], true);
  EXPECT_EQ(Answer(declined, ada_, 3), 400);  // not with one
  // Cleo declines too, or one who joined leaves again: no one can join any more, so it is over
  // for Ada too, across a restart, and takes no answer.
  const int64_t rejoined = Invite({ada_, bram_, cleo_}, ada_);
  EXPECT_EQ(Answer(rejoined, bram_, 1), 200);
  EXPECT_EQ(Answer(rejoined, bram_, 4), 200);
  EXPECT_EQ(RequestIds(ada_).second, (std::vector<int64_t>{declined, rejoined}));
  EXPECT_EQ(Answer(declined, cleo_, 2), 200);
  EXPECT_EQ(Answer(rejoined, cleo_, 2), 200);
  for (const bool restarted : {false, true}) {
    if (restarted) Open();
    EXPECT_EQ(RequestIds(ada_).second, std::vector<int64_t>{}) << restarted;
    for (const int64_t id : {declined, rejoined}) {
      for (const int answer : {3, 4}) EXPECT_EQ(Answer(id, ada_, answer), 404) << restarted;
    }
  }
  EXPECT_EQ(Get("/games/list", ada_).size(), 1u);
  // A maker alone who leaves before anyone answered ends it for those still asked.
  const int64_t abandoned = Invite({ada_, bram_}, ada_);
  EXPECT_EQ(Answer(abandoned, ada_, 4), 200);
  EXPECT_EQ(RequestIds(bram_).first, std::vector<int64_t>{});
  EXPECT_EQ(Answer(abandoned, bram_, 1), 404);

  // One who joined may still leave before the start, and is then as one who declined.
  const int64_t left = Invite({ada_, bram_, cleo_}, ada_);
  EXPECT_EQ(Answer(left, bram_, 1), 200);
  EXPECT_EQ(Answer(left, bram_, 4), 200);
  EXPECT_EQ(RequestIds(bram_), (std::pair<std::vector<int64_t>, std::vector<int64_t>>({}, {})));
  EXPECT_EQ(Answer(left, bram_, 1), 400);
  EXPECT_EQ(Answer(left, cleo_, 1), 200);
  const Json list = Get("/games/list", cleo_);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["memberIds"], Json::array({ada_, cleo_}));
}

TEST_F(CampaignAnswersTest, AnswersOfThoseNotAskedTwiceOrAfterTheStartAreRefused) {
  ASSERT_TRUE(files_);
  const int64_t dora = store_->CreateAccount("dora", "pw-dora", AccountKind::Named).id;
  const int64_t open = Invite({ada_, bram_, cleo_}, ada_);
  const int64_t started = Create({ada_, bram_}, ada_);
  EXPECT_EQ(Answer(open, cleo_, 2), 200);
  struct Case {
    const char* what;
    int64_t campaign;
    int64_t by;
    int answer;
    int status;
  };
  const std::vector<Case> cases = {
      {"an accept by one not asked", open, dora, 1, 404},
      {"a start by one not asked", open, dora, 3, 404},
      {"an answer to a campaign that is not there", 4242, bram_, 1, 404},
      {"an accept by its maker", open, ada_, 1, 400},
      {"a decline by its maker", open, ada_, 2, 400},
      {"a second answer", open, cleo_, 1, 400},
      {"a decline after declining", open, cleo_, 2, 400},
      {"a leave by one who declined", open, cleo_, 4, 400},
      {"a start by one still asked", open, bram_, 3, 400},
      {"an accept after the start", started, bram_, 1, 400},
      {"a decline after the start", started, bram_, 2, 400},
      {"a start after the start", started, ada_, 3, 400},
      {"a leave after the start", started, bram_, 4, 400},
  };
  for (const Case& c : cases) EXPECT_EQ(Answer(c.campaign, c.by, c.answer), c.status) << c.what;
  EXPECT_EQ(Ask("POST", "/games/x/b1", bram_).status, 404);
  // Nothing changed: Bram is still asked, the started campaign keeps its two.
  EXPECT_EQ(RequestIds(bram_).first, std::vector<int64_t>{open});
  EXPECT_EQ(store_->Campaign(started)->members.size(), 2u);
  EXPECT_EQ(store_->Campaign(open)->members.size(), 1u);
}

TEST_F(CampaignAnswersTest, WithoutTheGamesCampaignNoneIsMadeAndItsFilesAreNotThere) {
  answers_.emplace(*store_, std::nullopt);
  EXPECT_EQ(Ask("POST", "/campaign/w", ada_, Json{{"participants", {ada_, bram_}}}.dump()).status,
            503);
  EXPECT_EQ(Ask("GET", "/files/short/1", ada_).status, 404);
  EXPECT_TRUE(Body(Ask("GET", "/games/list", ada_)).empty());
}

}  // namespace
}  // namespace services
