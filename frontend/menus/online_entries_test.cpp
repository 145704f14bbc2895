// The menus' online entries (an online campaign's, an online event's) and the event result view
// they open: the row rules, the set-up of each entry, the leave flow and the result view over
// loopback, and the reveal.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "base/date_time.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/collection_panel.h"
#include "frontend/menus/online_campaign_entry.h"
#include "frontend/menus/online_entry_countdown.h"
#include "frontend/menus/online_entry_list.h"
#include "frontend/menus/online_event_entry.h"
#include "frontend/menus/toggle_group_state.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/online_service_replies.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;

// Times here are ticks of 100 nanoseconds, 10,000,000 to a second. The fixture's list returns this
// value as its time, so results that depend on it are repeatable.
constexpr int64_t kEntryNow = 639'000'000'000'000'000;  // a day in 2025
constexpr int64_t kEntryHour = 3600LL * 10'000'000;

// Fills progress from the front and leaves the remaining places at their defaults. The list must
// not be longer than the progress array, as the index is not checked. A user id of -1 makes the
// participant a computer.
OnlineCampaignParticipant CampaignParticipant(int32_t userId, bool finished,
                                              std::initializer_list<int32_t> progress) {
  OnlineCampaignParticipant p;
  p.userId = userId;
  p.finished = finished;
  std::size_t i = 0;
  for (int32_t v : progress) p.progress[i++] = v;
  return p;
}

// ---- Rules ----

