// The friends screen over the loopback service: the three lists, picker mode, the row actions and
// the name search.
#include "frontend/menus/online_users_panel.h"

#include <thread>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/online_service_server/social_script.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;
using ::testing_support::SocialScript;
using P = OnlineServiceProtocol;

// "AXYB" holds "xy" from its second letter once case is folded, and "axy" ends with it. "axb" has
// the x but no y after it, so a partial match is not enough.
TEST(OnlineUsersNames, ANameSearchIgnoresLetterCaseAndPosition) {
  EXPECT_TRUE(OnlineUsersPanel::NameContains("AXYB", "xy"));
  EXPECT_TRUE(OnlineUsersPanel::NameContains("axy", "xy"));
  EXPECT_FALSE(OnlineUsersPanel::NameContains("axb", "xy"));
  EXPECT_EQ(OnlineUsersPanel::EscapeName("<b>Bo</b>").find('<'), std::string::npos);
}

// Each test gets a service server, a script of users and friendships on top of it, and a panel
// whose lists are built by hand. A test sets up friendships, calls Install, opens the panel and
// then waits with Settle before it reads rows.
class OnlineUsersPanelTest : public CanvasTest {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    UseTestLanguage({{std::string(OnlineUsersPanel::kRemoveTitleKey), "Remove {name}?"}});
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = social.SecondBaseUrl();
    StepFrames(1);
    service->User().Token = "signed-in";
    service->User().UserId = 1;
    social.AddUser(1, "Digger");
    social.AddUser(2, "Bea");
    social.AddUser(3, "Cyd");
    // User 4 has no name on purpose: as a friend it must produce no row.
    social.AddUser(4, "");
    // The "xy" in the middle, in lower case, is what the search test finds by typing "XY".
    social.AddUser(5, "Axyb");

    const Ref<GameObject> root = Child(canvas->gameObject(), "Friends");
    // The root stays inactive while the component is added and its references are filled, and
    // becomes active at the end, when the panel has what it needs.
    root->SetActive(false);
    panel = root->AddComponent<OnlineUsersPanel>();
    const auto section = [this, &root](const char* name) {
      OnlineUsersPanel::Section s;
      s.container = Child(root, name);
      s.listParent = Child(s.container, "List");
      s.header = Child(s.container, "Header")->AddComponent<Text>();
      return s;
    };
    // The numbering does not follow the order on screen: Section1 holds received requests,
    // Section2 sent ones and Section3 the friends.
    panel->Section1 = section("Requests");
    panel->Section2 = section("Sent");
    panel->Section3 = section("Friends");
    panel->ResultList = Child(root, "Results");
    panel->ResultHeader = Child(root, "ResultHeader")->AddComponent<Text>();
    panel->Input = Child(root, "Input")->AddComponent<InputField>();
    panel->EmptyObject = Child(root, "Empty");
    root->SetActive(true);
  }

  Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name) {
    auto go = GameObject::Create(name);
    go->EnsureRectTransform();
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }

  // Waits until the service has no request in flight, then steps two frames more for work the
  // replies left behind. A request started during those two frames is not waited for, so an action
  // that leads to a further request may need a second call.
  void Settle() {
    StepUntilWithin([&] { return service->RequestCount() == 0; });
    StepFrames(2);
  }

  // Reads the visible rows in child order. Children without a FriendRow and inactive rows are
  // skipped, so the result can be shorter than the child count.
  std::vector<std::string> Names(const Ref<GameObject>& list) const {
    std::vector<std::string> names;
    const auto t = list->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) {
      const Ref<FriendRow> row = t->GetChild(i)->gameObject()->GetComponent<FriendRow>();
      if (row && row->gameObject()->activeSelf()) names.push_back(row->UserName);
    }
    return names;
  }
  // The index counts children of the list, including those Names skips, and must be below the
  // child count.
  Ref<FriendRow> Row(const Ref<GameObject>& list, int32_t index) const {
    return list->transform()->GetChild(index)->gameObject()->GetComponent<FriendRow>();
  }

  OnlineServiceServer server;
  // Declared after the server because its initializer uses it, and members are constructed in
  // declaration order. The 1 matches the UserId that SetUp gives the signed-in user.
  SocialScript social{server, 1};
  Ref<OnlineService> service;
  Ref<OnlineUsersPanel> panel;
};

// Friends 2 and 4 come back from the service, but just "Bea" gets a row. The section of sent
// requests is hidden because its list is empty.
TEST_F(OnlineUsersPanelTest, TheThreeListsAndAnEmptyNameGetsNoRow) {
  social.AddFriend(2);
  social.AddFriend(4);
  social.AddFriendRequest(3);
  social.Install();
  panel->Open(false, nullptr, {});
  Settle();
  EXPECT_EQ(Names(panel->Section3.listParent), std::vector<std::string>{"Bea"});
  EXPECT_EQ(Names(panel->Section1.listParent), std::vector<std::string>{"Cyd"});
  EXPECT_TRUE(panel->Section1.container->activeSelf());
  EXPECT_FALSE(panel->Section2.container->activeSelf());
}

