// The account lists: the counting and filter rules as tables, and the panel over the loopback
// service (refresh, answers, stale replies, order, tooltips, the rows' online entries, empty
// and refused lists, rows reused by the next refresh).
#include "frontend/menus/account_lists.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "base/date_time.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/account_list_rows.h"
#include "frontend/menus/account_lists_panel.h"
#include "frontend/menus/account_screen.h"
#include "frontend/menus/collection_panel.h"
#include "frontend/menus/online_campaign_entry.h"
#include "frontend/menus/online_entry_list.h"
#include "frontend/menus/online_event_entry.h"
#include "frontend/menus/toggle_group_state.h"
#include "frontend/ui/widgets/test_language.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/online_service_server/social_script.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using ::testing_support::SocialScript;
using L = OnlineServiceProtocol::Json::Lists;
using C = OnlineServiceProtocol::CampaignJson;

constexpr int64_t kDay = base::DateTime::TicksPerDay;
// A fixed present for the whole suite: ages are written as kNow minus ticks and the panel's Now
// returns the same value, so the limits at exactly seven days never depend on the real clock.
const int64_t kNow = base::DateTime::FromCivil(2026, 6, 1).Ticks();

// ---- Rules ----

TEST(AccountListRules, NoticesByFlagsAgeAndToggles) {
  // One row of the table: the toggles, the notice's flags, whether it has been seen and its age in
  // ticks, then the expected decision. The counts are expected for hidden notices too: an old read
  // F1 notice gets no row but still adds one to c.
  struct Case {
    const char* name;
    AccountListFilters filters;
    bool f1, f2, seen;
    int64_t age;
    bool shown;
    int32_t kind;
    AccountListCounts counts;
  };
  // With enabled left false the toggles are not consulted and nothing is counted, which is why its
  // case expects a shown row and empty counts. The other three have filtering on with no toggle, A
  // alone and C alone.
  const AccountListFilters off{};
  const AccountListFilters none{.enabled = true};
  const AccountListFilters a{.enabled = true, .a = true};
  const AccountListFilters c{.enabled = true, .c = true};
  const Case cases[] = {
      {"filters off: everything, uncounted", off, true, true, true, 30 * kDay, true, 8, {}},
      {"no toggle: an old read F1 notice is hidden",
       none,
       true,
       true,
       true,
       8 * kDay,
       false,
       8,
       {0, 0, 1}},
      {"no toggle: exactly 7 days is not recent",
       none,
       true,
       true,
       true,
       7 * kDay,
       false,
       8,
       {0, 0, 1}},
      {"no toggle: just under 7 days is recent",
       none,
       true,
       true,
       true,
       7 * kDay - 1,
       true,
       8,
       {0, 0, 1}},
      {"no toggle: an unseen F1 notice needs attention",
       none,
       true,
       true,
       false,
       30 * kDay,
       true,
       2,
       {1, 0, 1}},
      {"no toggle: an old notice without F1 stays",
       none,
       false,
       true,
       true,
       30 * kDay,
       true,
       4,
       {0, 1, 0}},
      {"A: attention shows", a, false, false, true, 30 * kDay, true, 2, {1, 0, 0}},
      {"A: a plain notice is hidden", a, false, true, true, 0, false, 4, {0, 1, 0}},
      {"C: a read F1 notice shows", c, true, true, true, 30 * kDay, true, 8, {0, 0, 1}},
      {"C: a notice without F1 is hidden", c, false, true, true, 0, false, 4, {0, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    AccountListMarks marks;
    // The notice under test has id 5, so this mark alone decides between the read and the unseen
    // cases. An unseen F1 notice becomes kind 2 and counts in both a and c; a seen one is kind 8
    // and counts in c.
    if (k.seen) marks.seenNotices.insert(5);
    // Made anew for each case, because ClassifyNotice adds to the counts it is given and an
    // earlier case's numbers would carry over.
    AccountListCounts counts;
    // The age is subtracted from kNow to the tick: 7 * kDay lands exactly on the limit and no
    // longer counts as recent, while 7 * kDay - 1 still does.
    const AccountNotice notice{5, k.f1, k.f2, kNow - k.age, "", 0, {}};
    const AccountRowDecision d = ClassifyNotice(notice, marks, kNow, k.filters, counts);
    EXPECT_EQ(d.shown, k.shown);
    EXPECT_EQ(d.kind, k.kind);
    EXPECT_EQ(counts.a, k.counts.a);
    EXPECT_EQ(counts.b, k.counts.b);
    EXPECT_EQ(counts.c, k.counts.c);
  }
}

TEST(AccountListRules, RequestsByMarksAndToggles) {
  // playerA and playerB are the two marks of participant 1, the player; otherB is the second mark
  // of participant 2. The same mark B has different results by owner: set by the player it removes
  // the row, set by someone else it keeps the row as kind 6.
  struct Case {
    const char* name;
    AccountListFilters filters;
    bool playerA, playerB, otherB;
    bool shown;
    int32_t kind;
  };
  const Case cases[] = {
      {"a new request", {}, false, false, false, true, 0},
      {"the player has answered", {}, true, false, false, true, 5},
      {"someone declined", {}, false, false, true, true, 6},
      {"the player declined: no row", {}, false, true, false, false, 0},
      {"older view: no request rows", {.olderView = true}, false, false, false, false, 0},
      {"toggle A alone hides requests",
       {.enabled = true, .a = true},
       false,
       false,
       false,
       false,
       0},
      {"toggle B shows them", {.enabled = true, .b = true}, false, false, false, true, 0},
      {"no toggle shows them", {.enabled = true}, false, false, false, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The player is matched by id: another participant has the player's name in other letters.
    const AccountRequest request{
        9, {{1, "Digger", k.playerA, k.playerB}, {2, "DIGGER", false, k.otherB}}, {}};
    AccountListCounts counts;
    // The 1 is the player's id. Matching by name without regard to case could take DIGGER's marks
    // for the player's, and then someone else declining would hide the row instead of giving kind
    // 6.
    const AccountRowDecision d = ClassifyRequest(request, 1, k.filters, counts);
    EXPECT_EQ(d.shown, k.shown);
    // A request without a row has no meaningful kind, so the kind is compared for shown rows
    // alone; the 0 in the hidden cases is a filler.
    if (k.shown) {
      EXPECT_EQ(d.kind, k.kind);
    }
  }
}

TEST(AccountListRules, CampaignsByViewLagAndSeenState) {
  AccountCampaign campaign;
  campaign.id = 4;
  campaign.round = 3;
  // Campaigns and notices treat the limit differently: at exactly seven days a campaign still
  // belongs to the recent view, whereas a notice of that age is no longer recent.
  campaign.time = kNow - 7 * kDay;
  // Exactly 7 days old counts as recent for the view selection.
  EXPECT_TRUE(CampaignInView(campaign, kNow, {}));
  EXPECT_FALSE(CampaignInView(campaign, kNow, {.olderView = true}));
  // One tick older and the campaign changes view. The two views must complement each other at the
  // limit, or a campaign would appear in both or in neither.
  campaign.time -= 1;
  EXPECT_FALSE(CampaignInView(campaign, kNow, {}));
  EXPECT_TRUE(CampaignInView(campaign, kNow, {.olderView = true}));

  // The three numbers are the player's counters in a campaign at round 3. A first counter of 2
  // against a second of 3 is a lag and gives kind 1, unless the campaign is waiting; a finished
  // campaign is kind 1 until it has been seen and kind 7 afterwards.
  struct Case {
    const char* name;
    int32_t first, second, third;
    bool finished, waiting, seen;
    int32_t kind;
  };
  const Case cases[] = {
      {"up to date", 3, 3, 2, false, false, false, 3},
      {"lags its first counter", 2, 3, 2, false, false, false, 1},
      {"lags but waits", 2, 3, 2, false, true, false, 3},
      {"finished and unseen", 3, 3, 2, true, false, false, 1},
      {"finished and seen", 3, 3, 2, true, false, true, 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case changes its own copy, so a finished or waiting flag does not reach the next case.
    AccountCampaign c = campaign;
    c.finished = k.finished;
    c.waiting = k.waiting;
    // Another user's member with zero counters comes first. Taking the first member instead of
    // looking for user 1 would make the up-to-date case look behind.
    c.members = {{7, 0, 0, 0}, {1, k.first, k.second, k.third}};
    AccountListMarks marks;
    // The mark is the campaign's id, set to 4 above, and makes the difference between kinds 1 and
    // 7 for a finished campaign.
    if (k.seen) marks.seenCampaigns.insert(4);
    AccountListCounts counts;
    EXPECT_EQ(ClassifyCampaign(c, 10, 1, marks, kNow, {}, counts).kind, k.kind);
  }
}

// Pruning drops the marks of items the service no longer lists, but not before the set holds more
// than fifty, so that a short or partial list does not wipe a small set of marks.
TEST(AccountListRules, SeenSetsArePrunedOnlyAboveFifty) {
  std::set<int32_t> seen;
  for (int32_t i = 0; i < 50; ++i) seen.insert(i);
  // Exactly fifty marks is still within the limit: nothing is removed, although 48 of them are
  // absent from the current ids.
  AccountListMarks::Prune(seen, {1, 2});
  EXPECT_EQ(seen.size(), 50u);
  seen.insert(50);
  // With 51 marks the set is cut down to those among the current ids. The result is an
  // intersection: 99 is current but was never marked, so it must not be added.
  AccountListMarks::Prune(seen, {1, 2, 99});
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2}));
}

TEST(AccountListRules, RecordsFromTheServiceSkipBadMembers) {
  // Two of the four records have an unusable id and are dropped whole: a string, and 4294967296,
  // which is 2^32 and does not fit 32 bits (cut to its low bits it would turn into id 0). The last
  // record has a usable id and a bad flag, so it stays.
  const std::vector<nlohmann::json> notices = {{{L::kId, 1}, {L::kF1, true}, {L::kTime, -5}},
                                               {{L::kId, "x"}},
                                               {{L::kId, 4294967296LL}},
                                               {{L::kId, 3}, {L::kF1, "yes"}, {L::kTime, kNow}}};
  const std::vector<AccountNotice> read = AccountNotice::FromJson(notices);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].time, 0);  // outside the calendar
  // The text "yes" is not a boolean, so the flag falls back to false while the record's other
  // members are still read.
  EXPECT_FALSE(read[1].f1);
  EXPECT_EQ(read[1].time, kNow);
}