TEST(OnlineCampaignRows, TheFiveStatesOfAParticipant) {
  // The expected flags stand in the order settled, second, third, finished, computer, and at most
  // one is set. The last two cases repeat the player who is behind with one change each, a last
  // progress number of 1 or a stored flag, and either change alone moves the row from the second
  // state to settled.
  struct Case {
    const char* name;
    OnlineCampaignParticipant p;
    bool storedFlag;
    bool hasStored;
    CampaignRowStates expected;
  };
  // Tier count 3, row limit 5.
  const Case cases[] = {
      {"a computer that has not finished",
       CampaignParticipant(-1, false, {0, 0, 0, 0, 0}),
       false,
       false,
       {false, false, false, false, true}},
      {"a finished player",
       CampaignParticipant(4, true, {9, 9, 9, 9, 0}),
       false,
       false,
       {false, false, false, true, false}},
      {"a finished player, with a stored result",
       CampaignParticipant(4, true, {9, 9, 9, 9, 0}),
       false,
       true,
       {false, false, false, false, false}},
      {"behind and not ahead: the second",
       CampaignParticipant(4, false, {9, 1, 0, 2, 0}),
       false,
       false,
       {false, true, false, false, false}},
      {"ahead of the limit: the third",
       CampaignParticipant(4, false, {1, 5, 5, 0, 0}),
       false,
       false,
       {false, false, true, false, false}},
      {"neither: settled",
       CampaignParticipant(4, false, {9, 5, 5, 2, 0}),
       false,
       false,
       {true, false, false, false, false}},
      {"pending levels settle a player behind",
       CampaignParticipant(4, false, {9, 1, 0, 2, 1}),
       false,
       false,
       {true, false, false, false, false}},
      {"the record's stored flag settles a player behind",
       CampaignParticipant(4, false, {9, 1, 0, 2, 0}),
       true,
       false,
       {true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CampaignRowStates::Of(c.p, 3, 5, c.storedFlag, c.hasStored), c.expected) << c.name;
  }
}

// One record grows from step to step, so each expected count depends on the participants added
// before. With nobody past zero the count is tier plus extra, 4 + 2 = 6. A participant whose first
// number is 3 brings it to 3, and a finished one with a first number of 1 then makes it 4.
TEST(OnlineCampaignRows, TheTierCount) {
  OnlineCampaignRecord record;
  record.tier = 4;
  record.extra = 2;
  record.participants = {CampaignParticipant(1, false, {0, 0, 0, 0, 0})};
  EXPECT_EQ(CampaignTierCount(record), 6);
  record.participants.push_back(CampaignParticipant(2, false, {3, 0, 0, 0, 0}));
  EXPECT_EQ(CampaignTierCount(record), 3);
  record.participants.push_back(CampaignParticipant(3, true, {1, 0, 0, 0, 0}));
  EXPECT_EQ(CampaignTierCount(record), 4);
}

TEST(OnlineEntryRecords, ReadWhatIsThereAndRefuseNumbersOutOfRange) {
  // Covers input that is incomplete but acceptable: a missing end becomes the largest date, a
  // progress list of three numbers is filled up with zeros, and the participant that is a bare
  // number is skipped without failing the record.
  const OnlineCampaignRecord c = OnlineCampaignRecord::FromJson(nlohmann::json::parse(R"({
      "id": 7, "kind": 3, "amount": -20, "definition": "campaign_b",
      "participants": [{"userId": 2, "name": "Bea", "progress": [1, 2, 3]}, 5]})"));
  EXPECT_EQ(c.id, 7);
  EXPECT_EQ(c.kind, 3);
  EXPECT_EQ(c.amount, -20);
  EXPECT_EQ(c.endTicks, base::DateTime::MaxTicks);  // no end given
  ASSERT_EQ(c.participants.size(), 1u);
  EXPECT_EQ(c.participants[0].progress[2], 3);
  EXPECT_EQ(c.participants[0].progress[3], 0);
  // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would silently become id 0, so the
  // reader has to throw.
  EXPECT_THROW(OnlineCampaignRecord::FromJson(nlohmann::json::parse(R"({"id": 4294967296})")),
               std::invalid_argument);
  EXPECT_THROW(OnlineEventRecord::FromJson(nlohmann::json::parse(R"({"end": -1})")),
               std::invalid_argument);
  // 3000000000 is above 2147483647, the largest signed 32-bit number, so it must be refused and
  // not wrap round to a negative score.
  EXPECT_THROW(
      ChallengeResults::FromJson(nlohmann::json::parse(R"({"items": [{"key": 3000000000}]})")),
      std::invalid_argument);
  // The names in the JSON differ from those of the fields: index is read as entryId, key as score
  // and message as secondText. The bare string in the list is skipped.
  const ChallengeResults results = ChallengeResults::FromJson(nlohmann::json::parse(
      R"({"items": [{"userId": 3, "index": 1, "text": "t", "key": 40, "message": "m"}, "x"]})"));
  ASSERT_EQ(results.entries.size(), 1u);
  EXPECT_EQ(results.entries[0].entryId, 1);
  EXPECT_EQ(results.entries[0].score, 40);
  EXPECT_EQ(results.entries[0].secondText, "m");
}

// ---- Entries ----

class OnlineEntriesTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // The templates print their parameters almost bare, so an expected text such as "3 9 2d" shows
    // exactly which values the entry passed.
    UseTestLanguage(
        {{std::string(OnlineCampaignEntry::kActiveTitleKey), "Round {count}"},
         {std::string(OnlineCampaignEntry::kWaitingTitleKey), "Waiting {count}"},
         {std::string(OnlineCampaignEntry::kStatusBelowKey), "{value}/{threshold}"},
         {std::string(OnlineCampaignEntry::kStatusReachedKey), "{value} {second} {days}d"},
         {std::string(OnlineEventEntry::kWaitingKey), "waiting"},
         {std::string(OnlineEventEntry::kClosedKey), "closed"},
         {"online.rank.2", "2nd"}});
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    // Both addresses lead to the one server, so its request log is complete whichever of them a
    // call uses.
    service->SecondBaseUrl = server.BaseUrl();
    StepFrames(1);
    service->User().Token = "signed-in";
    // User 1 is the player in the tests below. A participant with this id gets no row, because the
    // rows are for the others.
    service->User().UserId = 1;
    list = Object("List")->AddComponent<OnlineEntryList>();
    list->busyOverlay = Object("Busy");
    list->busyOverlay->SetActive(false);
    // Two different colours, so that a test can tell which of them an entry chose for its kind.
    list->firstColour = Color{1, 1, 1, 1};
    list->secondColour = Color{0, 0, 1, 1};
    list->now = [] { return kEntryNow; };
    // The launch state is shared and may still hold a request from an earlier test. One left from
    // an event's replay would make an entry open its results during Setup.
    SceneLoader::State().PendingRequest.reset();
  }

  // This method has the same name as the engine's class. In front of :: the language looks only
  // for types, namespaces and templates, so Object::FindObjectsOfType still reaches the class
  // inside the fixture, while Object("...") calls this method.
  Ref<GameObject> Object(const char* name, const Ref<GameObject>& parent = nullptr) {
    const Ref<GameObject> go = GameObject::Create(name);
    go->EnsureRectTransform();
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
  }

  // Campaign rows use five state objects and event rows three; places beyond the given count stay
  // empty. The rank text hangs below the rank image, so hiding the image's object hides the text
  // with it.
  OnlineEntryRow Row(const Ref<GameObject>& parent, int states) {
    OnlineEntryRow row;
    row.root = Object("Row", parent);
    for (int i = 0; i < states; ++i) row.states[i] = Object("State", row.root);
    row.extra = Object("Extra", row.root);
    row.text = Object("Text", row.root)->AddComponent<Text>();
    row.secondText = Object("Text2", row.root)->AddComponent<Text>();
    row.rankImage = Object("Rank", row.root)->AddComponent<Image>();
    row.rankText = Object("RankText", row.rankImage->gameObject())->AddComponent<Text>();
    return row;
  }

  // Each call creates a new sprite, so comparing two Refs tells whether the right one of several
  // was chosen.
  static Ref<Sprite> AnySprite() {
    return Sprite::Create(Texture2D::Create(2, 2), Rect(0, 0, 2, 2), {0.5f, 0.5f});
  }

  // Waits until the service has no request in flight, then gives two more frames for what the
  // replies set off. A request has to be started before the call, otherwise only the two frames
  // pass.
  void Settle() {
    StepUntilWithin([&] { return service->RequestCount() == 0; });
    StepFrames(2);
  }

  Ref<OnlineCampaignEntry> CampaignEntry() {
    const Ref<GameObject> go = Object("Campaign", list->gameObject());
    const Ref<OnlineCampaignEntry> entry = go->AddComponent<OnlineCampaignEntry>();
    entry->background = Object("Background", go)->AddComponent<Image>();
    entry->titleText = Object("Title", go)->AddComponent<Text>();
    entry->amountText = Object("Amount", go)->AddComponent<Text>();
    entry->badgeObject = Object("Badge", go);
    entry->activeObject = Object("Active", go);
    entry->inactiveObject = Object("Inactive", go);
    entry->countdown = Object("Countdown", go)->AddComponent<OnlineEntryCountdown>();
    // The countdown switches its own object on and off here, so the tests read its visibility from
    // that object.
    entry->countdown->countdownObject = entry->countdown->gameObject();
    entry->playerRankImage = Object("PlayerRank", go)->AddComponent<Image>();
    // Two rows are enough for the other participants of the records below; a row that is not
    // needed is hidden by Setup.
    entry->rows = {Row(go, 5), Row(go, 5)};
    entry->rowLimit = 5;
    entry->positiveColour = Color{0, 1, 0, 1};
    entry->otherColour = Color{1, 0, 0, 1};
    return entry;
  }

  Ref<OnlineEventEntry> EventEntry() {
    const Ref<GameObject> go = Object("Event", list->gameObject());
    const Ref<OnlineEventEntry> entry = go->AddComponent<OnlineEventEntry>();
    entry->background = Object("Background", go)->AddComponent<Image>();
    entry->statusText = Object("Status", go)->AddComponent<Text>();
    entry->badgeObject = Object("Badge", go);
    entry->finishedObject = Object("Finished", go);
    entry->resultObject = Object("Result", go);
    entry->playerRankImage = Object("PlayerRank", go)->AddComponent<Image>();
    entry->playerScoreText = Object("PlayerScore", go)->AddComponent<Text>();
    entry->rows = {Row(go, 3), Row(go, 3)};
    // The stored rank, counted from 0, is the index into this list, so the three sprites serve the
    // ranks 1 to 3.
    entry->rankSprites = {AnySprite(), AnySprite(), AnySprite()};
    return entry;
  }

  OnlineServiceServer server;
  Ref<OnlineService> service;
  Ref<OnlineEntryList> list;
};

