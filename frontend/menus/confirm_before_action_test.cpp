// The name prompt, the inline name editor and the name check, against the loopback service.
#include "frontend/menus/confirm_before_action.h"

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/menus/login_panel.h"
#include "frontend/menus/name_editor.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using P = OnlineServiceProtocol;

// The members are shared by the helper and the tests: the server records what arrives, `actions`
// counts how often the confirmed action ran, and `popup` keeps the last prompt so that a test can
// look at it after Submit returns.
class NamePromptTest : public CanvasTest {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    // Every key gets its own short text, so the words left in the input field tell which rule
    // refused the name.
    UseTestLanguage({{std::string(ConfirmBeforeAction::kNameLengthKey), "3 to 12 letters"},
                     {std::string(ConfirmBeforeAction::kInvalidNameKey), "not allowed"},
                     {std::string(ConfirmBeforeAction::kConnectionErrorKey), "no connection"},
                     {std::string(ConfirmBeforeAction::kNameTakenKey), "taken"}});
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    StepFrames(1);
    service->User().Token = "signed-in";
    // The name check sends this login along with the name: the type "qv" comes back as a request
    // parameter in TheNameCheckSendsTheNameWhole.
    LoginResult login;
    login.type = "qv";
    login.userId = "u1";
    QuorvelSdkBase::Instance().SetLoginResult(login);
  }

  // Runs the prompt, types the name and confirms; steps until the request (if any) is answered.
  Ref<GlobalPopup> Submit(const std::string& name) {
    ConfirmBeforeAction::Run([this] { ++actions; });
    const auto popups = Object::FindObjectsOfType<GlobalPopup>();
    // Just one prompt may be open here, so a test that submits repeatedly has to get rid of a
    // refused prompt before the next call.
    EXPECT_EQ(popups.size(), 1u);
    popup = popups.back();
    popup->InputField->SetText(name);
    popup->FirstButton->onClick.Invoke();
    // A name refused locally starts no request, so the count is already zero and the wait has
    // nothing to wait for.
    StepUntilWithin([&] { return service->RequestCount() == 0; });
    StepFrames(2);
    return popup;
  }
  // Counts since the server started, not since the last Submit; a test with several submissions
  // compares against an earlier count.
  size_t NameRequests() const { return server.RequestsTo(P::kWithSdkLoginPath).size(); }

  OnlineServiceServer server;
  Ref<OnlineService> service;
  Ref<GlobalPopup> popup;
  int32_t actions = 0;
};

TEST_F(NamePromptTest, TheLengthAndCharacterRulesRefuseLocallyWithoutARequest) {
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
    const char* shown;
  };
  // Lengths 2 and 13 lie just outside the range, 3 and 12 are its ends. The refused characters sit
  // in names of acceptable length ("ab", the dash and "cd" make 5), so only the character rule can
  // refuse those.
  const Case cases[] = {
      {"2 characters", "ab", false, "3 to 12 letters"},
      {"13 characters", "abcdefghijklm", false, "3 to 12 letters"},
      {"empty", "", false, "3 to 12 letters"},
      {"3 characters", "abc", true, ""},
      {"12 characters", "abcdefghijkl", true, ""},
      {"no-break space", "ab\u00A0cd", true, ""},
      {"em dash", "ab\u2014cd", false, "not allowed"},
      {"above the plane", "ab\U0001F600", false, "not allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Server and counter live through the whole table, so each case is measured by its increase: 1
    // request and 1 action when accepted, 0 of both when refused.
    const size_t before = NameRequests();
    const int32_t actionsBefore = actions;
    Submit(c.text);
    EXPECT_EQ(NameRequests(), before + (c.accepted ? 1u : 0u));
    EXPECT_EQ(actions, actionsBefore + (c.accepted ? 1 : 0));
    if (c.accepted) {
      // An accepted name has to arrive in two places, the local user record and the rename the
      // server received.
      EXPECT_EQ(service->UserName(), c.text);
      EXPECT_EQ(server.RenamedTo(), c.text);
    } else {
      // The popup's input has no placeholder: an empty input shows the message in its text.
      const std::string visible =
          c.text.empty() ? popup->InputField->textComponent->text() : popup->InputField->text();
      EXPECT_EQ(visible, c.shown);
      // A refused prompt stays open. Left alone, it would be a second popup in the next case and
      // break the single-popup check in Submit.
      Object::Destroy(popup->gameObject());
    }
    // Gives the destruction, or the accepted prompt's closing, a frame to take effect before the
    // next case looks for popups.
    StepFrames(1);
  }
}

TEST_F(NamePromptTest, ANetworkFailureShowsTheConnectionErrorAndReenablesTheControls) {
  // Replaces the address set in SetUp. The name "Deposit" passes the local rules with its 7
  // letters, so the failure can only come from the connection.
  service->BaseUrl = OnlineServiceServer::UnusedUrl();
  Submit("Deposit");
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(popup->InputField->text(), "no connection");
  // Input and button must both accept use again, or the player could not retry from the same
  // prompt.
  EXPECT_TRUE(popup->InputField->interactable());
  EXPECT_TRUE(popup->FirstButton->interactable());
}

TEST_F(NamePromptTest, AServerRefusalShowsItsKeyAndKeepsThePromptOpen) {
  // "Taken" has 5 plain letters and gets past the local rules, so the refusal is the server's.
  server.SetTakenNames({"Taken"});
  Submit("Taken");
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(popup);
  EXPECT_EQ(popup->InputField->text(), "taken");
}

