/*
 * Checks how online campaign records are read from JSON, how the manager answers queries about a
 * stored campaign and level state, which errors it hands back, and how a stored name cache is
 * parsed. The fixture fixes the player's user id and fetches the manager; Level and Member build
 * the records that the tests store in it. The table tests run their cases on one manager, each
 * case storing its state over the one before, so a case must set everything its expectations
 * depend on.
 */
#include "frontend/app/campaign_manager.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontend/app/campaign_manager_session.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/app/online_service.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::Ref;

// The user id that counts as the player; the ids 3, 5 and 9 below stand for other users.
constexpr int32_t kManagerPlayer = 7;

// A finished count of 0 means the member is still playing; the cases below use 1 and 2, and both
// count as finished.
OnlineLevelMember Level(int32_t user, int32_t slot, int32_t round, int32_t a, int32_t b, int32_t c,
                        int32_t finished) {
  OnlineLevelMember m;
  m.UserId = user;
  m.SlotPosition = slot;
  m.Round = round;
  m.MarkA = a;
  m.MarkB = b;
  m.MarkC = c;
  m.FinishedCount = finished;
  return m;
}

// Without an exit round the member is still in the campaign. The name is made from the slot
// position, so it differs between members in different slots.
OnlineCampaignMember Member(int32_t user, int32_t slot, int32_t share,
                            std::optional<int32_t> exitRound = std::nullopt) {
  OnlineCampaignMember m;
  m.UserId = user;
  m.SlotPosition = slot;
  m.Share = share;
  m.Seated = true;
  m.ExitRound = exitRound;
  m.Name = "m" + std::to_string(slot);
  return m;
}

class CampaignManagerTest : public platform::engine::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Set before a test stores a state, since the ordering of members and the lookup of the
    // player's own record go by this id.
    OnlineService::Instance()->User().UserId = kManagerPlayer;
    manager = CampaignManager::Instance();
  }
  Ref<CampaignManager> manager;
};

TEST(OnlineCampaignRecordsTest, BadItemsAreSkippedAndTheRestKept) {
  const nlohmann::json reply = nlohmann::json::parse(R"({
    "round": 3, "finalValue": 12, "startMoney": 900,
    "members": [{"userId": 7, "slot": 1, "share": 40, "name": "a"},
                {"userId": "x", "slot": 2},
                {"userId": -1, "slot": 0, "share": 140},
                5,
                {"userId": -1, "slot": 3, "share": 10, "exitRound": 2}],
    "entries": [{"owner": 1, "index": 4, "sequence": 2, "value": 9},
                {"owner": 1, "index": -3}],
    "offers": [{"id": 1, "template": "t", "values": [1, 2]}, {"id": "bad"}]
  })");
  const OnlineCampaignState state = OnlineCampaignState::FromJson(reply);
  EXPECT_EQ(state.Round, 3);
  EXPECT_EQ(state.StartMoney, 900);
  // Five members come in and two stay: the text id, the share of 140 and the bare 5 are dropped. A
  // userId of -1 is no reason to drop one, as the last member shows. Kept items close up, so that
  // fifth member is found at index 1.
  ASSERT_EQ(state.Members.size(), 2u);
  EXPECT_EQ(state.Members[1].ExitRound, 2);
  ASSERT_EQ(state.EntryStates.size(), 1u);
  EXPECT_EQ(state.EntryStates[0].EntryIndex, 4);
  ASSERT_EQ(state.Offers.size(), 1u);
  EXPECT_EQ(state.Offers[0].RawValues, (std::vector<int32_t>{1, 2}));
  // Comparing the JSON forms proves that writing and reading again loses nothing, without
  // comparing the states field by field.
  EXPECT_EQ(OnlineCampaignState::FromJson(state.ToJson()).ToJson(), state.ToJson());
  // A bad item is skipped, but a reply that is not an object at all has nothing to keep and
  // throws.
  EXPECT_THROW(OnlineCampaignState::FromJson(nlohmann::json::array()), std::invalid_argument);
}

TEST_F(CampaignManagerTest, MembersArriveOrderedPlayerFirstThenBySlotPosition) {
  OnlineCampaignState state;
  state.Members = {Member(3, 2, 0), Member(-1, 0, 0), Member(kManagerPlayer, 3, 0),
                   Member(5, 1, 0)};
  manager->StoreCampaignState(state);
  std::vector<int32_t> slots;
  for (const OnlineCampaignMember& m : manager->CampaignState()->Members) {
    slots.push_back(m.SlotPosition);
  }
  // The slots went in as 2, 0, 3, 1. The player's slot 3 comes first although it is the highest,
  // and the others follow in ascending order; the member with user id -1 is sorted like the rest.
  EXPECT_EQ(slots, (std::vector<int32_t>{3, 0, 1, 2}));
}