TEST_F(OnlineEntriesTest, ACampaignEntryByKindTitleAmountAndRows) {
  const Ref<OnlineCampaignEntry> entry = CampaignEntry();
  OnlineCampaignRecord record;
  record.id = 7;
  record.kind = 3;
  record.count = 4;
  record.amount = 250;
  // 1000 ticks are a tenth of a millisecond. An end slightly before the largest date must count as
  // no end too, so a test for equality alone would not do.
  record.endTicks = base::DateTime::MaxTicks - 1000;
  record.tier = 3;
  OnlineCampaignParticipant me = CampaignParticipant(1, false, {0, 0, 0, 0, 0});
  // The two fives reach the row limit of 5, so Bea is not behind and her row shows the settled
  // state.
  OnlineCampaignParticipant bea = CampaignParticipant(2, false, {0, 5, 5, 2, 0});
  bea.name = "Bea";
  OnlineCampaignParticipant computer = CampaignParticipant(-1, false, {0, 0, 0, 0, 0});
  record.participants = {me, bea, computer};
  // The last argument chooses between the active title, "Round", and the waiting one, "Waiting".
  entry->Setup(list, record, true);

  EXPECT_EQ(entry->background->color(), list->secondColour);
  // Not counted and below the row limit: one less.
  EXPECT_EQ(entry->titleText->text(), "Round 3");
  EXPECT_EQ(entry->amountText->color(), entry->positiveColour);
  EXPECT_TRUE(entry->badgeObject->activeSelf());
  // An end this close to the largest date: no countdown, for good.
  EXPECT_FALSE(entry->countdown->countdownObject->activeSelf());
  StepFrames(1);
  EXPECT_FALSE(entry->countdown->countdownObject->activeSelf());
  // The player has no row; Bea is settled, the computer shows only its mark.
  EXPECT_EQ(entry->rows[0].text->text(), "Bea");
  EXPECT_TRUE(entry->rows[0].states[0]->activeSelf());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(entry->rows[1].states[i]->activeSelf()) << i;
  EXPECT_TRUE(entry->rows[1].states[4]->activeSelf());

  // The same record with another kind, an amount of zero and the waiting title. Zero does not
  // count as positive and takes the other colour, while the count is still lowered from 4 to 3.
  record.kind = 1;
  record.amount = 0;
  const Ref<OnlineCampaignEntry> other = CampaignEntry();
  other->Setup(list, record, false);
  EXPECT_EQ(other->background->color(), list->firstColour);
  EXPECT_EQ(other->amountText->color(), other->otherColour);
  EXPECT_EQ(other->titleText->text(), "Waiting 3");
}

