// The registration form and a whole signed-in flow over the loopback service: register, sign in,
// add a friend, create a seed campaign with them, each request on its path.
#include <thread>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/menus/account_screen.h"
#include "frontend/menus/login_panel.h"
#include "frontend/menus/online_campaign_setup.h"
#include "frontend/menus/online_users_panel.h"
#include "frontend/menus/registration_form.h"
#include "frontend/ui/widgets/test_language.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/online_service_server/social_script.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using ::testing_support::SocialScript;
using P = OnlineServiceProtocol;

// Joins a standalone registration form to OnlineService, with both base URLs pointed at the test's
// scripted server. A test types through Fill, starts the form, waits with Settle, then checks the
// widgets on one side and the requests the server recorded on the other.
class AccountFlowTest : public CanvasTest {
 protected:
  void SetUp() override {
    // Short texts make the expected statuses exact. A refusal puts the translated reason into the
    // template: "failed: {reason}" with "taken" reads "failed: taken".
    UseTestLanguage({{std::string(RegistrationForm::kMismatchKey), "mismatch"},
                     {std::string(RegistrationForm::kFailedKey), "failed: {reason}"},
                     {"error.name_taken", "taken"}});
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = social.SecondBaseUrl();
    StepFrames(1);
    // Id 2 matters to later checks: the flow test expects it in the sent requests and among the
    // participants. The same name serves as the one already taken when a registration must be
    // refused.
    social.AddUser(2, "Bea");
    social.Install();
    const Ref<GameObject> go = Child(canvas->gameObject(), "Register");
    form = go->AddComponent<RegistrationForm>();
    form->NameInput = Child(go, "Name")->AddComponent<InputField>();
    form->PasswordInput = Child(go, "Password")->AddComponent<InputField>();
    form->RepeatInput = Child(go, "Repeat")->AddComponent<InputField>();
    form->StatusText = Child(go, "Status")->AddComponent<Text>();
    const Ref<GameObject> signIn = Child(canvas->gameObject(), "SignIn");
    // Starts hidden, so a test that finds it active knows that the registration form opened it.
    signIn->SetActive(false);
    form->SignInForm = signIn->AddComponent<LoginPanel>();
    form->SignInForm->NameInput = Child(signIn, "Name")->AddComponent<InputField>();
    form->SignInForm->PasswordInput = Child(signIn, "Password")->AddComponent<InputField>();
  }
  Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name) {
    auto go = GameObject::Create(name);
    go->EnsureRectTransform();
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // Waits for the requests in flight, then gives their results two frames to reach the widgets. A
  // request started during those last frames is not waited for, which is why tests that register
  // and then sign in call this twice in a row.
  void Settle() {
    StepUntilWithin([&] { return service->RequestCount() == 0; });
    StepFrames(2);
  }
  void Fill(const char* name, const char* password, const char* repeat) {
    form->NameInput->SetText(name);
    form->PasswordInput->SetText(password);
    form->RepeatInput->SetText(repeat);
  }

  OnlineServiceServer server;
  // Built from server, so it must stay declared after it: members are constructed in declaration
  // order and destroyed in reverse.
  SocialScript social{server, 1};
  Ref<OnlineService> service;
  Ref<RegistrationForm> form;
};

TEST_F(AccountFlowTest, AMismatchClearsBothPasswordsAndSendsNothing) {
  // The two differ only in their last character, and either one left in its field would fail the
  // checks below.
  Fill("Digger", "secret1", "secret2");
  form->Register();
  Settle();
  EXPECT_EQ(form->StatusText->text(), "mismatch");
  EXPECT_EQ(form->PasswordInput->text(), "");
  EXPECT_EQ(form->RepeatInput->text(), "");
  EXPECT_TRUE(server.RequestsTo(P::kRegisterPath).empty());
}

TEST_F(AccountFlowTest, ARefusedRegistrationShowsTheServicesReasonNotTheRawError) {
  Fill("Bea", "secret", "secret");
  form->Register();
  Settle();
  EXPECT_EQ(form->StatusText->text(), "failed: taken");
  EXPECT_TRUE(form->gameObject()->activeSelf());
  // The password went only as its digest.
  const auto posts = server.RequestsTo(P::kRegisterPath);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body.find("secret"), std::string::npos);
}