// ---- The panel ----

std::string ShortDefinitionText() {
  // The campaign file from the source tree serves as test data, so the stage and round numbers
  // expected further down have to agree with its content.
  std::ifstream in(::testing_support::SourcePath("data/campaigns/short.json"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The panel runs against a loopback server: the social script answers as the online service would,
// user 1 (Digger) is signed in, and each test fills the script, calls Install and then refreshes.
// The service object comes from Instance, so SetUp points its addresses and user at this test's
// server every time.
class AccountListsPanelTest : public CanvasTest {
 protected:
  void SetUp() override {
    UseTestLanguage({{std::string(AccountListsPanel::kTimeLineKey), "{hours} h"},
                     {std::string(AccountListsPanel::kMoneyLineKey), "{money}"},
                     {std::string(AccountListsPanel::kLengthLineKey), "{length}"},
                     {std::string(AccountListsPanel::kLengthPrefix) + "20", "twenty"},
                     {std::string(AccountListsPanel::kLoadingKey), "loading"}});
    // The loopback server is addressed over plain HTTP, so the client has to allow it before the
    // first request.
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = social.SecondBaseUrl();
    StepFrames(1);
    service->User().Token = "signed-in";
    // The id must equal the one given to SocialScript below and the user id in the Request and
    // Campaign records; otherwise the rows would be classified for somebody who takes no part in
    // them.
    service->User().UserId = 1;
    service->User().Name = "Digger";
    social.AddUser(1, "Digger");
    social.AddUser(2, "Bea");
    // Served under the name and version that Campaign() puts into its records, so that a refresh
    // can load the definition a campaign row needs before it is added.
    social.SetServiceFile("short", 1, ShortDefinitionText());
    panel = MakePanel();
  }

  Ref<AccountListsPanel> MakePanel() {
    const Ref<GameObject> go = GameObject::Create("Lists");
    go->EnsureRectTransform();
    go->transform()->SetParent(canvas->transform(), false);
    // The object is switched off while the component is added and wired, and switched on at the
    // end, so that Awake and Start find the container, the busy mark and the clock already in
    // place.
    go->SetActive(false);
    const Ref<AccountListsPanel> p = go->AddComponent<AccountListsPanel>();
    p->RowContainer = GameObject::Create("Rows");
    p->RowContainer->EnsureRectTransform();
    p->RowContainer->transform()->SetParent(go->transform(), false);
    p->BusyMark = GameObject::Create("Busy");
    p->Now = [] { return kNow; };
    go->SetActive(true);
    return p;
  }

  void Settle() {
    // Both counts have to reach zero, since a reply can have arrived at the service while the
    // panel has yet to deal with it. The two frames that follow leave time for whatever the last
    // reply set off.
    StepUntilWithin([&] { return service->RequestCount() == 0 && panel->PendingRequests == 0; });
    StepFrames(2);
  }

  // An invitation between the player and Bea. Without the player's mark A it classifies as kind 0,
  // at the top of the list; with it as kind 5, near the end.
  static nlohmann::json Request(int32_t id, bool playerAnswered = false) {
    return {{L::kId, id},
            {L::kParticipants,
             {{{L::kUserId, 1}, {L::kName, "Digger"}, {L::kMarkA, playerAnswered}},
              {{L::kUserId, 2}, {L::kName, "Bea"}}}}};
  }
  // A campaign in round 1 for which the player is the one member, with the first and second
  // counters at 1. The time decides which view the service is asked for it in, and the name is "c"
  // followed by the id.
  static nlohmann::json Campaign(int32_t id, int64_t time, bool finished) {
    return {{C::kId, id},
            {L::kName, "c" + std::to_string(id)},
            {L::kTime, time},
            {C::kDefinitionFile, "short"},
            {C::kDefinitionVersion, 1},
            {L::kRound, 1},
            {L::kFinished, finished},
            {L::kMembers, {{{L::kUserId, 1}, {L::kFirst, 1}, {L::kSecond, 1}}}}};
  }
  // Reads the ids in the order of the container's children rather than from panel->Rows, so an
  // expectation on the result also checks that the row objects themselves were put in order.
  std::vector<int32_t> ShownIds() const {
    std::vector<int32_t> ids;
    const Ref<Transform> rows = panel->RowContainer->transform();
    for (int32_t i = 0; i < rows->childCount(); ++i) {
      const Ref<AccountListRow> row =
          rows->GetChild(i)->gameObject()->GetComponent<AccountListRow>();
      // Rows that left the list wait hidden for the next fill.
      if (row && row->gameObject()->activeSelf()) ids.push_back(row->ItemId);
    }
    return ids;
  }

  // The server must stay declared before the script: members are initialized in declaration order
  // and the script is built on the server.
  OnlineServiceServer server;
  SocialScript social{server, 1};
  Ref<OnlineService> service;
  Ref<AccountListsPanel> panel;
};

TEST_F(AccountListsPanelTest, ARefreshFillsOrdersAndCountsTheThreeListsOnce) {
  social.SetCampaignRequests({Request(30), Request(31, true)}, nlohmann::json::array());
  // The notices are added oldest first, so the expected 21 before 20 can come only from the
  // panel's own ordering and not from the order of the reply.
  social.AddNotice({{L::kId, 20}, {L::kF1, false}, {L::kF2, true}, {L::kTime, kNow - 2 * kDay}});
  social.AddNotice({{L::kId, 21}, {L::kF1, false}, {L::kF2, true}, {L::kTime, kNow - kDay}});
  social.AddCampaign(Campaign(10, kNow - kDay, false));
  social.AddCampaign(Campaign(11, kNow - 30 * kDay, false));  // older than a week: not asked
  social.Install();
  panel->Refresh().ThenOrReport();
  // A second refresh while the three requests run starts nothing.
  panel->Refresh().ThenOrReport();
  // The mark must be on as soon as Refresh returns, before any frame has run or any reply has
  // come.
  EXPECT_TRUE(panel->BusyMark->activeSelf());
  Settle();
  // Two calls to Refresh, one request: the second call found the first still running for the same
  // user and joined it instead of asking again.
  EXPECT_EQ(server.RequestsTo("/b" + std::string(OnlineServiceProtocol::kPathW)).size(), 1u);
  EXPECT_FALSE(panel->BusyMark->activeSelf());
  // Kinds ascending (request 0, campaign 1, notices 4, request answered 5), equal kinds newest
  // first.
  EXPECT_EQ(ShownIds(), (std::vector<int32_t>{30, 10, 21, 20, 31}));
}

TEST_F(AccountListsPanelTest, AnAnswerPostsToItsListsPathAndReloads) {
  const auto& keys = AccountListsPanel::kAnswerKeys;
  UseTestLanguage({{std::string(keys[0][0]), "Accept"},
                   {std::string(keys[0][1]), "Decline"},
                   {std::string(keys[1][0]), "Start"},
                   {std::string(keys[1][1]), "Leave"}});
  // The first argument fills the invitations, the second the player's own waiting campaigns. Both
  // requests have kind 0, so what tells their rows apart is the sub-list, which selects the labels
  // and the path an answer goes to.
  social.SetCampaignRequests({Request(30)}, {Request(40)});
  social.Install();
  panel->Refresh().ThenOrReport();
  Settle();
  ASSERT_EQ(ShownIds(), (std::vector<int32_t>{30, 40}));
  const Ref<Transform> rows = panel->RowContainer->transform();
  // Each answer says what it does: an invitation's, then one's own waiting campaign's.
  const auto labels = [&rows](int32_t index) {
    const Ref<AccountListRow> row =
        rows->GetChild(index)->gameObject()->GetComponent<AccountListRow>();
    return std::pair<std::string, std::string>(row->FirstButtonLabel->text(),
                                               row->SecondButtonLabel->text());
  };
  EXPECT_EQ(labels(0), (std::pair<std::string, std::string>("Accept", "Decline")));
  EXPECT_EQ(labels(1), (std::pair<std::string, std::string>("Start", "Leave")));
  // Row 1 belongs to the second sub-list and its second button is "Leave", which has to arrive as
  // answer b4. The reuse test further down presses the first button of an invitation and gets b1.
  rows->GetChild(1)->gameObject()->GetComponent<AccountListRow>()->SecondButton->onClick.Invoke();
  // An answer is two rounds of traffic, the post and then the reload of the lists. The counts can
  // touch zero between them, so one wait might end too early.
  Settle();
  Settle();
  EXPECT_EQ(social.Answers(), (std::vector<std::pair<std::string, int32_t>>{{"b4", 40}}));
  // Request 40 has gone because the lists were loaded again after the answer; the untouched
  // invitation remains.
  EXPECT_EQ(ShownIds(), (std::vector<int32_t>{30}));
}

TEST_F(AccountListsPanelTest, CampaignAndNoticeRowsAreTheOnlineEntriesOfTheirRecords) {
  nlohmann::json campaign = Campaign(10, kNow - kDay, false);
  campaign[std::string(OnlineEntryJson::kDefinition)] = "def";
  campaign[std::string(OnlineEntryJson::kKind)] = 3;
  campaign[std::string(OnlineEntryJson::kParticipants)] = {
      {{OnlineEntryJson::kUserId, 2}, {OnlineEntryJson::kName, "Bea"}}};
  social.AddCampaign(campaign);
  // The base member gives the start of the event's own paths: with "/events" and id 20 the results
  // are requested from /events/levels/20, the path scripted below.
  social.AddNotice({{L::kId, 20},
                    {L::kF1, false},
                    {L::kF2, true},
                    {L::kTime, kNow - kDay},
                    {OnlineEntryJson::kFinished, true},
                    {OnlineEntryJson::kBase, "/events"}});
  social.Install();
  server.SetReply("GET", "/events/levels/20",
                  ::testing_support::ScriptedReply::Status(
                      200, R"({"items":[{"userId":1,"index":0,"key":300}]})"));
  panel->Refresh().ThenOrReport();
  Settle();
  ASSERT_EQ(ShownIds(), (std::vector<int32_t>{10, 20}));
  const Ref<Transform> rows = panel->RowContainer->transform();
  const Ref<OnlineCampaignEntry> campaignEntry =
      rows->GetChild(0)->gameObject()->GetComponent<OnlineCampaignEntry>();
  ASSERT_TRUE(campaignEntry);
  // The entry must point at the panel's own list view, because that is how its busy mark and
  // tooltips end up on the panel.
  EXPECT_EQ(campaignEntry->list, panel->Entries);
  EXPECT_EQ(campaignEntry->record.id, 10);
  EXPECT_EQ(campaignEntry->record.definition, "def");
  ASSERT_EQ(campaignEntry->record.participants.size(), 1u);
  EXPECT_EQ(campaignEntry->record.participants[0].name, "Bea");
  EXPECT_TRUE(campaignEntry->FollowsRenames());
  const Ref<OnlineEventEntry> eventEntry =
      rows->GetChild(1)->gameObject()->GetComponent<OnlineEventEntry>();
  ASSERT_TRUE(eventEntry);
  EXPECT_EQ(eventEntry->record.id, 20);
  EXPECT_TRUE(eventEntry->record.finished);
  // The finished event's row opens its results over the lists, behind the busy mark.
  rows->GetChild(1)->gameObject()->GetComponent<AccountListRow>()->FirstButton->onClick.Invoke();
  // Checked directly after the press, before the reply can arrive: the mark covers the time until
  // the results are there.
  EXPECT_TRUE(panel->BusyMark->activeSelf());
  StepUntilWithin([&] { return static_cast<bool>(eventEntry->ResultView()); });
  const Ref<CollectionPanel> results = eventEntry->ResultView();
  ASSERT_TRUE(results);
  // The results hang under the panel itself and not under the row container, where they would be
  // laid out as one more row and be mixed up with the rows of the next fill.
  EXPECT_EQ(results->transform()->parent(), panel->transform());
  Settle();
  EXPECT_FALSE(panel->BusyMark->activeSelf());
}

// The plain rows show their online entries' parts, each made when its entry first shows it. The
// cases run in order on the same two rows (one per family), so that a part an earlier record
// showed is hidden again for a record without it.
TEST_F(AccountListsPanelTest, PlainRowsShowWhatTheirEntriesRecordsHold) {
  UseTestLanguage({{std::string(OnlineCampaignEntry::kActiveTitleKey), "Round {count}"},
                   {std::string(OnlineCampaignEntry::kWaitingTitleKey), "Waiting {count}"},
                   {std::string(OnlineCampaignEntry::kStoredTitleKey), "Over"},
                   {std::string(OnlineEventEntry::kOpenKey), "Open"},
                   {std::string(OnlineEventEntry::kFinishedKey), "Results"},
                   {std::string(OnlineEventEntry::kWaitingKey), "waiting"},
                   {std::string(account_rows::kEndedKey), "Ended"},
                   {"online.rank.2", "2nd"}});
  // The player's stored results: first in campaign 12 and Bea second; in event 22 the player
  // first (ranks from 0) and Cyd second.
  SaveProfile::Current().CollectionStates[12] = {{51, 1}, {52, 2}};
  // Ranks count from 1 in the campaign's states and from 0 in the event's layout. Key 52 therefore
  // holds 2 and key 62 holds 1, and both must come out as the text of online.rank.2, "2nd".
  SaveProfile::Current().CollectionLayouts[22] = {{61, 0}, {62, 1}};
  // The entries and their countdowns read the panel's clock.
  const int64_t hour = 3600 * base::DateTime::TicksPerSecond;
  const int64_t now = kNow;

  // The player's participant has a rank key but no name. The row shows the other participant's
  // name, while the player's own result appears as the PlayerRank image.
  OnlineCampaignParticipant me;
  me.userId = 1;
  me.rankKey = 51;
  OnlineCampaignParticipant bea;
  bea.userId = 2;
  bea.rankKey = 52;
  bea.name = "Bea";
  // Builds a record and returns the action that adds it, so the table can describe all fills up
  // front while each one runs only when its case is reached, after the rows have been cleared.
  const auto campaign = [&](int32_t id, bool attention, int64_t end, bool stored, int32_t kind) {
    AccountCampaign c;
    c.id = id;
    c.time = kNow;
    c.round = 2;
    // Behind in its round: the campaign asks for the player's attention (its entry is active).
    if (!attention) c.members = {{1, 5, 5, 5}};
    // The entry's id has to be the campaign's: it is the key under which the stored results above
    // are found, 12 in the first case.
    c.entry.id = id;
    // The count fills the title's placeholder, giving "Round 4" or "Waiting 4"; it is independent
    // of the record's round, which is 2.
    c.entry.count = 4;
    c.entry.endTicks = end;
    c.entry.storedResult = stored;
    c.entry.kind = kind;
    c.entry.participants = {me, bea};
    // The record is captured by value because the local one is gone by the time the action runs.
    return [this, c] { panel->AddCampaignRow(c, 10, "stage"); };
  };
  const auto event = [&](int32_t id, int64_t end, bool finished, bool placeholder) {
    AccountNotice n;
    n.id = id;
    n.time = kNow;
    n.entry.id = id;
    n.entry.endTicks = end;
    n.entry.finished = finished;
    n.entry.closed = finished;
    OnlineEventParticipant other{3, 62, 900, placeholder, "Cyd", "900"};
    // Key 61 has rank 0 in the layout of event 22, so the player is first there. Event 23 has no
    // stored layout, hence neither a player's rank nor a participant's rank is expected for it.
    n.entry.participants = {{1, 61, 1200, false, "", ""}, other};
    // A notice goes in through the reply handler, since the panel has no public method that adds a
    // single notice row as AddCampaignRow does for campaigns.
    return [this, n] { panel->OnNotices({n}); };
  };

  struct Case {
    const char* name;
    std::function<void()> fill;
    // The campaign's title or the event's status; the countdown's text (nullptr: none shown).
    const char* title;
    // Hours are not turned into days: 25 hours left read "25:00:00". "Ended" stands for the
    // separate part shown once the time is over. A finished event shows neither, even with an hour
    // still to go, and nor does the campaign with a stored result.
    const char* countdown;
    // Expected for the campaign that wants attention and has no stored result, and for the open
    // event; not for a waiting campaign, a stored result or a finished event.
    bool badge;
    bool playerRank;
    const char* participant;
    // The participant's rank text (nullptr: no rank shown).
    const char* rank;
    bool secondColour;
  };
  const Case cases[] = {
      {"a campaign with the player's result, kind 3",
       campaign(12, true, base::DateTime::MaxTicks, true, 3), "Over", nullptr, false, true, "Bea",
       "2nd", true},
      {"a campaign that ran out", campaign(13, true, now - hour, false, 1), "Round 4", "Ended",
       true, false, "Bea", nullptr, false},
      {"a waiting campaign with 25 hours to go", campaign(14, false, now + 25 * hour, false, 1),
       "Waiting 4", "25:00:00", false, false, "Bea", nullptr, false},
      {"a finished event with the player's result", event(22, now + hour, true, false), "Results",
       nullptr, false, true, "Cyd", "2nd", false},
      {"an open event with a seat to fill", event(23, now + 25 * hour, false, true), "Open",
       "25:00:00", true, false, "waiting", nullptr, false},
  };
  // A part is made when first needed, so one that does not exist counts as hidden, just like one
  // that exists and is switched off.
  const auto shown = [](const Ref<AccountListRow>& row, std::string_view name) {
    const Ref<Transform> part = row->transform()->Find(name);
    return part && part->gameObject()->activeSelf();
  };
  // The marker text for a missing part keeps that failure apart from a part that exists with an
  // empty text.
  const auto text = [](const Ref<AccountListRow>& row, std::string_view name) {
    const Ref<Transform> part = row->transform()->Find(name);
    return part ? part->gameObject()->GetComponent<Text>()->text() : std::string("(none)");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the previous case's row back into its family's pool, from which the next fill of that
    // family takes it with all the parts it has made so far.
    panel->ClearRows();
    c.fill();
    ASSERT_EQ(panel->Rows.size(), 1u);
    const Ref<AccountListRow> row = panel->Rows[0].row;
    // The family is told by the entry component on the row, as a row is reused within its own
    // family only.
    const bool isEvent = static_cast<bool>(row->GetComponent<OnlineEventEntry>());
    // The two families show the expected text in different places: an event's status is the row's
    // stage label, a campaign's title is a part of its own.
    EXPECT_EQ(isEvent ? row->StageLabel->text() : text(row, "Title"), c.title);
    // A frame of the countdown.
    StepFrames(1);
    // True for a running clock text and false both for no countdown and for "Ended", so that the
    // two checks below expect at most one of the parts Countdown and Ended.
    const bool counting = c.countdown != nullptr && std::string_view(c.countdown) != "Ended";
    EXPECT_EQ(shown(row, "Countdown"), counting);
    if (counting) {
      EXPECT_EQ(text(row, "Countdown"), c.countdown);
    }
    EXPECT_EQ(shown(row, "Ended"), c.countdown != nullptr && !counting);
    EXPECT_EQ(shown(row, "Badge"), c.badge);
    const Ref<Transform> playerRank = row->transform()->Find("PlayerRank");
    // The player's rank is switched through the image's enabled flag and not through its object,
    // so the shown helper would not notice a rank that is hidden.
    EXPECT_EQ(playerRank && playerRank->gameObject()->GetComponent<Image>()->enabled(),
              c.playerRank);
    EXPECT_EQ(text(row, "Participant"), c.participant);
    EXPECT_EQ(shown(row, "Rank"), c.rank != nullptr);
    if (c.rank != nullptr) {
      EXPECT_EQ(text(row, "Rank/RankText"), c.rank);
    }
    EXPECT_EQ(row->Background->color(),
              c.secondColour ? account_rows::kSecondKindColour : account_rows::kEntryColour);
  }
  // The save profile outlives the test, so the stored results are taken out again before another
  // test uses the ids 12 or 22.
  SaveProfile::Current().CollectionStates.erase(12);
  SaveProfile::Current().CollectionLayouts.erase(22);
}

// A participant's text keeps to its narrow cell: a name or the waiting text too long for it at
// the cell's font is drawn smaller, whole inside the cell and never below the least font.
TEST_F(AccountListsPanelTest, AParticipantsTextTooLongForItsCellShrinksIntoIt) {
  UseTestLanguage({{std::string(OnlineEventEntry::kWaitingKey), "Waiting for the seat's result"}});
  AccountNotice n;
  n.id = 30;
  n.time = kNow;
  n.entry.id = 30;
  n.entry.endTicks = kNow + base::DateTime::TicksPerDay;
  // The first participant is the player and gets no participant cell. The others cover a name that
  // is short, a long name without a space to break at, and an empty seat, which shows the long
  // waiting text.
  n.entry.participants = {{1, -1, 1200, false, "", ""},
                          {3, -1, 900, false, "Cyd", "900"},
                          {4, -1, 700, false, "guest7f3e9c0b", "700"},
                          {-1, -1, 0, true, "", ""}};
  panel->OnNotices({n});
  ASSERT_EQ(panel->Rows.size(), 1u);
  // The cells get their size from the layout, which needs a frame; measuring earlier would compare
  // the texts with cells that have no final size.
  StepFrames(1);
  const Ref<AccountListRow> row = panel->Rows[0].row;
  std::vector<std::string> seen;
  for (const Ref<Text>& text : row->GetComponentsInChildren<Text>(false)) {
    // Each participant's text has the same object name, and the row holds other texts as well, so
    // the name picks out the cells to measure.
    if (text->gameObject()->name() != "Participant") continue;
    seen.push_back(text->text());
    SCOPED_TRACE(text->text());
    const platform::engine::Rect cell = text->rectTransform()->rect();
    const platform::engine::TextLayout drawn = text->Layout();
    // The three checks belong together: width and height show that the drawn text stays inside its
    // cell, and the last one that this was not reached with unreadably small letters.
    EXPECT_LE(drawn.width, cell.width);
    EXPECT_LE(drawn.height, cell.height);
    EXPECT_GE(text->shownFontSize(), account_rows::kParticipantLeastFont);
  }
  // The texts must be complete and in the participants' order, so shortening a name to make it fit
  // would fail here even though it passed the size checks.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Cyd", "guest7f3e9c0b", "Waiting for the seat's result"}));
}

// The player's way to a finished event's results: the account screen's lists, the event's row,
// its result cards; Close goes back to the lists, reloaded.
TEST_F(AccountListsPanelTest, OnTheAccountScreenAFinishedEventsRowOpensItsResultCards) {
  social.AddNotice({{L::kId, 20},
                    {L::kF1, false},
                    {L::kF2, true},
                    {L::kTime, kNow - kDay},
                    {OnlineEntryJson::kFinished, true},
                    {OnlineEntryJson::kBase, "/events"}});
  social.Install();
  // Two results, the player's 300 at index 0 and another user's 500 at index 1, from which the
  // panel makes one card each.
  server.SetReply(
      "GET", "/events/levels/20",
      ::testing_support::ScriptedReply::Status(200, R"({"items":[{"userId":1,"index":0,"key":300},)"
                                                    R"({"userId":2,"index":1,"key":500}]})"));
  const Ref<GameObject> screen = BuildAccountScreen(canvas->gameObject());
  screen->SetActive(true);
  // The first visit shows the guide: the player opens the lists.
  screen->transform()
      ->Find("Buttons/Lists")
      ->gameObject()
      ->GetComponent<Button>()
      ->onClick.Invoke();
  // The screen brings a lists panel of its own, separate from the fixture's. Settle watches the
  // fixture's panel, so the waits below have to look at this one instead.
  const Ref<AccountListsPanel> lists = screen->GetComponentInChildren<AccountListsPanel>(true);
  ASSERT_TRUE(lists);
  const auto stepUntil = [this](const std::function<bool()>& done) {
    StepUntilWithin([&] { return done(); });
  };
  // A row alone is not enough: while other lists are still loading, a press could open the results
  // over lists that are about to change.
  stepUntil([&] { return lists->Rows.size() == 1 && lists->PendingRequests == 0; });
  ASSERT_EQ(lists->Rows.size(), 1u);
  StepFrames(1);
  // The list's layout gives the row its height: a row of none shows its texts and takes no press.
  const Ref<RectTransform> rowRect = lists->Rows[0].row->GetComponent<RectTransform>();
  ASSERT_TRUE(rowRect);
  EXPECT_GT(rowRect->rect().height, 0.0f);
  // The count of list loads before the press is the mark against which the reload after Close is
  // recognized.
  const std::size_t listLoads = server.RequestsTo("/b/games/list-b").size();
  lists->Rows[0].row->FirstButton->onClick.Invoke();
  stepUntil([&] { return static_cast<bool>(lists->GetComponentInChildren<CollectionPanel>()); });
  const Ref<CollectionPanel> results = lists->GetComponentInChildren<CollectionPanel>();
  ASSERT_TRUE(results);
  ASSERT_EQ(results->views.size(), 2u);
  EXPECT_EQ(results->views[0]->countText->text(), "300");
  // Looks at the whole chain of parents, since a card that is switched on inside a hidden
  // container would still not be visible.
  EXPECT_TRUE(results->views[1]->gameObject()->activeInHierarchy());
  results->transform()->Find("Close")->gameObject()->GetComponent<Button>()->onClick.Invoke();
  stepUntil([&] { return server.RequestsTo("/b/games/list-b").size() > listLoads; });
  // The search includes inactive objects, so the results have to be gone and not merely hidden; a
  // leftover would pile up with every event opened.
  EXPECT_FALSE(lists->GetComponentInChildren<CollectionPanel>(true));
  EXPECT_GT(server.RequestsTo("/b/games/list-b").size(), listLoads);
}

TEST_F(AccountListsPanelTest, AnotherUserSignedInWhileTheListsLoadGetsTheirOwnOnceTheyHaveSettled) {
  social.AddCampaign(Campaign(10, kNow - kDay, false));
  social.Install();
  panel->Refresh().ThenOrReport();
  // Bea signs in over the open lists while Digger's requests run.
  service->User().UserId = 2;
  service->User().Name = "Bea";
  // It may not start now, as the lists load one at a time, and may not be dropped either, or Bea
  // would be left with Digger's lists. The panel remembers it and runs it after the replies.
  panel->Refresh().ThenOrReport();
  // The same user asking again meanwhile starts nothing more.
  panel->Refresh().ThenOrReport();
  Settle();
  // Three calls to Refresh make two loads: Digger's, and a single one for Bea however often it was
  // asked for in between.
  EXPECT_EQ(server.RequestsTo("/b" + std::string(OnlineServiceProtocol::kPathW)).size(), 2u);
  EXPECT_EQ(panel->PendingUserId, 2);
  EXPECT_FALSE(panel->BusyMark->activeSelf());
}

TEST_F(AccountListsPanelTest, EmptyAndRefusedListsLeaveNoRowsAndNoBusyMark) {
  struct Case {
    const char* name;
    bool refused;
  };
  // Both cases run on the same panel, so the refused refresh also shows that the panel could start
  // again after the empty one.
  for (const Case& k : {Case{"empty", false}, Case{"refused", true}}) {
    SCOPED_TRACE(k.name);
    social.Install();
    if (k.refused) {
      const auto refusal = ::testing_support::ScriptedReply::Status(403, R"({"error":"refused"})");
      for (std::string_view path :
           {OnlineServiceProtocol::kPathW, OnlineServiceProtocol::kListCPath,
            OnlineServiceProtocol::kListB2Path}) {
        server.QueueReply("GET", "/b" + std::string(path), refusal);
      }
    }
    bool failed = false;
    // The failure handler turns a rejection into the flag, leaving nothing for ThenOrReport to
    // report. The flag is captured by reference and therefore read only after Settle.
    panel->Refresh()
        .Then([] {}, [&failed](const std::exception_ptr&) { failed = true; })
        .ThenOrReport();
    Settle();
    // Rows is the panel's own record and ShownIds looks at the objects under the container; both
    // must be empty, or a row would stay visible without the panel knowing it.
    EXPECT_TRUE(panel->Rows.empty());
    EXPECT_EQ(ShownIds(), std::vector<int32_t>{});
    EXPECT_FALSE(panel->BusyMark->activeSelf());
    // A failed request has to be counted off like a successful one. A count left above zero would
    // keep the busy mark on and make later refreshes wait for a load that never ends.
    EXPECT_EQ(panel->PendingRequests, 0);
    // A refused campaign list fails the refresh; the request and notice lists are only logged.
    EXPECT_EQ(failed, k.refused);
  }
}

TEST_F(AccountListsPanelTest, TheNextRefreshReusesTheRowsWithNothingOfTheirLastFill) {
  social.SetCampaignRequests({Request(30)}, nlohmann::json::array());
  social.AddCampaign(Campaign(10, kNow - kDay, false));
  social.Install();
  panel->Refresh().ThenOrReport();
  Settle();
  ASSERT_EQ(ShownIds(), (std::vector<int32_t>{30, 10}));
  // The objects are kept to compare identity later. The order asserted above makes row 0 the
  // request and row 1 the campaign.
  const Ref<GameObject> requestRow = panel->Rows[0].row->gameObject();
  const Ref<GameObject> campaignRow = panel->Rows[1].row->gameObject();
  // The settings tooltip cached the campaign's settings on its row.
  panel->Rows[1].row->Settings = AccountCampaignSettings{};

  // Replaces the request list, whereas AddCampaign below adds to the campaigns. The second fill
  // thus needs one request row and two campaign rows, with one pooled row for each of the two
  // families.
  social.SetCampaignRequests({Request(31)}, nlohmann::json::array());
  nlohmann::json campaign = Campaign(11, kNow - kDay, false);
  campaign[std::string(OnlineEntryJson::kDefinition)] = "second";
  social.AddCampaign(campaign);
  panel->Refresh().ThenOrReport();
  Settle();
  // Campaign 10 is still on the service: its row and the new one's, one of them reused.
  ASSERT_EQ(ShownIds().size(), 3u);
  // The pool held a single request row, so the new request must get exactly that object, now
  // carrying the new id.
  EXPECT_EQ(panel->Rows[0].row->gameObject(), requestRow);
  EXPECT_EQ(panel->Rows[0].row->ItemId, 31);
  // Which of the two campaigns receives the pooled row is left open, so the loop looks for the
  // object instead of expecting it at a fixed index.
  bool reused = false;
  for (const auto& ref : panel->Rows) {
    if (ref.row->gameObject() != campaignRow) continue;
    reused = true;
    // Settings kept from the last fill would let the tooltip show another campaign's values
    // without asking the service.
    EXPECT_FALSE(ref.row->Settings);
    const Ref<OnlineCampaignEntry> entry = ref.row->GetComponent<OnlineCampaignEntry>();
    EXPECT_EQ(entry->record.id, ref.row->ItemId);
  }
  EXPECT_TRUE(reused);
  // Hidden rows are children too, so three means that one row was made for the second campaign and
  // no pooled row was left unused.
  EXPECT_EQ(panel->RowContainer->transform()->childCount(), 3);
  // The reused row answers its new request only.
  panel->Rows[0].row->FirstButton->onClick.Invoke();
  Settle();
  // Exactly one answer, for 31: a click handler left over from the first fill would have posted a
  // second one for request 30.
  EXPECT_EQ(social.Answers(), (std::vector<std::pair<std::string, int32_t>>{{"b1", 31}}));
}

TEST_F(AccountListsPanelTest, AStaleCampaignReplyIsDropped) {
  AccountCampaign campaign;
  campaign.id = 10;
  campaign.time = kNow;
  campaign.definitionFile = "short";
  campaign.definitionVersion = 1;
  // The definition is ready at once, so the generation is the one thing that can keep the campaign
  // from getting its row.
  panel->DefinitionSource = [](const std::string&, int32_t) {
    return Promise<std::shared_ptr<const simulation::CampaignDefinition>>::Resolved(
        std::make_shared<const simulation::CampaignDefinition>(
            simulation::ReadCampaignDefinitionJson(ShortDefinitionText())));
  };
  const int32_t old = panel->CampaignGeneration;
  // Does what a newer campaign request would do: the generation moves on, and replies that carry
  // the old number are overtaken.
  ++panel->CampaignGeneration;
  panel->OnCampaigns({campaign}, old).ThenOrReport();
  StepFrames(1);
  EXPECT_TRUE(panel->Rows.empty());
  // The same campaign with the current generation gets its row, which shows that the first call
  // was refused for its number and not for its content.
  panel->OnCampaigns({campaign}, panel->CampaignGeneration).ThenOrReport();
  StepFrames(1);
  EXPECT_EQ(panel->Rows.size(), 1u);
}

// A campaign row's stage label: the first round's text, the ended text past the last round, and
// otherwise the name of the stage that holds the round, in the player's language; a stage that
// no text names shows its number.
TEST_F(AccountListsPanelTest, TheStageLabelNamesTheRoundsStageInThePlayersLanguage) {
  UseTestLanguage({{std::string(AccountListsPanel::kFirstRoundStageKey), "First round"},
                   {std::string(AccountListsPanel::kEndedStageKey), "Over"},
                   {std::string(AccountListsPanel::kStageNamePrefix) + "meadow", "Meadow"},
                   {std::string(AccountListsPanel::kStageNamePrefix) + "ridge", "Ridge"},
                   {std::string(AccountListsPanel::kStageNumberKey), "Stage {stage}"}});
  // The short campaign: stage meadow holds round 1, ridge rounds 2 and 3.
  const auto shipped = std::make_shared<const simulation::CampaignDefinition>(
      simulation::ReadCampaignDefinitionJson(ShortDefinitionText()));
  // The shared definition is const, so the variant is made on a copy and the original stays as
  // loaded for the other cases.
  auto unnamed = std::make_shared<simulation::CampaignDefinition>(*shipped);
  // No text is registered for this key, so the label falls back to the stage's number. Index 1
  // counts from 1 in the text: "Stage 2".
  unnamed->Stages[1].Key = "canyon";
  panel->DefinitionSource = [shipped, unnamed](const std::string& name, int32_t) {
    return Promise<std::shared_ptr<const simulation::CampaignDefinition>>::Resolved(
        name == "unnamed" ? unnamed : shipped);
  };
  // The definition's name chooses between the two prepared definitions, and the round is the
  // campaign's current one. The short campaign has three rounds, so round 4 is past its end.
  struct Case {
    const char* definition;
    int32_t round;
    const char* label;
  };
  const Case cases[] = {
      {"short", 1, "First round"}, {"short", 2, "Ridge"},     {"short", 3, "Ridge"},
      {"short", 4, "Over"},        {"unnamed", 2, "Stage 2"},
  };
  for (const Case& c : cases) {
    AccountCampaign campaign;
    campaign.id = 10;
    campaign.time = kNow;
    campaign.definitionFile = c.definition;
    campaign.round = c.round;
    panel->OnCampaigns({campaign}, panel->CampaignGeneration).ThenOrReport();
    StepFrames(1);
    // Nothing clears the rows between cases, so a count of one also shows that each campaign reply
    // replaces the campaign rows of the reply before it.
    ASSERT_EQ(panel->Rows.size(), 1u) << c.definition << " " << c.round;
    EXPECT_EQ(panel->Rows[0].row->StageLabel->text(), c.label) << c.definition << " " << c.round;
  }
}

TEST_F(AccountListsPanelTest, SettingsTooltipDefaultsAndALateReplyIsCachedOnItsRow) {
  AccountCampaignSettings none;
  // The hours are the first line of the text. Settings without a time fall back to kDefaultHours,
  // 48.
  EXPECT_EQ(AccountListsPanel::SettingsText(none).substr(0, 4), "48 h");
  AccountCampaignSettings settings;
  // Minutes become whole hours by rounding down: 119 minutes are 1 hour, not 2.
  settings.time = 119;
  EXPECT_EQ(AccountListsPanel::SettingsText(settings).substr(0, 3), "1 h");

  social.SetCampaignSettings("x", 7, {{L::kTime, 600}});
  social.SetCampaignSettings("y", 8, {{L::kTime, 1200}});
  social.Install();
  // The reply for x is held back so that the one for y, asked for later, comes first. That is the
  // order in which a late reply could overwrite the tooltip of the row now shown.
  server.QueueReply("GET", "/items/x/7",
                    ::testing_support::ScriptedReply::Status(200, R"({"time":600})").Delay(0.2));
  panel->SimpleText = GameObject::Create("Tip")->AddComponent<Text>();
  // Made through MakeRow without being entered in the list, since the tooltip needs no more than
  // the row's id and name to ask for the settings.
  const auto row = [this](int32_t id, const char* name) {
    const Ref<AccountListRow> r =
        panel->MakeRow(panel->RowContainer, AccountListRow::Family::kCampaign);
    r->ItemId = id;
    r->ItemName = name;
    return r;
  };
  const Ref<AccountListRow> x = row(7, "x");
  const Ref<AccountListRow> y = row(8, "y");
  panel->ShowForItem(x, nullptr).ThenOrReport();
  EXPECT_EQ(panel->SimpleText->text(), "loading");
  panel->ShowForItem(y, nullptr).ThenOrReport();
  // Waits for both replies, because the last check means something only after the late one for x
  // has been handled.
  StepUntilWithin([&] { return x->Settings && y->Settings; });
  ASSERT_TRUE(x->Settings);
  // The late reply is still kept, on the row it was asked for, so showing x again can use it.
  EXPECT_EQ(x->Settings->time, 600);
  // 1200 minutes are 20 hours, the settings of y. The text "10 h" here would mean that the late
  // 600 minutes of x had replaced them.
  EXPECT_EQ(panel->SimpleText->text().substr(0, 4), "20 h");
}

TEST(AccountListTooltips, RatingsSpanTheRange) {
  // The level is the statistic's place in the range, in quarters of its width. Here the width is
  // 20, so a level is 5 points: 20 lies 10 above the minimum and gives 2.
  const AccountDefinitionEntry::Range range{10, 30};
  EXPECT_EQ(AccountListsPanel::RatingLevel(10, range), 0);
  EXPECT_EQ(AccountListsPanel::RatingLevel(30, range), 4);
  EXPECT_EQ(AccountListsPanel::RatingLevel(20, range), 2);
  // There is no cap at the top: 40 lies 30 above the minimum and gives 6, so code that uses the
  // level has to expect values above 4.
  EXPECT_EQ(AccountListsPanel::RatingLevel(40, range), 6);
  // A range whose minimum equals its maximum has no width to divide by, so it is given level 4 as
  // a fixed answer.
  EXPECT_EQ(AccountListsPanel::RatingLevel(5, {5, 5}), 4);
}

}  // namespace
}  // namespace frontend