TEST_F(OnlineEntriesTest, ACampaignEntryFollowsRenamesUntilItAsksToLeave) {
  const Ref<OnlineCampaignEntry> entry = CampaignEntry();
  OnlineCampaignRecord record;
  record.id = 7;
  OnlineCampaignParticipant bea = CampaignParticipant(2, false, {});
  bea.name = "Bea";
  record.participants = {bea};
  entry->Setup(list, record, true);
  // The event carries the old and the new name, and the row that shows the old one takes the new
  // one.
  service->UserUpdated().Raise("Bea", "Beatrix");
  EXPECT_EQ(entry->rows[0].text->text(), "Beatrix");
  EXPECT_FALSE(entry->rows[1].root->activeSelf());

  // In removal mode the button asks first (no dialog here) and stops following.
  list->removalMode = true;
  entry->OnMainButton();
  EXPECT_FALSE(entry->FollowsRenames());
  // The row would match this old name, so an unchanged text proves that the entry no longer
  // listens.
  service->UserUpdated().Raise("Beatrix", "B");
  EXPECT_EQ(entry->rows[0].text->text(), "Beatrix");
}

TEST_F(OnlineEntriesTest, TheStatusMessageAfterLeaving) {
  const int64_t day = base::DateTime::TicksPerDay;
  struct Case {
    const char* name;
    nlohmann::json user;
    std::optional<std::string> expected;
  };
  // The limit is reached at used >= max, so 3 of 3 and 4 of 3 both give the second text. Halves of
  // days are rounded to the even number: 2.5 days become 2 and 3.5 become 4, which neither plain
  // rounding up nor cutting off would give for both.
  const Case cases[] = {
      {"a user value of 0", {{"used", 0}, {"max", 3}}, std::nullopt},
      {"below the threshold", {{"used", 2}, {"max", 3}}, "2/3"},
      {"at it, 2.5 days", {{"used", 3}, {"max", 3}, {"reset", kEntryNow + 5 * day / 2}}, "3 9 2d"},
      {"at it, 3.5 days", {{"used", 4}, {"max", 3}, {"reset", kEntryNow + 7 * day / 2}}, "4 9 4d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OnlineCampaignEntry::StatusMessage(c.user, 9, kEntryNow), c.expected) << c.name;
  }
}

TEST_F(OnlineEntriesTest, LeavingPostsReloadsTheUserAndTheEntryGoesAtOnce) {
  server.SetReply("POST", "/games/7/reply", ScriptedReply::Status(200, R"({"ok":true})"));
  server.SetReply("GET", "/users/1/a", ScriptedReply::Status(200, R"({"used":2,"max":3})"));
  const Ref<OnlineCampaignEntry> entry = CampaignEntry();
  OnlineCampaignRecord record;
  record.id = 7;
  entry->Setup(list, record, true);
  // The overlay has to be up as soon as the call returns, before any frame runs, so that the
  // player cannot press anything else meanwhile.
  entry->Leave();
  EXPECT_TRUE(list->busyOverlay->activeSelf());
  StepFrames(1);
  // The Ref turns false once its object is destroyed. The requests are not settled at this point,
  // so the work that follows their replies must not need the entry.
  EXPECT_FALSE(entry);
  Settle();
  EXPECT_FALSE(list->busyOverlay->activeSelf());
  bool posted = false;
  bool reloaded = false;
  // Only the presence of both requests is checked here, not their order.
  for (const auto& r : server.Requests()) {
    posted = posted || (r.method == "POST" && r.path == "/games/7/reply");
    reloaded = reloaded || (r.method == "GET" && r.path == "/users/1/a");
  }
  EXPECT_TRUE(posted);
  EXPECT_TRUE(reloaded);
}

TEST_F(OnlineEntriesTest, AnEventEntrysBadgeStatusAndRows) {
  // A layout kept under an event's id counts as its stored result. Event 20 has one from here on
  // and event 30 has none, which is all that separates the last two cases.
  SaveProfile::Current().CollectionLayouts[20] = {{51, 1}};
  struct Case {
    const char* name;
    int32_t id;
    bool finished;
    bool closed;
    bool badge;
  };
  // The badge marks something left to do: an open event, or a finished one whose result has not
  // been stored yet. Closing alone removes it.
  const Case cases[] = {
      {"open", 30, false, false, true},
      {"closed", 30, false, true, false},
      {"closed and finished, without a stored result", 30, true, true, true},
      {"closed and finished, with a stored result", 20, true, true, false},
  };
  for (const Case& c : cases) {
    const Ref<OnlineEventEntry> entry = EventEntry();
    OnlineEventRecord record;
    record.id = c.id;
    record.finished = c.finished;
    record.closed = c.closed;
    record.endTicks = kEntryNow + 25 * kEntryHour;
    entry->Setup(list, record);
    EXPECT_EQ(entry->badgeObject->activeSelf(), c.badge) << c.name;
  }

  // Rows: the player's own result sets the player's rank and score; a placeholder waits (not in
  // kind 3); a ranked participant shows the stored rank counted from 1.
  for (const int32_t kind : {1, 3}) {
    const Ref<OnlineEventEntry> entry = EventEntry();
    OnlineEventRecord record;
    record.id = 20;
    record.kind = kind;
    record.closed = true;
    record.endTicks = kEntryNow + 25 * kEntryHour;
    // The second number, 50, is the key looked up in the stored layout of the event, and 1200 is
    // the score that appears in the status text.
    OnlineEventParticipant me{1, 50, 1200, false, "", ""};
    OnlineEventParticipant seat{-1, -1, 0, true, "", ""};
    OnlineEventParticipant cyd{3, 51, 900, false, "Cyd", "900"};
    record.participants = {me, seat, cyd};
    // Maps entry 50 to rank 0 and entry 51 to rank 1. The player therefore gets the first sprite,
    // and Cyd the sprite at index 1 with the text for rank 2, "2nd".
    SaveProfile::Current().CollectionLayouts[20] = {{50, 0}, {51, 1}};
    entry->Setup(list, record);
    EXPECT_EQ(entry->statusText->text(), "closed · " + PlatformHelpers::FormatMoney(false, 1200))
        << kind;
    EXPECT_TRUE(entry->playerRankImage->sprite());
    EXPECT_EQ(entry->background->color(), kind == 3 ? list->secondColour : list->firstColour);
    EXPECT_EQ(entry->rows[0].states[2]->activeSelf(), kind != 3) << kind;
    // In kind 3 the placeholder's row stays without a text as well as without its waiting mark.
    EXPECT_EQ(entry->rows[0].text->text(), kind != 3 ? "waiting" : "") << kind;
    EXPECT_TRUE(entry->rows[1].rankImage->gameObject()->activeSelf());
    EXPECT_EQ(entry->rows[1].rankImage->sprite(), entry->rankSprites[1]);
    EXPECT_EQ(entry->rows[1].rankText->text(), "2nd");
    EXPECT_FALSE(entry->rows[1].states[0]->activeSelf());
  }
}

TEST_F(OnlineEntriesTest, AReturnFromAnEventsReplayOpensItsResultsRevealedOnce) {
  server.SetReply(
      "GET", "/events/levels/20",
      ScriptedReply::Status(
          200, R"({"items":[{"userId":1,"index":0,"key":300},{"userId":3,"index":1,"key":500}]})"));
  // The request left in the launch state is how the entry learns that the player comes back from a
  // replay of event 20.
  SceneLoader::State().PendingRequest = LaunchRequest::CreateMode3(20);
  OnlineEventRecord record;
  record.id = 20;
  record.finished = true;
  record.base = "/events";
  const Ref<OnlineEventEntry> entry = EventEntry();
  entry->Setup(list, record);
  // Setup takes the request out of the state at once, before the results have arrived. This is
  // what keeps a second entry of the same event from opening them again.
  EXPECT_FALSE(SceneLoader::State().PendingRequest);
  Settle();
  const Ref<CollectionPanel> panel = entry->ResultView();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->RevealCount(), 1);
  EXPECT_FALSE(list->busyOverlay->activeSelf());
  // A second entry of the same event opens nothing.
  EventEntry()->Setup(list, record);
  Settle();
  // Counted over both entries: a second fetch would mean that the request had been used twice.
  int32_t fetched = 0;
  for (const auto& r : server.Requests()) fetched += r.path == "/events/levels/20" ? 1 : 0;
  EXPECT_EQ(fetched, 1);
}

