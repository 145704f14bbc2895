// The services' store: accounts and their passwords, codes, tokens and sessions, profiles and
// the challenge rankings, all still there when the database is opened again.

#include "services/service_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "services/password_hash.h"

namespace services {
namespace {

// A test builds its stores as locals of its body, so they are closed before the fixture's
// destructor deletes the folder with the database in it.
class ServiceStoreTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart, and the random part does the
  // same for the tests within one process.
  ServiceStoreTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("service-store-" + std::to_string(::getpid()) + "-" + RandomHex(4))) {
    std::filesystem::create_directories(folder_);
  }
  ~ServiceStoreTest() override { std::filesystem::remove_all(folder_); }
  // Gives the path without creating the file, so a test can open the store twice on it, or put
  // other bytes there first.
  std::filesystem::path File() const { return folder_ / "services.db"; }

  std::filesystem::path folder_;
};

TEST_F(ServiceStoreTest, AccountsKeepTheirPasswordsAsHashesAndTheirNamesUnique) {
  ServiceStore store(File());
  const Account ada = store.CreateAccount("ada", "s3cret", AccountKind::Named);
  const Account bob = store.CreateAccount("bob", "", AccountKind::Guest);
  EXPECT_NE(ada.sid, bob.sid);
  EXPECT_TRUE(ada.hasPassword);
  EXPECT_FALSE(bob.hasPassword);
  EXPECT_TRUE(store.CheckPassword(ada, "s3cret"));
  EXPECT_FALSE(store.CheckPassword(ada, "S3cret"));
  // An empty password means that the account has none. Checking the empty string against it must
  // fail, or leaving the password blank would sign anyone in as the guest.
  EXPECT_FALSE(store.CheckPassword(bob, ""));
  // The password differs from ada's, so the name alone causes the refusal.
  EXPECT_THROW(store.CreateAccount("ada", "other", AccountKind::Named), StoreError);
  // A name that would be SQL stays a name.
  const Account odd = store.CreateAccount("x' OR '1'='1", "pw", AccountKind::Named);
  EXPECT_EQ(store.FindByName("x' OR '1'='1")->sid, odd.sid);
  // Pasted into the query text, this string would match every row; finding nobody shows that it is
  // compared as a plain value.
  EXPECT_FALSE(store.FindByName("' OR 1=1 --"));

  // ada is const and keeps what it was created with, so the bound phone and identity are read back
  // through a new lookup.
  store.BindPhone(ada, "13800001111");
  store.BindIdentity(ada, "Ada L", "110101199001011234");
  const auto found = store.FindByPhone("13800001111");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->username, "ada");
  EXPECT_EQ(found->idCard, "110101199001011234");
  // The name and kind change while the sid stays, so the account is still found by bob.sid and no
  // longer by its old name.
  store.Rename(bob, "13900002222", AccountKind::Phone);
  EXPECT_EQ(store.FindBySid(bob.sid)->kind, AccountKind::Phone);
  EXPECT_FALSE(store.FindByName("bob"));
}

TEST_F(ServiceStoreTest, CodesServeOnceForTheirPhoneAndKind) {
  ServiceStore store(File());
  const std::string code = store.IssueCode("13800001111", "LOGIN_MT");
  EXPECT_EQ(code.size(), 6u);
  // The three refusals differ from the issued code in one thing each: the kind, the phone, the
  // code itself. None of them uses the code up, so the right call after them still succeeds, and
  // only that success consumes it.
  EXPECT_FALSE(store.TakeCode("13800001111", "BIND", code));
  EXPECT_FALSE(store.TakeCode("13800002222", "LOGIN_MT", code));
  EXPECT_FALSE(store.TakeCode("13800001111", "LOGIN_MT", ""));
  EXPECT_TRUE(store.TakeCode("13800001111", "LOGIN_MT", code));
  EXPECT_FALSE(store.TakeCode("13800001111", "LOGIN_MT", code));
  // A new code replaces the one before.
  const std::string first = store.IssueCode("1", "K");
  // Two random codes can be equal by chance, and then the first would rightly be accepted. Drawing
  // until they differ keeps the check below from failing at random.
  std::string second = store.IssueCode("1", "K");
  while (second == first) second = store.IssueCode("1", "K");
  EXPECT_FALSE(store.TakeCode("1", "K", first));
  EXPECT_TRUE(store.TakeCode("1", "K", second));
}