TEST_F(AccountFlowTest, AFailedSignInAfterRegisteringFillsTheSignInForm) {
  // Only the sign-in is refused; registration keeps its normal reply, so the flow breaks exactly
  // between its two steps.
  server.SetReply("POST", std::string(P::kPasswordLoginPath),
                  ::testing_support::ScriptedReply::Status(401, "{}"));
  Fill("Digger", "secret", "secret");
  form->Register();
  Settle();
  Settle();
  EXPECT_FALSE(form->gameObject()->activeSelf());
  ASSERT_TRUE(form->SignInForm->gameObject()->activeSelf());
  // The typed values are carried over, so the player can try again without entering them anew.
  EXPECT_EQ(form->SignInForm->NameInput->text(), "Digger");
  EXPECT_EQ(form->SignInForm->PasswordInput->text(), "secret");
}

// The account screen's game account: its button opens the page, the register column registers
// and signs in through its own button, and the sign-in column signs in through its button.
TEST_F(AccountFlowTest, TheAccountScreensGameAccountRegistersAndSignsInThroughItsButtons) {
  namespace names = account_screen;
  // A second registration form comes with this screen. The local form further down hides the
  // fixture's member of that name, so the later checks concern the screen's one.
  const Ref<GameObject> screen = BuildAccountScreen(canvas->gameObject());
  screen->SetActive(true);
  StepFrames(1);
  // Gives a null reference for a path that does not exist, so callers can assert on it before use.
  const auto at = [&screen](const std::string& path) {
    const Ref<Transform> found = screen->transform()->Find(path);
    return found ? found->gameObject() : Ref<GameObject>();
  };
  // Demands activeInHierarchy, not just activeSelf: a button under a closed page must count as out
  // of reach. A failed assertion here leaves only the lambda, and the test itself runs on.
  const auto press = [&at](const std::string& path) {
    const Ref<GameObject> go = at(path);
    ASSERT_TRUE(go && go->activeInHierarchy()) << path;
    go->GetComponent<Button>()->onClick.Invoke();
  };
  const std::string page = names::kGameAccountName;
  ASSERT_TRUE(at(page));
  EXPECT_FALSE(at(page)->activeSelf());
  press(names::kGameAccountButtonName);
  ASSERT_TRUE(at(page)->activeInHierarchy());
  StepFrames(1);

  const std::string registration = page + "/" + names::kRegisterName;
  const Ref<RegistrationForm> form = at(registration)->GetComponent<RegistrationForm>();
  ASSERT_TRUE(form);
  EXPECT_EQ(at(registration + "/Password")->GetComponent<InputField>()->contentType,
            InputField::ContentType::Password);
  // What a player types stands where the field's placeholder stood.
  for (const Ref<InputField>& input : {form->NameInput, form->PasswordInput, form->RepeatInput}) {
    const Ref<Text> hint = input->placeholder.As<Text>();
    ASSERT_TRUE(input->textComponent && hint) << input->gameObject()->name();
    EXPECT_EQ(input->textComponent->alignment(), hint->alignment()) << input->gameObject()->name();
  }
  form->NameInput->SetText("Digger");
  form->PasswordInput->SetText("secret");
  form->RepeatInput->SetText("secret");
  press(registration + "/RegisterButton");
  Settle();
  Settle();
  EXPECT_EQ(server.RequestsTo(P::kRegisterPath).size(), 1u);
  EXPECT_TRUE(service->IsLoggedIn());
  EXPECT_FALSE(form->gameObject()->activeSelf()) << "signed in, the form closes";

  const std::string signIn = page + "/" + names::kSignInName;
  const Ref<LoginPanel> login = at(signIn)->GetComponent<LoginPanel>();
  ASSERT_TRUE(login);
  // Registering has already signed in over this path, so the press is measured against the count
  // before it: from 1 to 2, for example.
  const std::size_t logins = server.RequestsTo(P::kPasswordLoginPath).size();
  login->NameInput->SetText("Digger");
  login->PasswordInput->SetText("secret");
  press(signIn + "/SignInButton");
  Settle();
  EXPECT_EQ(server.RequestsTo(P::kPasswordLoginPath).size(), logins + 1);
  EXPECT_EQ(login->StatusText->text(), LoginPanel::kLoggedInText);
}