// The event's level data over the loopback service: the reply is the event's level, which the
// entry keeps and resolves with; a refusal, a reply that is no level or a lost connection
// rejects and keeps nothing (the lost connection with the shared popup). The busy overlay goes
// in every case.
TEST_F(OnlineEntriesTest, TheLevelDataActionKeepsTheEventsLevel) {
  struct Case {
    const char* name;
    ScriptedReply reply;
    bool kept;
    bool popup;
  };
  // Failures come in three forms: an error status, a successful reply whose content is no level (a
  // negative seed), and no reply at all. The first two reject without a popup.
  const Case cases[] = {
      {"a level",
       ScriptedReply::Status(200,
                             R"({"id": 20, "seed": 77, "basePath": "/events/20", "config": "{}"})"),
       true, false},
      {"a refusal", ScriptedReply::Status(500, R"({"error": "later"})"), false, false},
      {"no level", ScriptedReply::Status(200, R"({"seed": -5})"), false, false},
      {"a lost connection", ScriptedReply::Dropped(), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetReply("GET", "/games/20/b", c.reply);
    // Popups of earlier cases may still be open, so the check at the end compares with this number
    // and not with zero.
    const std::size_t popups = Object::FindObjectsOfType<GlobalPopup>().size();
    const Ref<OnlineEventEntry> entry = EventEntry();
    OnlineEventRecord record;
    record.id = 20;
    entry->Setup(list, record);
    std::optional<OnlineLevelMenuEntry> level;
    bool failed = false;
    // The two handlers only record the outcome. The one for errors also turns the rejection into a
    // normal end, so nothing is left to report. Both write to local variables by reference, so the
    // wait below has to see one of them set before the pass ends.
    entry->RequestLevelData()
        .Then([&level](const OnlineLevelMenuEntry& l) { level = l; },
              [&failed](const std::exception_ptr&) { failed = true; })
        .ThenOrReport([] {}, [](const std::exception_ptr&) {});
    EXPECT_TRUE(list->busyOverlay->activeSelf());
    // Ends on either outcome, so a case that fails unexpectedly shows up in the checks below and
    // not as a timeout.
    StepUntilWithin([&] { return level || failed; });
    EXPECT_FALSE(list->busyOverlay->activeSelf());
    EXPECT_EQ(failed, !c.kept);
    // The entry must keep a level only on success, since its presence is what tells that the data
    // can be used.
    EXPECT_EQ(entry->LevelData().has_value(), c.kept);
    if (c.kept) {
      ASSERT_TRUE(level);
      EXPECT_EQ(level->Level.Seed, 77u);
      EXPECT_EQ(level->BasePath, "/events/20");
      EXPECT_EQ(entry->LevelData()->Level.Seed, 77u);
    }
    EXPECT_EQ(Object::FindObjectsOfType<GlobalPopup>().size() > popups, c.popup);
  }
}

// An open event's main button opens its online level over loopback, behind the busy overlay: the
// level is fetched (GetB) and started. A refused fetch starts nothing; a closed event's button
// does nothing at all.
TEST_F(OnlineEntriesTest, AnOpenEventsButtonFetchesAndStartsItsLevel) {
  namespace replies = ::testing_support::online_replies;
  const std::string path = replies::LevelEntryPath(20);
  struct Case {
    const char* name;
    bool closed;
    std::optional<ScriptedReply> reply;
    std::size_t fetches;
    const char* scene;
  };
  // The server's log is not cleared between the cases, so fetches is a running total: 0 after the
  // closed event, 1 after the refused fetch and 2 after the successful one.
  const Case cases[] = {
      {"closed", true, std::nullopt, 0, SceneLoader::kTitleScene},
      {"a refused fetch", false, replies::Refused(500), 1, SceneLoader::kTitleScene},
      // Last: it leaves the title scene.
      {"a level", false,
       replies::LevelEntry(replies::LevelEntryJson(20, "/events", SourceData("levels/small.json"))),
       2, SceneLoader::kGameScene},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) server.SetReply("GET", path, *c.reply);
    const Ref<OnlineEventEntry> entry = EventEntry();
    OnlineEventRecord record;
    record.id = 20;
    record.closed = c.closed;
    record.base = "/events";
    record.endTicks = kEntryNow + kEntryHour;
    entry->Setup(list, record);
    entry->OnMainButton();
    // Checked before any frame runs: an open event covers the menu within the click itself, while
    // a closed one must not even show the overlay briefly.
    EXPECT_EQ(list->busyOverlay->activeSelf(), !c.closed);
    Settle();
    EXPECT_EQ(server.RequestsTo(path).size(), c.fetches);
    if (std::string_view(c.scene) == SceneLoader::kTitleScene) {
      // A wrongly started scene change would take a few frames to show, so the scene is checked
      // only after these.
      StepFrames(5);
      EXPECT_EQ(ActiveScene(), c.scene);
      EXPECT_FALSE(list->busyOverlay->activeSelf());
    } else {
      // The list went with the title scene.
      StepUntilScene(c.scene);
    }
  }
  // Looks at what the last case left behind, so that case has to stay the one that starts a level.
  // The session's level id comes from the event, and the result path is the base given in the
  // record.
  EXPECT_TRUE(SceneLoader::State().IsCampaignGame);
  EXPECT_EQ(OnlineLevelSession::Instance()->LevelId(), 20);
  EXPECT_EQ(OnlineLevelSession::Instance()->ResultPath(), "/events");
}

