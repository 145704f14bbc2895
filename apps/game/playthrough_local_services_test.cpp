// The game with its services on this machine: local_services started on a folder of its own,
// the game in its window named to them by their deployment file alone, the account SDK's
// panels drawn over it. A new player signs in with a code sent to their phone, read from the
// services' log as from the phone; after a restart the game is still signed in (the SDK's
// token, kept in the keychain, checked by the account service), no code asked. The real-name
// form it is shown after the first sign-in takes a name and an identity number. A player known
// to the services declines another's invitation, makes an online campaign with another by his
// name, who joins it, plays its first round's level, takes a loan, and after a restart finds the
// campaign listed with what the services booked, the other's row with his money after the
// round the game has both results of, and buys in its shop. A player posts a result
// of the week's challenge (a short one the services were given), finds it first in its ranking
// and signs out from the SDK's account centre; back as a guest, the guest's account centre
// upgrades it to an account of a phone, with a real name, and the game is signed in as that
// account.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "apps/game/playthrough_fixture.h"
#include "services/campaign_answers.h"
#include "services/service_store.h"
#include "simulation/campaign/campaign_definition.h"
#include "testing/screen_check/screen_rules.h"
#include "testing/services_process/services_process.h"
#include "testing/source_tree/source_tree.h"

namespace game {
namespace {

using testing_support::ScreenDriver;
using namespace std::chrono_literals;

// local_services on a folder of its own, on a free port, until the test ends (then stopped as
// a deployment stops it).
class LocalServicesRun : public testing_support::ServicesProcess {
 public:
  // `arguments` follow the folder and port (e.g. {"--data", folder}).
  explicit LocalServicesRun(const std::filesystem::path& root,
                            const std::vector<std::string>& arguments = {})
      : testing_support::ServicesProcess(DEPOSITS_LOCAL_SERVICES_EXECUTABLE, Made(root),
                                         root / "services.out", root / "services.log", SIGTERM,
                                         arguments),
        root_(root) {}
  std::filesystem::path DeploymentFile() const { return root_ / "services" / "services.json"; }
  std::string Log() const { return Errors(); }
  // Waits (real time) until the log holds the line `count` times; answers how often it does.
  std::size_t WaitForLogLine(std::string_view line, std::size_t count) const {
    const auto until = std::chrono::steady_clock::now() + 60s;
    for (;;) {
      const std::string log = Log();
      std::size_t seen = 0;
      for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++seen;
      }
      if (seen >= count || std::chrono::steady_clock::now() > until) return seen;
      std::this_thread::sleep_for(20ms);
    }
  }

 private:
  // The root made (its output files go there) and the services' folder in it.
  static std::filesystem::path Made(const std::filesystem::path& root) {
    std::filesystem::create_directories(root);
    return root / "services";
  }

  std::filesystem::path root_;
};

// A folder of this test's own under the temporary folder, emptied.
std::filesystem::path FreshRoot(const std::string& name) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  return root;
}

// The game with the native SDK, named to the services by their deployment file alone, its keys,
// phone data and user folder under `root`.
testing_support::GameStart GameAtServices(const std::filesystem::path& root,
                                          const LocalServicesRun& services, std::string name) {
  const std::vector<std::pair<std::string, std::string>> env = {
      {"DEPOSITS_SERVICES", services.DeploymentFile().string()},
      {"DEPOSITS_KEY_FOLDER", (root / "keys").string()},
      {"PHONE_DATA_ROOT", (root / "phone").string()}};
  testing_support::GameStart start =
      PlaythroughTest::Game(std::move(name), {"--sdk", "native"}, env);
  start.dataHome = root / "user";
  return start;
}

// From the privacy prompt of a first start through the SDK's name-and-password login and the
// game's terms to the menu. `shot` names a screenshot of the filled form, when given.
void SignInByName(ScreenDriver& game, std::string_view name, std::string_view password,
                  std::string_view shot = {}) {
  game.ClickText("同意进入", 60);  // the privacy prompt
  game.FindText(PlaythroughTest::Say("en", "menu.start"), 60);
  game.ClickText(PlaythroughTest::Say("en", "menu.start"));
  game.ClickText("账密登录", 60);
  game.Click(game.FindText("请输入Quorvel账号", 60));
  game.Type(name);
  game.Click(game.FindText("请输入登录密码", 60));
  game.Type(password);
  if (!shot.empty()) game.Shot(shot);
  game.ClickText("登录");
  game.ClickText("同意", 60);  // the game's terms, once
  game.WaitForScene("Menu", 60);
}

// The online service's line for a session it opened to the SMS player's account.
constexpr std::string_view kOnlineSignIn = "account 100001 signed in to the online service";

