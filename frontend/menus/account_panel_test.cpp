// The account panel: its name handler, sections, status marker, limit message and the start-game
// record.
#include "frontend/menus/account_panel.h"

#include "base/date_time.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/save_profile.h"
#include "frontend/ui/widgets/test_language.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using namespace platform::engine;
using J = OnlineServiceProtocol::Json::Account;

// Counts every text it is given, to see how many name handlers ran.
class CountingText final : public Text {
 public:
  ENGINE_COMPONENT(CountingText);
  // Passes the text on after counting it, so a test can check both how often the label was set and
  // what it shows.
  void SetText(std::string text) override {
    ++sets;
    Text::SetText(std::move(text));
  }
  int32_t sets = 0;
};

// The panel is put together by hand here, with only the parts these tests look at. It stays hidden
// after SetUp, so each test chooses the moment of the first opening.
class AccountPanelTest : public CanvasTest {
 protected:
  void SetUp() override {
    UseTestLanguage({{std::string(AccountPanel::kLimitUsedKey), "{count} of {max}"},
                     {std::string(AccountPanel::kLimitReachedKey), "{count}/{limit} {days}d"}});
    // A fresh profile keeps one test's flags out of the next. FlagG set means the first visit is
    // over, so opening the panel shows the main section; the first-visit test clears the flag
    // again.
    SaveProfile::SetCurrent(SaveProfile());
    SaveProfile::Current().FlagG = true;
    service = OnlineService::Instance();
    StepFrames(1);
    root = Child(canvas->gameObject(), "Account");
    // Hidden before the panel is added, so the panel is first shown with all its fields assigned.
    root->SetActive(false);
    panel = root->AddComponent<AccountPanel>();
    panel->NameLabel = Child(root, "Name")->AddComponent<CountingText>();
    panel->EntryContainer = Child(root, "Entries");
    main = Section("Main");
    list = Section("List");
    four = Section("Four");
    panel->MainSection = main;
    panel->ListSection = list;
    panel->SectionFour = four;
    panel->UserPage = Child(panel->EntryContainer, "Page")->AddComponent<AccountUserPage>();
    panel->PageToggle = Child(root, "PageToggle");
    panel->ListMarker = Child(root, "ListMarker");
  }

  Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name) {
    auto go = GameObject::Create(name);
    go->EnsureRectTransform();
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  Ref<AccountSection> Section(const char* name) {
    return Child(panel->EntryContainer, name)->AddComponent<AccountSection>();
  }
  Ref<CountingText> Label() const { return panel->NameLabel.As<CountingText>(); }

  Ref<OnlineService> service;
  Ref<GameObject> root;
  Ref<AccountPanel> panel;
  Ref<AccountSection> main, list, four;
};

// A handler added on each opening and not removed on hiding would set the label once per opening
// for a single change of name. The count must rise by exactly one.
TEST_F(AccountPanelTest, AfterFiveOpeningsOneNameHandlerRunsAndAHiddenPanelIsLeftAlone) {
  for (int i = 0; i < 5; ++i) {
    root->SetActive(true);
    root->SetActive(false);
  }
  root->SetActive(true);
  // Read after the last opening, so whatever that opening wrote to the label is not counted.
  const int32_t before = Label()->sets;
  service->SetUserName("Digger");
  EXPECT_EQ(Label()->sets, before + 1);
  EXPECT_EQ(panel->NameLabel->text(), "Digger");
  root->SetActive(false);
  service->SetUserName("Other");
  EXPECT_EQ(panel->NameLabel->text(), "Digger");
}

// Signing in with another account over the open panel (the game's own account) makes it that
// user's panel at once: their name, and the lists loaded for them. The same user's renewed
// session leaves the player where they are; a hidden panel is left alone.
TEST_F(AccountPanelTest, AnotherUserSignedInOverTheOpenPanelIsNamedAndTheirListsLoaded) {
  const std::string token = ::testing_support::OnlineServiceServer::MakeToken(4102444800);
  service->SetUser("ada", 1, "", token, false, 0);
  int32_t loads = 0;
  main->Refresh = [&loads] {
    ++loads;
    return Promise<>::Resolved();
  };
  // Runs the section's Refresh when its object is enabled, which makes loads count the showings of
  // the main section.
  main->gameObject()->AddComponent<RefreshOnEnable>()->Section = main;
  root->SetActive(true);
  EXPECT_EQ(panel->NameLabel->text(), "ada");
  const int32_t shownLoads = loads;
  // Leaves the main section, so the next checks can tell a panel that stayed on the list from one
  // that went back to main.
  panel->OpenList();

  service->SetUser("ada", 1, "", token, false, 0);  // renewed
  EXPECT_TRUE(list->gameObject()->activeSelf());
  EXPECT_EQ(loads, shownLoads);

  // Another id, unlike the renewal above: the panel must return to the main section and load
  // exactly once more.
  service->SetUser("Digger", 7, "", token, false, 0);
  EXPECT_EQ(panel->NameLabel->text(), "Digger");
  EXPECT_TRUE(main->gameObject()->activeSelf());
  EXPECT_FALSE(list->gameObject()->activeSelf());
  EXPECT_EQ(loads, shownLoads + 1);

  root->SetActive(false);
  service->SetUser("bram", 8, "", token, false, 0);
  EXPECT_EQ(panel->NameLabel->text(), "Digger");
  // The service comes from Instance() and not from the fixture, so the test signs its user out
  // before it ends.
  service->Logout();
}