// ---- The event result view ----

class EventResultViewTest : public LaunchFixture {
 protected:
  // Sets short times, so that a whole reveal fits into the seconds a test steps through. The
  // interval between drops keeps its default unless a test sets it.
  Ref<CollectionPanel> Panel() {
    const Ref<GameObject> go = GameObject::Create("Results");
    go->EnsureRectTransform();
    const Ref<CollectionPanel> panel = go->AddComponent<CollectionPanel>();
    panel->skipObject = GameObject::Create("Skip");
    panel->startDelay = 0.1f;
    panel->dropDuration = 0.2f;
    panel->stampPause = 0;
    panel->endPause = 0.1f;
    return panel;
  }

  // The scores 300, 500 and 100 are in neither rising nor falling order, so a view placed by its
  // position in the list and not by its score gets a wrong rank.
  static ChallengeResults Three() {
    return {{{10, 300, 4, "a", ""}, {11, 500, 5, "b", ""}, {12, 100, 6, "c", ""}}};
  }
};

TEST_F(EventResultViewTest, ViewsAreRankedAndTheBestIsActivated) {
  const Ref<CollectionPanel> panel = Panel();
  panel->Setup(Three(), 40, "/events", nullptr);
  // Goes straight to the final state, so the checks below can follow without a frame in between.
  panel->ShowFinal();
  ASSERT_EQ(panel->views.size(), 3u);
  EXPECT_EQ(panel->views[0]->Rank, 2);
  EXPECT_EQ(panel->views[1]->Rank, 1);
  EXPECT_EQ(panel->views[2]->Rank, 3);
  EXPECT_TRUE(panel->views[1]->FlagB);
  EXPECT_FALSE(panel->views[0]->FlagB);
  // Holds indexes of views, lowest score first: 100 is at index 2, 300 at index 0 and 500 at index
  // 1.
  EXPECT_EQ(panel->AscendingOrder(), (std::vector<std::size_t>{2, 0, 1}));
  EXPECT_FALSE(panel->skipObject->activeSelf());
  EXPECT_FALSE(panel->IsRevealing());
}