TEST_F(PlaythroughTest,
       APlayerSignsInByAnSmsCodeAtTheLocalServicesAndIsStillSignedInAfterARestart) {
  const std::filesystem::path root = FreshRoot("playthrough-local-services");
  LocalServicesRun services(root);
  ASSERT_TRUE(services.WaitUntilServing()) << services.Log();
  testing_support::GameStart start = GameAtServices(root, services, "local-services");
  {
    ScreenDriver game(start);
    game.ClickText("同意进入", 60);  // the privacy prompt
    game.FindText(Say("en", "menu.start"), 60);
    game.ClickText(Say("en", "menu.start"));
    // The SDK's login panel: a phone number, the terms ticked, the code asked for.
    game.Click(game.FindText("请输入手机号码", 60));
    game.Type("13800001111");
    const base::ScreenElement terms = game.FindTextContaining("我已详细阅读并同意");
    game.Click(terms.visible.x - 12.0f, terms.visible.CentreY());
    game.Shot("phone and terms");
    game.ClickText("短信登录");
    // The code the service sent, read from its log as from the phone.
    game.WaitForText("请输入短信验证码", 60);
    std::string code;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (code.empty() && std::chrono::steady_clock::now() < until) {
      const std::string log = services.Log();
      const std::size_t at = log.rfind("your code is ");
      if (at != std::string::npos && log.size() >= at + 19) code = log.substr(at + 13, 6);
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(code.size(), 6u) << services.Log();
    game.Type(code);  // the sixth digit sends it
    // Signed in: the game's terms once, agreed.
    game.ClickText("同意", 60);
    game.WaitForText("亲爱的138****1111，欢迎回来！", 60);
    game.Shot("signed in");
    // A new account is asked for its real name before it plays.
    game.WaitForText("请输入您的身份证号", 60);
    game.Shot("the real-name form");
    game.Click(game.FindText("请输入您的姓名"));
    game.Type("张三");
    game.Click(game.FindText("请输入您的身份证号"));
    game.Type("11010519491231002X");
    game.ClickText("确定");
    // The service takes the real name, and the form goes: the player is signed in again.
    const auto bound = std::chrono::steady_clock::now() + 60s;
    while (services.Log().find("account 100001 gave its real name") == std::string::npos &&
           std::chrono::steady_clock::now() < bound) {
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_NE(services.Log().find("account 100001 gave its real name"), std::string::npos)
        << services.Log();
    game.WaitForText("恭喜您，绑定身份证成功！", 60);
    game.WaitForTextGone("请输入您的身份证号", 60);
    game.Shot("real name given");
    // The game's online service let the player in by the SDK's login token.
    EXPECT_GE(services.WaitForLogLine(kOnlineSignIn, 1), 1u) << services.Log();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  EXPECT_NE(services.Log().find("account 100001 registered by its phone"), std::string::npos);
  const std::size_t signIns = services.WaitForLogLine(kOnlineSignIn, 0);
  {
    // Started again: the SDK's token from the keychain signs the player in, no code asked.
    start.name = "local-services-again";
    ScreenDriver game(start);
    game.FindText(Say("en", "menu.start"), 60);
    if (game.Shows(Say("en", "common.ok"))) game.ClickText(Say("en", "common.ok"));
    game.ClickText(Say("en", "menu.start"), 60);
    game.WaitForText("亲爱的138****1111，欢迎回来！", 60);
    game.Shot("still signed in");
    // The token the SDK kept and had checked again signs in to the online service as well.
    EXPECT_GT(services.WaitForLogLine(kOnlineSignIn, signIns + 1), signIns) << services.Log();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  const std::string log = services.Log();
  EXPECT_EQ(log.find("sign-in of account 100001 refused"), std::string::npos) << log;
  EXPECT_EQ(log.find("your code is "), log.rfind("your code is ")) << "one code only: " << log;
  std::filesystem::remove_all(root);
}

// Money as the game's screens show it in English ("¥6,000").
std::string Money(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
  return std::string(value < 0 ? "-" : "") + "\u00a5" + digits;
}

// The first money text after the text given, in the order the screen lists them: a campaign
// row's money below its member's name. Empty when there is none.
std::string MoneyBelow(const base::ScreenRecord& record, std::string_view name) {
  bool seen = false;
  for (const base::ScreenElement& e : record.elements) {
    if (!e.text) continue;
    if (e.text->value == name) seen = true;
    if (seen && PlaythroughTest::MoneyValue(e.text->value)) return e.text->value;
  }
  return {};
}

// Waits until the player's row of an online campaign names the round she is in, whether it is
// her turn or she waits for the others ("Your turn · round 2"); false after a minute without.
bool ShowsCampaignRound(ScreenDriver& game, int32_t round) {
  std::vector<std::string> titles;
  for (const char* key : {"online.campaign.active", "online.campaign.waiting"}) {
    std::string title = PlaythroughTest::Say("en", key);
    const std::string placeholder = "{count}";
    title.replace(title.find(placeholder), placeholder.size(), std::to_string(round));
    titles.push_back(std::move(title));
  }
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < until) {
    for (const std::string& title : titles) {
      if (game.Shows(title)) return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// The n-th (from 0) control that a press reaches whose object's path ends so, in the order the
// screen lists them (controls without a text of their own: a set-up's empty seats, an input).
base::ScreenElement NthControl(ScreenDriver& game, std::string_view tail, std::size_t n) {
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (true) {
    std::size_t seen = 0;
    for (const base::ScreenElement& e : game.Record().elements) {
      if (!e.control || !e.reachable || !e.path.ends_with(tail)) continue;
      if (seen++ == n) return e;
    }
    if (std::chrono::steady_clock::now() > until) {
      throw testing_support::ScreenDriverError("no control number " + std::to_string(n) + " at " +
                                               std::string(tail));
    }
    std::this_thread::sleep_for(50ms);
  }
}

// The first control of `screen` that a press reaches whose object's path ends so, or none. The
// loops that answer hints press a tile only while it is in reach: waiting for it instead would let
// the next hint's bubble, which may stand over the tile, go unanswered.
const base::ScreenElement* ReachableControl(const base::ScreenRecord& screen,
                                            std::string_view tail) {
  for (const base::ScreenElement& e : screen.elements) {
    if (e.control && e.reachable && e.path.ends_with(tail)) return &e;
  }
  return nullptr;
}

// A request of the account's own device, answered by the services' campaign rules in the
// database the running services keep.
services::ServiceReply AskAs(const std::filesystem::path& database, int64_t account,
                             const std::string& path, const std::string& body = {}) {
  services::ServiceStore store(database);
  services::CampaignAnswers answers(
      store, services::CampaignDefinitionFiles::Read(testing_support::SourcePath("data")));
  services::ServiceRequest request;
  request.service = "online";
  request.method = "POST";
  request.path = path;
  request.body = body;
  services::ServiceStore::Transaction t(store);
  const std::optional<services::ServiceReply> reply = answers.Answer(request, account);
  t.Commit();
  return reply.value_or(services::ServiceReply{404, "not a campaign's path", "text/plain"});
}

// The player accepts the one campaign that asks them along.
void AcceptTheInvitation(const std::filesystem::path& database, int64_t account) {
  const std::vector<int64_t> asking = services::ServiceStore(database).CampaignsInviting(account);
  ASSERT_EQ(asking.size(), 1u);
  const services::ServiceReply reply =
      AskAs(database, account, "/games/" + std::to_string(asking[0]) + "/b1");
  EXPECT_EQ(reply.status, 200) << reply.body;
}

// The control whose path ends in `tail` on the list row that shows `names`, once it shows.
base::ScreenElement RowControl(ScreenDriver& game, std::string_view names, std::string_view tail) {
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (true) {
    const base::ScreenRecord screen = game.Record();
    if (const base::ScreenElement* row = screen.FindText(names); row != nullptr) {
      for (const base::ScreenElement& e : screen.elements) {
        if (!e.control || !e.reachable || !e.path.ends_with(tail)) continue;
        const float middle = e.rect.y + e.rect.height / 2;
        if (middle >= row->rect.y && middle <= row->rect.Bottom()) return e;
      }
    }
    if (std::chrono::steady_clock::now() > until) {
      throw testing_support::ScreenDriverError("no " + std::string(tail) + " on the row of " +
                                               std::string(names));
    }
    std::this_thread::sleep_for(50ms);
  }
}

// Whether a list row's answer reads `label`.
bool ShowsOnARow(const base::ScreenRecord& screen, std::string_view label) {
  return std::any_of(screen.elements.begin(), screen.elements.end(), [label](const auto& e) {
    return e.text && e.text->value == label && e.path.ends_with("Row/First/Label");
  });
}

// The findings of the screen's rules on the account lists' rows (no pixels: no contrast).
std::vector<std::string> RowFindings(ScreenDriver& game) {
  std::vector<std::string> lines;
  const testing_support::ScreenRules::Context context{"account lists", "en", nullptr};
  for (const testing_support::ScreenFinding& f :
       testing_support::ScreenRules::Check(game.Record(), nullptr, context)) {
    if (f.element.find("/Row") != std::string::npos) lines.push_back(f.Line());
  }
  return lines;
}

// Accounts the services know before the game starts, as another device would have made them.
std::vector<int64_t> SeedAccounts(
    const std::filesystem::path& folder,
    const std::vector<std::pair<std::string, std::string>>& namesAndPasswords) {
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  services::ServiceStore store(folder / "services.db");
  services::ServiceStore::Transaction t(store);
  std::vector<int64_t> ids;
  for (const auto& [name, password] : namesAndPasswords) {
    const services::Account a = store.CreateAccount(name, password, services::AccountKind::Named);
    ids.push_back(a.id);
    // Known by name already: not asked for it again before playing.
    store.BindIdentity(a, "Test " + name, "11010119900307" + std::to_string(1000 + a.id));
  }
  t.Commit();
  return ids;
}

TEST_F(PlaythroughTest,
       APlayerStartsAnOnlineCampaignAtTheLocalServicesPlaysARoundAndFindsItKeptAfterARestart) {
  const std::filesystem::path root = FreshRoot("playthrough-online-campaign");
  // Ada plays; Bram is the player she asks along.
  const std::vector<int64_t> ids =
      SeedAccounts(root / "services", {{"ada", "secret-ada"}, {"bram", "secret-bram"}});
  // Cleo asks Ada along to a game of hers first, and Dora asks Ada and Cleo to one of hers.
  const std::vector<int64_t> others =
      SeedAccounts(root / "services", {{"cleo", "secret-cleo"}, {"dora", "secret-dora"}});
  const int64_t cleo = others.at(0);
  const int64_t dora = others.at(1);
  const std::filesystem::path database = root / "services" / "services.db";
  for (const std::vector<int64_t>& asking :
       {std::vector<int64_t>{cleo, ids[0]}, std::vector<int64_t>{dora, ids[0], cleo}}) {
    const services::ServiceReply asked =
        AskAs(database, asking[0], "/campaign/w",
              nlohmann::json{{"participants", asking}, {"kind", 0}}.dump());
    ASSERT_EQ(asked.status, 200) << asked.body;
  }
  LocalServicesRun services(root);
  ASSERT_TRUE(services.WaitUntilServing()) << services.Log();
  testing_support::GameStart start = GameAtServices(root, services, "online-campaign");
  // Her campaign money as the campaign screen shows it, once she has played.
  std::string money;
  {
    ScreenDriver game(start);
    SignInByName(game, "ada", "secret-ada", "name and password");
    game.ClickText(Say("en", "menu.account"), 60);
    // The two requests, naming the others asked, want an answer among her games, each answer
    // saying what it does. Ada accepts Dora's: it waits for Cleo, and she may now leave it
    // or start it. She declines Cleo's, and it is gone.
    game.ClickText(Say("en", "account.lists"), 60);
    game.WaitForText("cleo", 60);
    game.WaitForText("dora, cleo", 60);
    game.Shot("asked by cleo and dora");
    EXPECT_EQ(RowFindings(game), std::vector<std::string>{});
    game.Click(RowControl(game, "dora, cleo", "Row/First"));
    const std::string startNow = Say("en", "account.request.start");
    const auto accepted = std::chrono::steady_clock::now() + 60s;
    while (!ShowsOnARow(game.Record(), startNow) && std::chrono::steady_clock::now() < accepted) {
      game.Frames(5);
    }
    ASSERT_TRUE(ShowsOnARow(game.last(), startNow)) << testing_support::DescribeScreen(game.last());
    game.Shot("waiting with dora");
    game.Click(RowControl(game, "cleo", "Row/Second"));
    // The list shows nothing while it reloads: Dora's row comes back, Cleo's does not.
    game.WaitForTextGone("cleo", 60);
    game.WaitForText("dora, cleo", 60);
    EXPECT_FALSE(game.Shows("cleo"));
    EXPECT_EQ(RowFindings(game), std::vector<std::string>{});
    // A new game with Bram: his seat found by his name.
    game.ClickText(Say("en", "account.new_campaign"), 60);
    game.Click(NthControl(game, "Rows/Seat/Button", 1));
    game.ClickText(Say("en", "setup.search.open"), 60);
    game.Click(NthControl(game, "Search/Input", 0));
    game.Type("bram");
    game.ClickText(Say("en", "setup.search.button"));
    game.WaitForText("bram", 60);
    game.ClickText("OK");
    // Bram is asked along: her request waits for him, and it is no game of hers yet. He joins
    // on his own device; her lists, shown again, hold the game.
    game.WaitForTextGone(Say("en", "setup.search.open"), 60);
    game.WaitForText("bram", 60);
    game.Shot("waiting for bram");
    EXPECT_FALSE(game.Shows("Short campaign"));
    AcceptTheInvitation(database, ids[1]);
    game.ClickText(Say("en", "account.lists"), 60);
    // Listed among her games, in its first round; opened, it is the campaign's screen.
    EXPECT_TRUE(ShowsCampaignRound(game, 1)) << testing_support::DescribeScreen(game.last());
    game.Shot("listed");
    game.ClickText("Short campaign", 60);
    ReachScene(game, "Campaign", 120);
    game.ClickText("OK", 60);
    game.ClickText("Play my level", 60);
    game.FindText("Round 1: the year 1901", 60);
    game.ClickText("Play");
    ReachScene(game, "Game", 120);
    // Fast play, held, to the level's end: its result is booked at the services and her money
    // moves on from the start money.
    game.KeyDown("X");
    game.WaitForScene("LevelEnd", 600);
    game.KeyUp("X");
    game.ClickText("Continue", 60);
    ReachScene(game, "Campaign", 120);
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (money.empty() || money == Money(6000)) {
      money = MoneyBelow(game.Record(), "ada");
      if (std::chrono::steady_clock::now() > until) break;
      game.Frames(15);
    }
    ASSERT_NE(money, Money(6000)) << testing_support::DescribeScreen(game.last());
    game.Shot("back on the campaign");
    // The bank, open from her second round: one loan unit, kept by the services and still hers
    // after a restart.
    const std::optional<int64_t> played = MoneyValue(money);
    ASSERT_TRUE(played);
    // The round's report first, then the round's hints, answered; the bank's tile opens its
    // panel over some frames (a second press would close it).
    if (game.Shows("Round report")) game.ClickText("Close", 10);
    const auto bankUntil = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < bankUntil) {
      game.Frames(20);
      const base::ScreenRecord screen = game.Record();
      const base::ScreenElement* loans = screen.FindText("Loans");
      if (loans != nullptr && loans->reachable) break;
      if (const base::ScreenElement* ok = screen.FindText("OK"); ok != nullptr && ok->reachable) {
        game.Click(*ok);
        continue;
      }
      if (const base::ScreenElement* tile = ReachableControl(screen, "Panels/Bank")) {
        game.Click(*tile);
        game.Frames(60);
      }
    }
    game.Shot("the bank");
    game.ClickText("Loans", 10);
    game.ClickText("+", 10);
    game.Shot("one unit more");
    game.ClickText("Confirm", 10);
    // Her row counts up to the loan's money (after the restart below, it shows what the services
    // kept).
    const std::string lent = Money(*played + 1000);  // the short campaign's loan unit
    const auto counted = std::chrono::steady_clock::now() + 60s;
    while (MoneyBelow(game.Record(), "ada") != lent && std::chrono::steady_clock::now() < counted) {
      game.Frames(15);
    }
    EXPECT_EQ(MoneyBelow(game.last(), "ada"), lent) << testing_support::DescribeScreen(game.last());
    game.Shot("a loan taken");
    money = MoneyBelow(game.Record(), "ada");
    // The auctions' tile: the others are persons and the services sell no parcel, so it offers
    // no parcel auction, only the bid list for the next stage's sites (this round takes lists).
    const std::string bidList = Say("en", "campaign.auction.stage");
    const auto auctionsUntil = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < auctionsUntil) {
      game.Frames(20);
      const base::ScreenRecord screen = game.Record();
      const base::ScreenElement* entry = screen.FindText(bidList);
      if (entry != nullptr && entry->reachable) break;
      if (const base::ScreenElement* ok = screen.FindText("OK"); ok != nullptr && ok->reachable) {
        game.Click(*ok);
        continue;
      }
      if (const base::ScreenElement* tile = ReachableControl(screen, "Panels/Auction")) {
        game.Click(*tile);
        game.Frames(60);
      }
    }
    game.Shot("the auctions");
    ASSERT_TRUE(game.Shows(bidList)) << testing_support::DescribeScreen(game.last());
    // Neither parcel auction's entry, nor the title and line of the local tile's parcel.
    for (const char* key : {"campaign.auction.timed", "campaign.auction.lot",
                            "campaign.auction.text", "campaign.hint.auction.hint"}) {
      const std::string sale = Say("en", key);
      const std::string_view lead = std::string_view(sale).substr(0, sale.find('{'));
      EXPECT_EQ(game.last().FindTextContaining(lead), nullptr)
          << key << ": " << testing_support::DescribeScreen(game.last());
    }
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  int64_t campaignId = 0;
  int64_t booked = 0;
  // Bram's money after his first and second rounds.
  const int64_t bramsMoney[] = {8500, 9700};
  {
    // At the services: one campaign of the two, one result booked, Ada in her second round with
    // the loan she took and the money her row showed.
    services::ServiceStore store(root / "services" / "services.db");
    // Dora's game holds Dora and Ada and waits for Cleo.
    const std::vector<int64_t> campaigns = store.CampaignsOf(ids[1]);
    ASSERT_EQ(campaigns.size(), 1u);
    EXPECT_TRUE(store.CampaignsInviting(ids[0]).empty());
    EXPECT_EQ(store.CampaignsOf(cleo).size(), 1u);
    const std::vector<int64_t> doras = store.CampaignsOf(dora);
    ASSERT_EQ(doras.size(), 1u);
    EXPECT_EQ(store.CampaignsInviting(cleo), doras);
    campaignId = campaigns[0];
    EXPECT_EQ(store.CampaignsOf(ids[0]), (std::vector<int64_t>{doras[0], campaignId}));
    EXPECT_EQ(store.CampaignResultCount(campaignId), 1);
    const std::optional<services::CampaignRecord> campaign = store.Campaign(campaignId);
    ASSERT_TRUE(campaign);
    const services::CampaignMember& ada = campaign->members.at(0);
    EXPECT_EQ(ada.round, 2);
    EXPECT_EQ(ada.loanUnits, 1);
    EXPECT_EQ(Money(ada.money), money);
    EXPECT_EQ(campaign->members.at(1).round, 1);
    // Her second round booked as a skipped level (no profit, the loan charged back with its
    // interest, as the services book a result), so that she starts again in the third, where the
    // shop opens.
    const std::optional<services::CampaignDefinitionFiles> files =
        services::CampaignDefinitionFiles::Read(testing_support::SourcePath("data"));
    ASSERT_TRUE(files && files->definition);
    services::CampaignResult skipped;
    skipped.accountId = ada.accountId;
    skipped.slot = ada.slot;
    skipped.round = ada.round;
    skipped.money = ada.money - files->definition->GetLoanRepayment({}, ada.loanUnits);
    booked = skipped.money;
    services::ServiceStore::Transaction t(store);
    store.AddCampaignResult(campaignId, skipped, 0);
    // Bram plays his first two rounds on his own device, so that both stand in the third and
    // the first round is one every member has played past (the game takes a round's results
    // once its level state says so).
    const services::CampaignMember& bram = campaign->members.at(1);
    for (const int32_t round : {1, 2}) {
      services::CampaignResult played;
      played.accountId = bram.accountId;
      played.slot = bram.slot;
      played.round = round;
      played.money = bramsMoney[round - 1];
      store.AddCampaignResult(campaignId, played, 0);
    }
    t.Commit();
  }
  {
    // Started again: still signed in, her game is listed in the round the services hold, with
    // the money they booked. The shop sells her an item for her levels.
    start.name = "online-campaign-again";
    ScreenDriver game(start);
    game.FindText(Say("en", "menu.start"), 60);
    game.ClickText(Say("en", "menu.start"));
    game.WaitForScene("Menu", 60);
    game.ClickText(Say("en", "menu.account"), 60);
    game.ClickText(Say("en", "account.lists"), 60);
    EXPECT_TRUE(ShowsCampaignRound(game, 3)) << testing_support::DescribeScreen(game.last());
    game.ClickText("Short campaign", 60);
    ReachScene(game, "Campaign", 120);
    game.FindText("ada", 60);
    const auto shown = std::chrono::steady_clock::now() + 60s;
    while (MoneyBelow(game.Record(), "ada") != Money(booked) &&
           std::chrono::steady_clock::now() < shown) {
      game.Frames(15);
    }
    EXPECT_EQ(MoneyBelow(game.last(), "ada"), Money(booked))
        << testing_support::DescribeScreen(game.last());
    // Bram's row: his money after the round whose results the game has, his first.
    const auto bramShown = std::chrono::steady_clock::now() + 60s;
    while (MoneyBelow(game.Record(), "bram") != Money(bramsMoney[0]) &&
           std::chrono::steady_clock::now() < bramShown) {
      game.Frames(15);
    }
    EXPECT_EQ(MoneyBelow(game.last(), "bram"), Money(bramsMoney[0]))
        << testing_support::DescribeScreen(game.last());
    game.Shot("kept after a restart");
    // The round's report and hints answered, and the summary of the first round, whose results
    // the game now has, continued and the level menu it opens left: the shop's tile opens its
    // panel.
    const std::string scanners = Say("en", "shop.cheap-scanners.title");
    const auto shopUntil = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < shopUntil) {
      game.Frames(20);
      const base::ScreenRecord screen = game.Record();
      const base::ScreenElement* row = screen.FindTextContaining(scanners);
      if (row != nullptr && row->reachable) break;
      const auto opener = std::ranges::find_if(screen.elements, [](const base::ScreenElement& e) {
        return e.control && e.reachable && !e.visible.Empty() &&
               (e.control->path.ends_with("RoundSummary(Clone)/Continue") ||
                e.control->path.ends_with("LevelMenu(Clone)/Window/Back"));
      });
      if (opener != screen.elements.end()) {
        game.Click(*opener);
        continue;
      }
      if (const base::ScreenElement* close = screen.FindText("Close");
          close != nullptr && close->reachable && screen.FindText("Round report") != nullptr) {
        game.Click(*close);
        continue;
      }
      if (const base::ScreenElement* ok = screen.FindText("OK"); ok != nullptr && ok->reachable) {
        game.Click(*ok);
        continue;
      }
      if (const base::ScreenElement* tile = ReachableControl(screen, "Panels/Shop")) {
        game.Click(*tile);
        game.Frames(60);
      }
    }
    game.Click(game.FindTextContaining(scanners, 10));
    game.Shot("the shop");
    game.ClickText(Say("en", "campaign.shop.action"), 10);  // the shop's buy
    const std::string paid = Money(booked - 1500);          // the short campaign's cheap scanners
    const auto counted = std::chrono::steady_clock::now() + 60s;
    while (MoneyBelow(game.Record(), "ada") != paid && std::chrono::steady_clock::now() < counted) {
      game.Frames(15);
    }
    EXPECT_EQ(MoneyBelow(game.last(), "ada"), paid) << testing_support::DescribeScreen(game.last());
    // Poorer now than Bram, she has not lost: the round still has share points at stake.
    game.Frames(30);
    EXPECT_FALSE(game.Shows(Say("en", "campaign.button.end")))
        << testing_support::DescribeScreen(game.last());
    game.Shot("bought in the shop");
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  {
    // The services sold it: hers for the campaign, its price taken from her money.
    services::ServiceStore store(root / "services" / "services.db");
    const std::optional<services::CampaignRecord> campaign = store.Campaign(campaignId);
    ASSERT_TRUE(campaign);
    EXPECT_EQ(campaign->members.at(0).round, 3);
    EXPECT_EQ(campaign->members.at(0).owned, R"(["cheap-scanners"])");
    EXPECT_EQ(campaign->members.at(0).money, booked - 1500);
  }
  std::filesystem::remove_all(root);
}

TEST_F(PlaythroughTest, APlayerRegistersTheGamesOwnAccountByNameAndPasswordAtTheLocalServices) {
  const std::filesystem::path root = FreshRoot("playthrough-game-account");
  SeedAccounts(root / "services", {{"ada", "secret-ada"}});
  LocalServicesRun services(root);
  ASSERT_TRUE(services.WaitUntilServing()) << services.Log();
  testing_support::GameStart start = GameAtServices(root, services, "game-account");
  {
    ScreenDriver game(start);
    SignInByName(game, "ada", "secret-ada");
    game.ClickText(Say("en", "menu.account"), 60);
    // The game's own account beside the SDK's: a new name and its password, twice.
    game.ClickText(Say("en", "account.game.open"), 60);
    game.Click(NthControl(game, "Register/Name", 0));
    game.Type("Digger");
    game.Click(NthControl(game, "Register/Password", 0));
    game.Type("spade-and-lamp");
    game.Click(NthControl(game, "Register/Repeat", 0));
    game.Type("spade-and-lamp");
    game.ClickText(Say("en", "account.game.register"));
    // Registered and signed in with it: the form gives way, and the account screen under it
    // names Digger at once, and again when opened anew.
    game.WaitForTextGone(Say("en", "account.game.repeat"), 60);
    game.ClickText("Back");
    game.FindText("Digger", 60);
    game.Shot("registered");
    game.ClickText("Back");
    game.ClickText(Say("en", "menu.account"), 60);
    game.FindText("Digger", 60);
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  EXPECT_NE(services.Log().find("game account 100002 registered"), std::string::npos)
      << services.Log();
  std::filesystem::remove_all(root);
}

// A data folder for the services whose weekly challenge is the standard level shortened to a
// minute of its clock (some 20 s in fast play, where the whole level takes minutes): the same
// set-up and build as the game's own data, so the game plays it and the services take its result.
std::filesystem::path ShortChallengeData(const std::filesystem::path& root) {
  const std::filesystem::path data = root / "challenge-data";
  std::filesystem::create_directories(data / "levels");
  std::filesystem::create_directories(data / "Build");
  nlohmann::json config = nlohmann::json::parse(
      testing_support::ReadWholeFile(testing_support::SourcePath("data/levels/standard.json")));
  config["LevelDuration"] = 60.0;
  std::ofstream(data / "levels" / "standard.json") << config.dump(2);
  std::filesystem::copy_file(testing_support::SourcePath("data/levels/standard.setup.json"),
                             data / "levels" / "standard.setup.json");
  std::filesystem::copy_file(testing_support::SourcePath("data/Build/BuildConfig.asset.json"),
                             data / "Build" / "BuildConfig.asset.json");
  return data;
}

TEST_F(PlaythroughTest,
       APlayerPostsAChallengeResultFindsItRankedSignsOutAndComesBackAsAGuestUpgradedToAnAccount) {
  const std::filesystem::path root = FreshRoot("playthrough-challenge");
  SeedAccounts(root / "services", {{"ada", "secret-ada"}});
  LocalServicesRun services(root, {"--data", ShortChallengeData(root).string()});
  ASSERT_TRUE(services.WaitUntilServing()) << services.Log();
  testing_support::GameStart start = GameAtServices(root, services, "online-challenge");
  {
    ScreenDriver game(start);
    SignInByName(game, "ada", "secret-ada");
    game.ClickText(Say("en", "menu.challenge"), 60);
    game.FindText(Say("en", "challenge.no_entries"), 60);
    game.Shot("the challenge before");
    game.ClickText("Play");
    // One result a player: asked before the level starts.
    game.ClickText("Yes", 60);
    ReachScene(game, "Game", 120);
    // The challenge's own start page over the level, then fast play, held, to its end.
    game.ClickText("Start", 60);
    const auto started = std::chrono::steady_clock::now();
    game.KeyDown("X");
    game.WaitForScene("LevelEnd", 600);
    game.KeyUp("X");
    std::cout << "challenge level: "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
              << " s\n";
    game.Shot("the challenge level's end");
    game.ClickText("Continue", 60);
    ReachScene(game, "Menu", 120);
    game.Frames(60);
    game.Shot("after the challenge");
    game.ClickText(Say("en", "menu.challenge"), 60);
    // Her result, and the same money first in the week's ranking.
    const std::string own =
        game.FindTextContaining(Say("en", "challenge.own_result"), 60).text->value;
    const std::size_t from = own.find("\u00a5");
    const std::size_t to = own.find(" (#1)");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && to > from) << own;
    game.FindText("1. ada  " + own.substr(from, to - from), 60);
    game.Shot("ranked");
    // The SDK's help page from the menu: its customer-service panel, left by its back button.
    game.ClickText("Back");
    game.ClickText(Say("en", "menu.sdk_help"), 60);
    game.FindText("联系客服", 60);
    game.Shot("the help page");
    game.Click(NthControl(game, "ContactGMView.back", 0));
    game.WaitForTextGone("联系客服", 60);
    // Signed out from the SDK's account centre: the game goes back to its start and the SDK's
    // login panel asks again.
    game.ClickText(Say("en", "menu.sdk_account"), 60);
    game.Shot("the account centre");
    game.ClickText("切换账号", 60);
    game.ClickText(Say("en", "menu.start"), 60);
    game.FindText("账密登录", 60);
    game.Shot("signed out");
    // A guest: the services' configuration of the SDK turns the login panel's guest button on.
    game.ClickText("游客登录", 60);
    game.FindTextContaining("注册成功，欢迎您", 60);
    game.Shot("a guest");
    // The notice of a guest's trial time, put off, and under it the time left of the guest's
    // hour, counted by the services: the game goes on with the guest.
    game.ClickText("下次再说", 60);
    game.FindTextContaining("60分钟", 60);
    game.ClickText("确定", 60);
    game.WaitForScene("Menu", 60);
    // The guest's account centre upgrades it: registered with a real name and a phone proved by
    // the code the services sent.
    game.ClickText(Say("en", "menu.sdk_account"), 60);
    game.FindTextContaining("游客账号：", 60);
    game.Shot("the guest's account centre");
    game.ClickText("注册并认证");
    game.Click(game.FindText("请输入您的姓名", 60));
    game.Type("张三");
    game.Click(game.FindText("请输入您的身份证号"));
    game.Type("11010519491231002X");
    game.ClickText("下一步");
    game.Click(game.FindText("请输入手机号码", 60));
    game.Type("13900002222");
    game.ClickText("获取验证码");
    ASSERT_EQ(services.WaitForLogLine("(REGISTER_DYNAMIC): your code is ", 1), 1u)
        << services.Log();
    const std::string log = services.Log();
    const std::size_t at = log.rfind("your code is ");
    // The code sent, the panel counts down and puts the caret in the code's field (whose
    // placeholder the keyboard's bar repeats).
    game.FindTextContaining("重新获取", 60);
    game.Type(log.substr(at + 13, 6));
    const base::ScreenElement terms = game.FindTextContaining("阅读并同意");
    game.Click(terms.visible.x - 12.0f, terms.visible.CentreY());
    game.Shot("the upgrade filled");
    game.ClickText("确定");
    game.WaitForText("亲爱的139****2222，欢迎回来！", 60);
    game.Shot("upgraded");
    // The guest's own account, upgraded, and the game signed in to it again by its new token.
    EXPECT_NE(services.Log().find("guest account 100002 upgraded"), std::string::npos)
        << services.Log();
    EXPECT_GE(services.WaitForLogLine("account 100002 signed in to the online service", 2), 2u)
        << services.Log();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  {
    // Known by the name and number given on the way: not asked for them again.
    services::ServiceStore store(root / "services" / "services.db");
    const std::optional<services::Account> upgraded = store.FindByName("13900002222");
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(upgraded->kind, services::AccountKind::Phone);
    EXPECT_FALSE(upgraded->idCard.empty());
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace game