TEST_F(AccountPanelTest, SectionsShowOneAtATimeAndAUserPageCanCloseTheOthers) {
  root->SetActive(true);
  EXPECT_TRUE(main->gameObject()->activeSelf());
  panel->OpenList();
  EXPECT_FALSE(main->gameObject()->activeSelf());
  EXPECT_TRUE(list->gameObject()->activeSelf());
  const Ref<GameObject> opened = Child(root, "Opened");
  panel->OpenObjects.push_back(opened);
  // The third argument decides whether PageToggle shows: true here, false for the next user. This
  // call must also close what stands in OpenObjects.
  panel->ShowSection(42, "Friend", true, false);
  EXPECT_FALSE(list->gameObject()->activeSelf());
  EXPECT_TRUE(panel->UserPage->gameObject()->activeSelf());
  EXPECT_EQ(panel->UserPage->UserId, 42);
  EXPECT_EQ(panel->UserPage->UserName, "Friend");
  EXPECT_TRUE(panel->PageToggle->activeSelf());
  EXPECT_FALSE(opened->activeSelf());
  panel->ShowSection(43, "Next", false, false);
  EXPECT_FALSE(panel->PageToggle->activeSelf());
  panel->OpenMain();
  EXPECT_TRUE(main->gameObject()->activeSelf());
  EXPECT_FALSE(panel->UserPage->gameObject()->activeSelf());
}

TEST_F(AccountPanelTest, TheFirstVisitOpensSectionFourOnce) {
  SaveProfile::Current().FlagG = false;
  const Ref<GameObject> hint = Child(root, "Hint");
  panel->FirstVisitObjects.push_back(hint);
  root->SetActive(true);
  EXPECT_TRUE(four->gameObject()->activeSelf());
  EXPECT_TRUE(four->FirstVisitShown);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_TRUE(SaveProfile::Current().FlagG);
  root->SetActive(false);
  // Section four is left while the panel is hidden. Were it still open from the first visit, the
  // last check could not tell a second opening from the first.
  panel->OpenList();
  root->SetActive(true);
  EXPECT_FALSE(four->gameObject()->activeSelf());
}

// HasNotification still answers true while FlagB alone is set, so clearing the list must not clear
// the notification as a whole.
TEST_F(AccountPanelTest, AnEmptyStatusListClearsFlagCAndItsMarker) {
  panel->FlagA = false;
  panel->FlagB = true;
  panel->ApplyStatusList({nlohmann::json::object()});
  EXPECT_TRUE(panel->FlagC);
  EXPECT_TRUE(panel->ListMarker->activeSelf());
  panel->ApplyStatusList({});
  EXPECT_FALSE(panel->FlagC);
  EXPECT_FALSE(panel->ListMarker->activeSelf());
  EXPECT_TRUE(panel->HasNotification());
  panel->FlagB = false;
  EXPECT_FALSE(panel->HasNotification());
}

TEST_F(AccountPanelTest, TheLimitMessageByNoticeCountAndDaysLeft) {
  // A fixed moment passed in as the present keeps the days left independent of the clock.
  const int64_t now = base::DateTime::FromCivil(2026, 3, 1).Ticks();
  const int64_t day = base::DateTime::TicksPerDay;
  struct Case {
    const char* name;
    bool notice;
    int32_t used;
    int64_t resetIn;
    const char* shown;  // nullptr: nothing
  };
  // Days are rounded to the nearest, and a half goes to the even number: 2.5 shows 2, 3.5 shows 4
  // and 1.4 shows 1. Cutting off would give 3 for the second, and rounding halves up would give 3
  // for the first.
  const Case cases[] = {
      {"no notice", false, 5, 2 * day, nullptr},
      {"below the maximum", true, 2, 2 * day, "2 of 5"},
      {"at the maximum, 2.5 days", true, 5, 5 * day / 2, "5/9 2d"},
      {"at the maximum, 3.5 days", true, 5, 7 * day / 2, "5/9 4d"},
      {"above the maximum, 1.4 days", true, 6, 14 * day / 10, "6/9 1d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two limits differ on purpose: below the maximum the text names 5, from the maximum on it
    // names 9, so a mix-up shows.
    const nlohmann::json reply = {{J::kNotice, c.notice},
                                  {J::kUsed, c.used},
                                  {J::kMaximum, 5},
                                  {J::kSecondLimit, 9},
                                  {J::kResetTime, now + c.resetIn}};
    const std::optional<std::string> message = AccountPanel::LimitMessage(reply, now);
    if (c.shown == nullptr) {
      EXPECT_FALSE(message);
    } else {
      ASSERT_TRUE(message);
      EXPECT_EQ(*message, c.shown);
    }
  }
  EXPECT_FALSE(AccountPanel::LimitMessage(nlohmann::json::array(), now));
}

TEST(AccountPanelRecords, TheStartGameRecordLeavesOutIdsOfMinusOne) {
  // Ids and names pair up by position. Besides -1, the pair with the text id "x" and the pair
  // whose name is the number 1 are dropped, which leaves 3 and 7.
  const nlohmann::json record = {{J::kEntryIds, {3, -1, 7, "x", 9}},
                                 {J::kEntryNames, {"three", "none", "seven", "bad", 1}}};
  const std::map<int32_t, std::string> expected = {{3, "three"}, {7, "seven"}};
  EXPECT_EQ(AccountPanel::EntryNames(record), expected);
  EXPECT_TRUE(AccountPanel::EntryNames(nlohmann::json{{J::kEntryIds, {1}}}).empty());
}

}  // namespace
}  // namespace frontend