TEST_F(EventResultViewTest, WithoutADropIntervalEveryViewDropsInTheSameFrame) {
  for (const float interval : {0.0f, 0.25f}) {
    const Ref<CollectionPanel> panel = Panel();
    panel->dropInterval = interval;
    panel->Setup(Three(), 41, "", nullptr);
    // True once there are views and each stands at least dropOffset above its place. Before the
    // layout is done the list may be empty or hold empty Refs, and both count as not ready.
    const auto raised = [&panel] {
      for (const auto& v : panel->views) {
        if (!v ||
            v->gameObject()->EnsureRectTransform()->anchoredPosition().y < panel->dropOffset) {
          return false;
        }
      }
      return !panel->views.empty();
    };
    // The layout frames, then the views wait above their places for the start delay.
    for (int i = 0; i < 20 && !raised(); ++i) StepFrames(1);
    ASSERT_TRUE(raised());
    // Stops at the first frame in which any view has moved. Later frames would no longer tell a
    // common start from drops that follow each other. The limit of 40 frames keeps a reveal that
    // never starts from looping for ever.
    for (int i = 0; i < 40; ++i) {
      StepFrames(1);
      bool anyMoved = false;
      for (const auto& v : panel->views) {
        anyMoved = anyMoved ||
                   v->gameObject()->EnsureRectTransform()->anchoredPosition().y < panel->dropOffset;
      }
      if (anyMoved) break;
    }
    int moved = 0;
    for (const auto& v : panel->views) {
      if (v->gameObject()->EnsureRectTransform()->anchoredPosition().y < panel->dropOffset) ++moved;
    }
    // With an interval of 0 all three views have left the top in that frame; with 0.25 seconds
    // only the first has.
    EXPECT_EQ(moved, interval == 0 ? 3 : 1) << interval;
    // The reveal ends with every view at rest and the skip object hidden.
    StepSeconds(2.0);
    // By the times set, the third drop starts about 0.1 + 2 * 0.25 = 0.6 seconds in and takes 0.2,
    // so the 2 seconds leave ample room for the longer case.
    EXPECT_FALSE(panel->IsRevealing());
    EXPECT_FALSE(panel->skipObject->activeSelf());
    for (const auto& v : panel->views) {
      EXPECT_FLOAT_EQ(v->gameObject()->EnsureRectTransform()->anchoredPosition().y, 0.0f);
    }
  }
}