TEST_F(CampaignManagerTest, LevelQueriesIncludingTheEmptyCases) {
  struct Case {
    const char* what;
    std::vector<OnlineLevelMember> members;
    int32_t onlineRound;
    int32_t playedRounds;
    int32_t levelNumber;
    bool finished;
    bool hasRecord;
  };
  // The expected online round is the smallest of Round and the three marks among members still
  // playing. In the second case the other member's 2, 2, 6, 1 give 1; in the third the finished
  // player's lower values are left out, and 4, 5, 6, 7 give 4. With nobody left playing it is 0.
  // Without a record of the player the level number is 0, even though the online round is 1.
  const Case cases[] = {
      {"no members", {}, 0, 0, 0, false, false},
      {"player playing",
       {Level(kManagerPlayer, 0, 2, 3, 4, 5, 0), Level(9, 1, 2, 2, 6, 1, 0)},
       1,
       1,
       2,
       false,
       true},
      {"player finished, another plays",
       {Level(kManagerPlayer, 0, 2, 3, 4, 5, 1), Level(9, 1, 4, 5, 6, 7, 0)},
       4,
       4,
       5,
       true,
       true},
      {"everybody finished: no minimum to take",
       {Level(kManagerPlayer, 0, 2, 3, 4, 5, 1), Level(9, 1, 4, 5, 6, 7, 2)},
       0,
       0,
       3,
       true,
       true},
      {"no record of the player", {Level(9, 1, 2, 2, 6, 1, 0)}, 1, 1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnlineLevelState state;
    state.Members = c.members;
    manager->StoreLevelState(state);
    // GetOnlineRound is static and works on the list it is given; the four queries after it read
    // the stored state, so the store has to come first.
    EXPECT_EQ(CampaignManager::GetOnlineRound(c.members), c.onlineRound);
    EXPECT_EQ(manager->CountPlayedRounds(), c.playedRounds);
    EXPECT_EQ(manager->GetCurrentLevelNumber(), c.levelNumber);
    EXPECT_EQ(manager->HasFinishedLevel(), c.finished);
    EXPECT_EQ(manager->GetCurrentLevelRecord() != nullptr, c.hasRecord);
  }
}

TEST_F(CampaignManagerTest, CampaignQueriesIncludingTheEmptyCases) {
  struct Case {
    const char* what;
    std::vector<OnlineCampaignMember> members;
    bool playerFinished;
    int32_t stillIn;
    bool otherMajority;
    bool aboveThreshold;
  };
  // The pair 51 and 50 pins the limit: a share must be more than 50 to count. The last two cases
  // reach the other way to be above the threshold: with a share of only 10, the player qualifies
  // as the last one without an exit round, but no longer after finishing the level.
  const Case cases[] = {
      {"no members", {}, false, 0, false, false},
      {"player holds 51", {Member(kManagerPlayer, 0, 51), Member(3, 1, 20)}, false, 2, false, true},
      {"player holds 50",
       {Member(kManagerPlayer, 0, 50), Member(3, 1, 20)},
       false,
       2,
       false,
       false},
      {"another holds 51",
       {Member(kManagerPlayer, 0, 10), Member(3, 1, 51)},
       false,
       2,
       true,
       false},
      {"last one in, still playing",
       {Member(kManagerPlayer, 0, 10), Member(3, 1, 20, 2)},
       false,
       1,
       false,
       true},
      {"last one in, finished",
       {Member(kManagerPlayer, 0, 10), Member(3, 1, 20, 2)},
       true,
       1,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnlineCampaignState state;
    state.Members = c.members;
    manager->StoreCampaignState(state);
    OnlineLevelState level;
    // The level holds only the player's record, and just its finished count varies; that is the
    // sole difference between the last two cases.
    level.Members = {Level(kManagerPlayer, 0, 1, 1, 1, 1, c.playerFinished ? 1 : 0)};
    manager->StoreLevelState(level);
    EXPECT_EQ(manager->GetCampaignState(), c.stillIn);
    EXPECT_EQ(manager->AnyCampaignMatches(), c.otherMajority);
    EXPECT_EQ(manager->IsLevelAboveThreshold(), c.aboveThreshold);
  }
}

// The error policy settles the caller's promise with the very error it does not retry: not a
// request failure, no attempt left, a network error or an HTTP status other than the move (491,
// which waits and asks the service where to go: campaign_requests_test follows it).
TEST_F(CampaignManagerTest, TheErrorPolicyRejectsWhatItDoesNotRetryWithTheSameError) {
  const auto status = [](int64_t code) {
    // The status error and the network error below have their two flags swapped, and the network
    // error carries code 0 because no status came back.
    return std::make_exception_ptr(HttpRequestException("refused", true, false, code, "", ""));
  };
  // Three rows leave 2 attempts, so their rejection must come from the kind of error. The 491 row
  // is the one that could be retried, and there the 0 attempts decide.
  const struct {
    const char* name;
    std::exception_ptr error;
    int32_t attempts;
  } cases[] = {
      {"not a request failure", std::make_exception_ptr(std::runtime_error("state")), 2},
      {"no attempt left", status(491), 0},
      {"another status", status(500), 2},
      {"a network error",
       std::make_exception_ptr(HttpRequestException("down", false, true, 0, "", "")), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::exception_ptr rejected;
    int32_t retries = 0;
    CampaignManager::HandleFetchError(
        c.error, [&rejected](std::exception_ptr e) { rejected = std::move(e); }, c.attempts,
        [&retries] { ++retries; });
    // Exception pointers are equal only if they refer to the same exception object, so a new error
    // with the same text would fail here, and so would a reject callback that never ran.
    EXPECT_TRUE(rejected == c.error);
    EXPECT_EQ(retries, 0);
  }
}

TEST(ManagerSessionTest, TheStoredNameCacheKeepsOnlyDecimalIdsWithTexts) {
  const nlohmann::json stored = {{"3", "Ann"}, {"-1", "seat"}, {"a", "b"}, {"4", 5}, {"12", "Bo"}};
  // Two of the five entries stay: "-1" is a number but is excluded, "a" is not a number, and the
  // value of "4" is not text.
  EXPECT_EQ(ManagerSession::NamesOf(stored), (CampaignManager::NameCache{{3, "Ann"}, {12, "Bo"}}));
  EXPECT_TRUE(ManagerSession::NamesOf(nlohmann::json::array()).empty());
}

}  // namespace
}  // namespace frontend