TEST_F(OnlineUsersPanelTest, PickerModeOffersOnlyFriendsThatAreNotExcluded) {
  social.AddFriend(2);
  social.AddFriend(3);
  social.Install();
  std::vector<int32_t> picked;
  // This overload turns picker mode on. Friends 2 and 3 exist and 3 is excluded, so the one row
  // left is user 2, whose id the callback receives.
  panel->Open([&picked](int32_t id) { picked.push_back(id); }, {3});
  Settle();
  EXPECT_EQ(Names(panel->Section3.listParent), std::vector<std::string>{"Bea"});
  Row(panel->Section3.listParent, 0)->PickButton->onClick.Invoke();
  EXPECT_EQ(picked, std::vector<int32_t>{2});
  // Picker mode asks for neither list of requests.
  EXPECT_TRUE(server.RequestsTo(P::kListBPath).empty());
}

TEST_F(OnlineUsersPanelTest, AcceptingTheLastRequestHidesItsSectionBeforeTheReload) {
  social.AddFriendRequest(3);
  social.Install();
  panel->Open(false, nullptr, {});
  Settle();
  ASSERT_TRUE(panel->Section1.container->activeSelf());
  Row(panel->Section1.listParent, 0)->FirstButton->onClick.Invoke();
  // No frame is stepped between the click and this check, so the section has to be hidden by the
  // click itself and not by a reply.
  EXPECT_FALSE(panel->Section1.container->activeSelf());
  // The first wait covers the accept, the second the reload of the lists that follows it.
  Settle();
  Settle();
  EXPECT_TRUE(social.AreFriends(1, 3));
  EXPECT_EQ(Names(panel->Section3.listParent), std::vector<std::string>{"Cyd"});
}

TEST_F(OnlineUsersPanelTest, ARemovalAsksFirstAndTheRowGoesBeforeTheReply) {
  social.AddFriend(2);
  social.Install();
  panel->Open(false, nullptr, {});
  Settle();
  // The queued 500 answers the removal of user 2 in place of the script, so the friendship on the
  // server stays as it was.
  server.QueueReply("POST", P::FormatPath(P::kPostIdAPath, 2), ScriptedReply::Status(500, "{}"));
  Row(panel->Section3.listParent, 0)->ActionButton->onClick.Invoke();
  const auto popups = Object::FindObjectsOfType<GlobalPopup>();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->TitleText->text(), "Remove Bea?");
  popups[0]->FirstButton->onClick.Invoke();
  // A single frame, with no wait for the reply: the row must go on confirmation alone.
  StepFrames(1);
  EXPECT_TRUE(Names(panel->Section3.listParent).empty());
  Settle();
  // The refused removal does not bring the row back.
  EXPECT_TRUE(Names(panel->Section3.listParent).empty());
  EXPECT_TRUE(social.AreFriends(1, 2));
}

TEST_F(OnlineUsersPanelTest, ANotFoundSecondListIsQuiet) {
  social.Install();
  // A 404 for the received requests must leave the list empty without raising a popup.
  server.SetReply("GET", std::string(P::kListBPath), ScriptedReply::Status(404, "{}"));
  panel->Open(false, nullptr, {});
  Settle();
  EXPECT_TRUE(Object::FindObjectsOfType<GlobalPopup>().empty());
  EXPECT_TRUE(panel->SecondList.empty());
}

TEST_F(OnlineUsersPanelTest, TypingSearchesAfterThePauseAndOffersOnlyNewNames) {
  social.AddFriend(2);
  social.Install();
  panel->Open(false, nullptr, {});
  Settle();
  panel->Input->SetText("XY");
  // The test reports the edit itself and checks at once that no request has gone out, since the
  // pause has not passed yet.
  panel->OnInputChanged();
  EXPECT_TRUE(server.RequestsTo(std::string(P::kByTextBPath) + "XY").empty());
  // One second is longer than the default SearchDelay of 0.6, so the pause ends within this step
  // and exactly one search is sent.
  StepSeconds(1.0);
  Settle();
  EXPECT_EQ(server.RequestsTo(std::string(P::kByTextBPath) + "XY").size(), 1u);
  EXPECT_EQ(Names(panel->ResultList), std::vector<std::string>{"Axyb"});
  // Adding from the result sends the request.
  Row(panel->ResultList, 0)->PickButton->onClick.Invoke();
  Settle();
  EXPECT_EQ(social.SentRequests(), std::set<int32_t>{5});
}

TEST_F(OnlineUsersPanelTest, ARequestByNameThatHasNoUserShowsTheErrorForAWhile) {
  UseTestLanguage({{std::string(OnlineUsersPanel::kNotFoundKey), "nobody"}});
  // SetUp leaves ErrorText unset, so this test supplies one. The panel is not opened either:
  // SendRequest works without it.
  panel->ErrorText = Child(panel->gameObject(), "Error")->AddComponent<Text>();
  social.Install();
  panel->SendRequest("Nobody");
  Settle();
  EXPECT_EQ(panel->ErrorText->text(), "nobody");
  // 5.5 seconds is just past kErrorSeconds, 5.0, after which the message must be cleared.
  StepSeconds(5.5);
  EXPECT_EQ(panel->ErrorText->text(), "");
  panel->SendRequest("Bea");
  Settle();
  EXPECT_EQ(social.SentRequests(), std::set<int32_t>{2});
  // The last request is the one for "Bea", which shows that the name travels as a query parameter.
  EXPECT_EQ(server.RequestsTo(std::string(P::kUserPath)).back().Param(P::kUserQueryParam), "Bea");
}

}  // namespace
}  // namespace frontend