TEST_F(EventResultViewTest, ASkipDuringTheRevealLeavesTheRowLaidOut) {
  const Ref<CollectionPanel> panel = Panel();
  panel->Setup(Three(), 42, "", nullptr);
  // 0.2 seconds is past the start delay of 0.1 but before a drop of 0.2 can be over, so the skip
  // hits views in motion. The assertion after it guards this timing if the durations are changed.
  StepSeconds(0.2);
  ASSERT_TRUE(panel->IsRevealing());
  panel->ShowFinal();
  // Time passes after the skip on purpose: a part of the reveal that was still running would move
  // the views away from their places again.
  StepSeconds(1.0);
  for (const auto& v : panel->views) {
    EXPECT_FLOAT_EQ(v->gameObject()->EnsureRectTransform()->anchoredPosition().y, 0.0f);
  }
  EXPECT_TRUE(panel->views[1]->FlagB);
}

TEST_F(EventResultViewTest, ASingleResultIsTheBestAndOpens) {
  const Ref<CollectionPanel> panel = Panel();
  // The braces are, from the outside, the results, their list of entries and the one entry. With
  // nothing to compare it to, that entry must still be treated as the best.
  panel->Setup({{{1, 5, 2, "", ""}}}, 43, "", nullptr);
  // No skip here: the reveal has to come to its end by itself, even with a single view to drop.
  StepSeconds(3.0);
  ASSERT_EQ(panel->views.size(), 1u);
  EXPECT_TRUE(panel->views[0]->FlagB);
  EXPECT_FALSE(panel->IsRevealing());
}

}  // namespace
}  // namespace frontend