TEST_F(NamePromptTest, WithoutTheNameRequirementTheActionRunsAtOnce) {
  service->SetNameRequired(false);
  ConfirmBeforeAction::Run([this] { ++actions; });
  // Checked without stepping a frame: the action has to run inside Run itself, not on a later
  // update.
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(Object::FindObjectsOfType<GlobalPopup>().empty());
}

TEST_F(NamePromptTest, TheNameCheckSendsTheNameWhole) {
  bool accepted = false;
  // Calls the service directly, past the prompt and its rules. The characters & = ? and the space
  // have a meaning in a query string; sent unescaped, the name would be cut at the & and the rest
  // read as another parameter.
  service->GetWithSdkLogin("a&b=c d?").Then([&](const nlohmann::json&) { accepted = true; });
  StepUntil([&] { return accepted; });
  const auto requests = server.RequestsTo(P::kWithSdkLoginPath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Param(P::kSdkTextParam), "a&b=c d?");
  EXPECT_EQ(requests[0].Param(P::kSdkTypeParam), "qv");
}

// Blank is empty or only white space, every kind Unicode has: the ideographic space of a CJK
// keyboard, the no-break space, the em and thin spaces, line and paragraph separators.
TEST_F(NamePromptTest, TheEditorSkipsBlankNamesAndLeavesLengthToTheService) {
  auto go = GameObject::Create("Editor");
  auto editor = go->AddComponent<NameEditor>();
  for (const char* blank :
       {"", "   ", "\t\n\r\v\f", "\u3000", "\u00a0", "\u0085", "\u1680", "\u2000\u2003\u2009\u200a",
        "\u2028\u2029", "\u202f\u205f", " \u3000 \u00a0 "}) {
    SCOPED_TRACE(blank);
    NameEditor::Submit(editor, blank);
  }
  StepFrames(2);
  // The two frames before this give a wrongly started rename time to show up; checking at once
  // could miss it.
  EXPECT_TRUE(server.RequestsTo(P::kRenamePath).empty());
  // Thirty letters break the prompt's limit of 12, yet the editor still sends them. The popup is
  // the sign that the answer came back, and the single request shows that none of the blank names
  // was sent.
  NameEditor::Submit(editor, std::string(30, 'x'));
  StepUntil([&] { return !Object::FindObjectsOfType<GlobalPopup>().empty(); });
  EXPECT_EQ(server.RequestsTo(P::kRenamePath).size(), 1u);
  NameEditor::Submit(editor, "Renamed");
  // The editor hides its own object once the rename succeeds, which makes that the signal to wait
  // for.
  StepUntil([&] { return !go->activeSelf(); });
  EXPECT_EQ(service->UserName(), "Renamed");
}

TEST_F(NamePromptTest, ALoginShowsItsFollowUpOnceAndARefusalKeepsThePanelOpen) {
  auto go = GameObject::Create("Login");
  auto panel = go->AddComponent<LoginPanel>();
  panel->NameInput = GameObject::Create("Name")->AddComponent<InputField>();
  panel->PasswordInput = GameObject::Create("Password")->AddComponent<InputField>();
  panel->StatusText = GameObject::Create("Status")->AddComponent<Text>();
  panel->ShowAfterLogin = GameObject::Create("Welcome");
  // Hidden from the start, so that finding it active later proves the login showed it.
  panel->ShowAfterLogin->SetActive(false);
  const auto welcome = panel->ShowAfterLogin;
  server.SetReply("GET", std::string(P::kUserPath),
                  ::testing_support::ScriptedReply::Status(200, R"({"salt":"s"})"));
  int32_t logins = 0;
  panel->LoggedIn.AddListener([&] { ++logins; });
  // Every login is followed by the cloud comparison, refused or not.
  const auto compares = [&] { return server.RequestsTo(P::kProfilePath).size(); };
  panel->NameInput->SetText("ada");
  panel->PasswordInput->SetText("secret");
  panel->OnLoginClicked();
  // Waits for the comparison as well as the event, so that the counts of the next login start from
  // a settled state.
  StepUntil([&] { return logins == 1 && compares() == 1; });
  EXPECT_TRUE(welcome->activeSelf());
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(panel->StatusText->text(), LoginPanel::kLoggedInText);
  // Puts both objects back as they were before the first login; the second one must then leave the
  // follow-up hidden.
  welcome->SetActive(false);
  go->SetActive(true);
  panel->OnLoginClicked();
  StepUntil([&] { return logins == 2 && compares() == 2; });
  EXPECT_FALSE(welcome->activeSelf());

  // Queued only after two successful logins, so the third one meets the refusal.
  server.QueueReply("POST", std::string(P::kPasswordLoginPath),
                    ::testing_support::ScriptedReply::Status(400, R"({"error":"error.login"})"));
  go->SetActive(true);
  panel->OnLoginClicked();
  // A refused login raises no LoggedIn event, so the third comparison is the only sign that it has
  // ended.
  StepUntil([&] { return compares() == 3; });
  EXPECT_EQ(logins, 2);
  EXPECT_TRUE(go->activeSelf());
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix
  // and leaves the rest of the message open.
  EXPECT_EQ(panel->StatusText->text().rfind(LoginPanel::kFailedPrefix, 0), 0u);
}

// Empty text counts as digits only, so a caller that needs a number has to check for emptiness
// itself. A sign, a trailing space and bytes outside ASCII are all refused.
TEST(StringUtilTest, DigitsOnly) {
  for (const char* yes : {"", "0", "0123", "12345"})
    EXPECT_TRUE(StringUtil::IsDigitsOnly(yes)) << yes;
  for (const char* no : {"ab12", "-1", "12 ", "\xD9\xA1"})
    EXPECT_FALSE(StringUtil::IsDigitsOnly(no)) << no;
}

}  // namespace
}  // namespace frontend