TEST_F(AccountFlowTest, RegisterSignInAddAFriendAndCreateASeedCampaignWithThem) {
  Fill("Digger", "secret", "secret");
  form->Register();
  Settle();
  Settle();
  ASSERT_TRUE(service->IsLoggedIn());
  EXPECT_EQ(service->UserName(), "Digger");
  EXPECT_EQ(social.Registrations(), std::vector<std::string>{"Digger"});
  EXPECT_FALSE(form->gameObject()->activeSelf());

  // The friends screen sends a request to Bea by name; Bea accepts on her side.
  const Ref<GameObject> friendsRoot = Child(canvas->gameObject(), "Friends");
  const Ref<OnlineUsersPanel> friends = friendsRoot->AddComponent<OnlineUsersPanel>();
  friends->SendRequest("Bea");
  Settle();
  EXPECT_EQ(social.SentRequests(), std::set<int32_t>{2});
  // A sent request alone makes no friendship; the script must add it before the picker loads its
  // list.
  social.AddFriend(2);

  // The set-up picks Bea from the friends and creates a seed campaign.
  const Ref<GameObject> setupRoot = Child(canvas->gameObject(), "Setup");
  const Ref<OnlineCampaignSetup> setup = setupRoot->AddComponent<OnlineCampaignSetup>();
  setup->codeField = Child(setupRoot, "Code")->AddComponent<InputField>();
  const Ref<GameObject> pickerRoot = Child(setupRoot, "Picker");
  setup->friendPicker = pickerRoot->AddComponent<OnlineUsersPanel>();
  setup->friendPicker->Section3.listParent = Child(pickerRoot, "List");
  for (std::size_t i = 0; i < setup->presets.size(); ++i) {
    // Each preset gets values of its own before Init runs: preset 1 has the text preset1 and 1 as
    // both keyId and codeDigit.
    setup->presets[i].artifactText = "preset" + std::to_string(i);
    setup->presets[i].keyId = setup->presets[i].codeDigit = static_cast<int32_t>(i);
  }
  setup->Init();
  // Rows count from zero, so this is the second one; the pick made for it ends up second in
  // participantIds, after the player's own id 1.
  setup->rows[1]->OpenPicker();
  Settle();
  const Ref<Transform> list = setup->friendPicker->Section3.listParent->transform();
  // Bea is the only friend, so the single child must be her row; the check also guards GetChild(0)
  // on an empty list.
  ASSERT_EQ(list->childCount(), 1);
  list->GetChild(0)->gameObject()->GetComponent<FriendRow>()->PickButton->onClick.Invoke();
  Settle();
  EXPECT_EQ(setup->participantIds, (std::vector<int32_t>{1, 2}));
  setup->Create();
  Settle();
  ASSERT_EQ(social.CreatedSeedCampaigns().size(), 1u);
  EXPECT_EQ(social.CreatedSeedCampaigns()[0][P::Json::Setup::kParticipants],
            (std::vector<int32_t>{1, 2}));

  // Each request went to its own path.
  EXPECT_EQ(server.RequestsTo(P::kRegisterPath).size(), 1u);
  EXPECT_EQ(server.RequestsTo(P::kPasswordLoginPath).size(), 1u);
  EXPECT_EQ(server.RequestsTo(P::kUserPath).size(), 2u);   // the salt, the request to Bea
  EXPECT_EQ(server.RequestsTo(P::kListAPath).size(), 2u);  // after the request, the picker
  // RequestsTo takes a path without the server's base. The second base URL starts with the first,
  // so cutting off as many characters as the first has leaves its path prefix, to which the
  // request's own path is added.
  EXPECT_EQ(server
                .RequestsTo(social.SecondBaseUrl().substr(server.BaseUrl().size()) +
                            std::string(P::kPathW2))
                .size(),
            1u);
}

}  // namespace
}  // namespace frontend