TEST_F(ServiceStoreTest, TokensAreRandomReplacedByTheNextAndKeptOnlyAsDigests) {
  ServiceStore store(File());
  const Account ada = store.CreateAccount("ada", "pw", AccountKind::Named);
  const std::string first = store.IssueLoginToken(ada.sid);
  EXPECT_TRUE(store.CheckLoginToken(ada.sid, first));
  const std::string second = store.IssueLoginToken(ada.sid);
  EXPECT_NE(first, second);
  EXPECT_FALSE(store.CheckLoginToken(ada.sid, first));
  EXPECT_TRUE(store.CheckLoginToken(ada.sid, second));
  // The second token is still current here, so the refusal comes from the sid.
  EXPECT_FALSE(store.CheckLoginToken("999", second));
  // A token serves for its lifetime from its issue, and not a second longer.
  const int64_t issued = ServiceStore::Now();
  // Now() is read after the issue, so the clock may have ticked in between. Issued at second 100
  // and read at 101, the token is checked at 99 and at 102 seconds plus the lifetime: inside, then
  // outside.
  EXPECT_TRUE(
      store.CheckLoginToken(ada.sid, second, issued + ServiceStore::kLoginTokenSeconds - 2));
  EXPECT_FALSE(
      store.CheckLoginToken(ada.sid, second, issued + ServiceStore::kLoginTokenSeconds + 1));

  // The last argument is the moment the session ends, and that moment is already outside: 999
  // finds the account, 1000 does not. The times are passed in, so the real clock plays no part.
  store.StoreSession(ada.id, "session-token", 1000);
  EXPECT_EQ(store.SessionAccount("session-token", 999), ada.id);
  EXPECT_EQ(store.SessionAccount("session-token", 1000), std::nullopt);
  EXPECT_EQ(store.SessionAccount("other", 1), std::nullopt);

  // The store is still open, so fresh rows may sit in SQLite's write-ahead log and not yet in the
  // main file. Both are searched for the plain tokens.
  std::ifstream in(File(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ifstream wal(File().string() + "-wal", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
  for (const std::string& secret : {second, std::string("session-token")}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos);
    EXPECT_EQ(log.find(secret), std::string::npos);
  }
}

TEST_F(ServiceStoreTest, RankingsKeepEachPlayersBestResultBestFirst) {
  ServiceStore store(File());
  const Account a = store.CreateAccount("anna", "pw", AccountKind::Named);
  const Account b = store.CreateAccount("bert", "pw", AccountKind::Named);
  const Account c = store.CreateAccount("cleo", "pw", AccountKind::Named);
  store.SetOnlineName(c.id, "Cleo!");
  // The posts leave the name empty, and the ranking takes it from the account. Cleo posts after
  // anna but carries the earlier time, 9 against 10, so the tie is settled by that field and not
  // by the order of the calls.
  store.PostResult({a.id, "", 7, 500, 10, "", 0});
  store.PostResult({b.id, "", 7, 900, 11, "", 0});
  store.PostResult({c.id, "", 7, 500, 9, "", 0});   // ties with anna, posted first
  store.PostResult({a.id, "", 7, 100, 12, "", 0});  // worse: the 500 stays
  store.PostResult({b.id, "", 8, 50, 13, "", 0});   // another challenge
  const auto rows = store.Ranking(7, 0, 10);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "bert");
  EXPECT_EQ(rows[1].name, "Cleo!");
  EXPECT_EQ(rows[2].name, "anna");
  EXPECT_EQ(rows[2].profit, 500);
  // The second argument skips rows and the third limits them: skipping bert and taking one gives
  // Cleo. Skipping more rows than there are gives an empty list.
  EXPECT_EQ(store.Ranking(7, 1, 1).at(0).name, "Cleo!");
  EXPECT_TRUE(store.Ranking(7, 5, 10).empty());
  int32_t rank = 0;
  // The rank counts from 1 and is written through the pointer, which may be left out.
  ASSERT_TRUE(store.OwnResult(7, a.id, &rank));
  EXPECT_EQ(rank, 3);
  EXPECT_FALSE(store.OwnResult(9, a.id));
  // 1000 beats both anna's own 500 and bert's 900, so her rank goes from 3 to 1.
  store.PostResult({a.id, "", 7, 1000, 14, "", 0});
  store.OwnResult(7, a.id, &rank);
  EXPECT_EQ(rank, 1);
  // A name counts as taken only when another account has it, so a player can keep their own.
  EXPECT_TRUE(store.OnlineNameTaken("Cleo!", a.id));
  EXPECT_FALSE(store.OnlineNameTaken("Cleo!", c.id));
}

TEST_F(ServiceStoreTest, APhoneAccountIsShownToOthersByItsMaskedNumberAndFoundByNoNumber) {
  ServiceStore store(File());
  const Account phone = store.CreateAccount("13800001111", "", AccountKind::Phone);
  const Account named = store.CreateAccount("ada", "pw", AccountKind::Named);
  // The first three and last four digits stay and the middle four become stars.
  EXPECT_EQ(store.OnlineName(phone.id), "138****1111");
  EXPECT_EQ(store.OnlineName(named.id), "ada");
  store.PostResult({phone.id, "", 7, 500, 10, "", 0});
  EXPECT_EQ(store.Ranking(7, 0, 10).at(0).name, "138****1111");
  // A match on the full number would let a player learn whose account belongs to a phone.
  EXPECT_FALSE(store.AccountByOnlineName("13800001111"));
  EXPECT_EQ(store.AccountByOnlineName("ada"), named.id);
  // A name of its own is shown, and found, as any other.
  store.SetOnlineName(phone.id, "Digger");
  EXPECT_EQ(store.OnlineName(phone.id), "Digger");
  EXPECT_EQ(store.AccountByOnlineName("Digger"), phone.id);
}

TEST_F(ServiceStoreTest, WhatWasCommittedIsThereWhenOpenedAgainAndARollbackLeavesNothing) {
  // Declared outside the block because they must outlive the first store, which closes at the
  // block's end before the file is opened again.
  std::string sid;
  std::string token;
  {
    ServiceStore store(File());
    {
      // Commit() keeps the work; a transaction that leaves its scope without it is rolled back, as
      // the second one is.
      ServiceStore::Transaction t(store);
      const Account ada = store.CreateAccount("ada", "pw", AccountKind::Named);
      sid = ada.sid;
      token = store.IssueLoginToken(sid);
      // The length is given because the bytes begin with a zero, where a C string would end: 1 + 1
      // + 7 letters make 9. The profile must come back as raw bytes.
      store.PutProfile(ada.id, std::string("\0\x01profile", 9));
      t.Commit();
    }
    {
      ServiceStore::Transaction t(store);
      store.CreateAccount("never", "pw", AccountKind::Named);
    }  // not committed
  }
  ServiceStore store(File());
  const auto ada = store.FindBySid(sid);
  ASSERT_TRUE(ada);
  EXPECT_TRUE(store.CheckPassword(*ada, "pw"));
  EXPECT_TRUE(store.CheckLoginToken(sid, token));
  EXPECT_EQ(store.Profile(ada->id), std::string("\0\x01profile", 9));
  EXPECT_FALSE(store.FindByName("never"));
  // The next account number follows the kept ones.
  EXPECT_NE(store.CreateAccount("next", "", AccountKind::Guest).sid, sid);
}

TEST_F(ServiceStoreTest, PlayTimeCountsTheBeatsOfAPeriodAtMostTenMinutesEachAndIsKept) {
  constexpr int64_t t0 = 1'700'000'000;
  int64_t id = 0;
  {
    ServiceStore store(File());
    id = store.CreateAccount("guest1", "pw", AccountKind::Guest).id;
    const Account other = store.CreateAccount("guest2", "pw", AccountKind::Guest);
    EXPECT_EQ(store.PlayTimeCounted(id, t0), 0);
    // A beat with nothing before it in the period counts nothing.
    EXPECT_EQ(store.CountHeartbeat(other.id, t0), 0);
    store.MarkPlayStart(id, t0);
    struct Step {
      int64_t at;
      bool signIn;
      int64_t counted;
    };
    // The steps build on each other, so their order matters. The gap from 640 to 3640 is 3000
    // seconds but adds 600. The beat at 3760 adds 120, counted from the beat at 3640, and the one
    // at 9030 adds 30, counted from the sign-in at 9000.
    const Step steps[] = {
        {40, false, 40},      // the first beat after the sign-in
        {640, false, 640},    // ten minutes on
        {3640, false, 1240},  // after fifty minutes away: ten of them
        {3700, true, 1240},   // signed in again right after a beat: counted from the beat
        {3760, false, 1360}, {9000, true, 1360},   // a sign-in long after: counted from the sign-in
        {9030, false, 1390}, {9000, false, 1390},  // a clock set back counts nothing
    };
    for (const Step& step : steps) {
      if (step.signIn) {
        store.MarkPlayStart(id, t0 + step.at);
        EXPECT_EQ(store.PlayTimeCounted(id, t0 + step.at), step.counted) << step.at;
      } else {
        // The call returns the period's total so far, not what this beat added.
        EXPECT_EQ(store.CountHeartbeat(id, t0 + step.at), step.counted) << step.at;
      }
    }
    EXPECT_EQ(store.PlayTimeCounted(other.id, t0 + 9000), 0);  // each account its own
  }
  // Reopened: nothing lost; the period ends fifteen days after its first sign-in.
  ServiceStore store(File());
  // The later sign-ins did not move the period's start from t0. Its end is exclusive: one second
  // before it the total is 1390, at it 0.
  const int64_t end = t0 + ServiceStore::kPlayPeriodSeconds;
  EXPECT_EQ(store.PlayTimeCounted(id, end - 1), 1390);
  EXPECT_EQ(store.PlayTimeCounted(id, end), 0);
  // This beat is the first of a new period and only sets the starting point; the next, 600 seconds
  // later, counts in full.
  EXPECT_EQ(store.CountHeartbeat(id, end + 100), 0);
  EXPECT_EQ(store.CountHeartbeat(id, end + 700), 600);
}

TEST_F(ServiceStoreTest, ADatabaseFromBeforeTheMembersPursesOpensWithNoLoansItemsOrCardGame) {
  int64_t id = 0;
  int64_t ada = 0;
  {
    ServiceStore store(File());
    ada = store.CreateAccount("ada", "pw", AccountKind::Named).id;
    const int64_t bram = store.CreateAccount("bram", "pw", AccountKind::Named).id;
    id = store.CreateCampaign("{}", 6000, {ada, bram});
  }
  // Dropping the columns turns a current file into one of the older layout. The store is closed
  // first, so this connection has the file to itself.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  for (const char* column : {"loan_units", "owned", "card_game"}) {
    EXPECT_EQ(sqlite3_exec(
                  db, (std::string("ALTER TABLE campaign_members DROP COLUMN ") + column).c_str(),
                  nullptr, nullptr, nullptr),
              SQLITE_OK)
        << column;
  }
  sqlite3_close(db);

  ServiceStore store(File());
  ASSERT_TRUE(store.Campaign(id));
  EXPECT_EQ(store.Campaign(id)->members.at(0).loanUnits, 0);
  store.SetCampaignPurse(id, ada, 8000, 2);
  EXPECT_EQ(store.Campaign(id)->members.at(0).loanUnits, 2);
  EXPECT_EQ(store.Campaign(id)->members.at(0).money, 8000);
  // Bram's row was not written after the reopening, so it shows the defaults that old rows get.
  EXPECT_EQ(store.Campaign(id)->members.at(1).owned, "[]");
  EXPECT_EQ(store.Campaign(id)->members.at(1).cardGame, "");
  store.SetCampaignOwned(id, ada, 5000, R"(["survey-team"])");
  EXPECT_EQ(store.Campaign(id)->members.at(0).owned, R"(["survey-team"])");
}

TEST_F(ServiceStoreTest, AFileThatIsNoDatabaseIsRefusedWithItsName) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // store opens it. It must not be empty, since SQLite takes an empty file for a new database.
  std::ofstream(File()) << "this is not a database, and it is long enough to look like a header";
  try {
    ServiceStore store(File());
    ADD_FAILURE() << "opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("database"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace services
