// The login prompt as a player meets it: its message and two labelled answers inside its window,
// pressed where they show; Sign in settles the gate with whether the sign-in came through, Cancel
// with false, and either way a player left signed out is told so.

#include "frontend/menus/account_gate.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_system.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Rect;
using platform::engine::Ref;
using ::testing_support::ScriptedReply;

// Runs the login prompt in a launched frontend against a scripted online service. The tests put
// the prompt on screen, let frames pass, then either measure its parts in world space or press an
// answer by its path. Ask() hands the gate a callback that fills the fixture's `answer`, and the
// checks read that field to learn whether and how the gate settled. Two of the tests loop or press
// within one scene, so a looping test clears its prompt, popups and login before the next round.
constexpr const char* kPrompt = "LoginPrompt(Clone)";

// The base fixture is set up first and torn down last, so the language, the prefab and the service
// address are put in place on a running launch scene.
class LoginPromptTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // The tests compare these texts literally, so a change here needs the same change in the
    // expectations.
    UseTestLanguage({{std::string(LoginPrompt::kMessageKey), "Online play needs an account."},
                     {std::string(LoginPrompt::kSignInKey), "Sign in"},
                     {std::string(LoginPrompt::kDeclineKey), "Cancel"},
                     {std::string(AccountGate::kNotSignedInKey), "Not signed in"},
                     {"common.ok", "OK"}});
    platform::engine::PrefabRegistry::Register(std::string(AccountGate::kLoginPromptPath),
                                               BuildLoginPromptPrefab);
    platform::engine::CanvasFixture::MakeEventSystem();
    // The scripted server's address is used as it is given, so plain HTTP has to be allowed before
    // a sign-in goes out.
    HttpClient::SetPlainHttpAllowed(true);
    OnlineService::Instance()->BaseUrl = server.BaseUrl();
  }
  void TearDown() override {
    // The permission is static and would outlive this fixture, so it is taken back for the tests
    // that run later in the same process.
    HttpClient::SetPlainHttpAllowed(false);
    LaunchFixture::TearDown();
  }

  // The gate asked by a player who is not signed in; `answer` holds its value once settled.
  void Ask() {
    AccountGate::RequireLoginPrompt().Then([this](const bool& value) { answer = value; });
    StepFrames(2);
  }

  // Gives an empty reference when nothing is found at the path. WorldRect dereferences what it is
  // given, so a path that is measured must exist.
  static Ref<GameObject> At(const std::string& path) {
    return GameObject::Find(std::string(kPrompt) + "/" + path);
  }
  static Rect WorldRect(const Ref<GameObject>& go) {
    std::array<platform::engine::Vector3, 4> corners;
    // The corners run from the bottom left round to the top right at index 2, so these two span
    // the rectangle: (10, 20) and (110, 60) give x 10, y 20, width 100, height 40. This holds for
    // an unrotated transform.
    go->transform().As<platform::engine::RectTransform>()->GetWorldCorners(corners);
    return Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x,
                corners[2].y - corners[0].y);
  }
  // Shared edges count as inside, so a part flush with its window passes.
  static bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() &&
           inner.yMin() >= outer.yMin() && inner.yMax() <= outer.yMax();
  }
  // A failed lookup comes back as text naming the path, so the comparison fails with a readable
  // message and the test goes on.
  static std::string TextOf(const std::string& path) {
    const Ref<GameObject> go = At(path);
    if (!go) return "(no " + path + ")";
    const auto text = go->GetComponentInChildren<platform::engine::Text>(true);
    return text ? text->text() : "(no text at " + path + ")";
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> shown;
    for (const Ref<GlobalPopup>& popup : Object::FindObjectsOfType<GlobalPopup>()) {
      // A popup holds two body texts, and the plain one's own active flag tells which of them
      // carries the message.
      shown.push_back(popup->PlainBodyText->gameObject()->activeSelf()
                          ? popup->PlainBodyText->text()
                          : popup->BodyText->text());
    }
    return shown;
  }

  ::testing_support::OnlineServiceServer server;
  // Empty means the gate has not settled, which a plain bool could not tell apart from a settled
  // false.
  std::optional<bool> answer;
};

TEST_F(LoginPromptTest, ItShowsItsMessageAndBothAnswersLabelledSideBySideInItsWindow) {
  Ask();
  // Stops the test here, because the measurements below dereference the prompt's parts.
  ASSERT_TRUE(GameObject::Find(kPrompt));
  EXPECT_EQ(TextOf("Window/Message"), "Online play needs an account.");
  EXPECT_EQ(TextOf("Window/Buttons/Accept"), "Sign in");
  EXPECT_EQ(TextOf("Window/Buttons/Decline"), "Cancel");
  const Rect window = WorldRect(At("Window"));
  const Rect message = WorldRect(At("Window/Message"));
  const Rect accept = WorldRect(At("Window/Buttons/Accept"));
  const Rect decline = WorldRect(At("Window/Buttons/Decline"));
  for (const Rect& part : {message, accept, decline}) {
    // Checked besides Inside, which a part of no size could also pass.
    EXPECT_GT(part.width, 0.0f);
    EXPECT_GT(part.height, 0.0f);
    EXPECT_TRUE(Inside(part, window));
  }
  // One line of answers under the message (world y grows upwards), Sign in first, neither over
  // the other.
  EXPECT_LE(accept.xMax(), decline.xMin());
  EXPECT_FLOAT_EQ(accept.center().y, decline.center().y);
  EXPECT_LE(accept.yMax(), message.yMin());
  // Showing the prompt must not settle the gate by itself.
  EXPECT_FALSE(answer.has_value());
}

// The two answers are as wide and as high as each other whatever their labels, as a popup's
// buttons are: a longer label made its button wider and the other narrower.
TEST_F(LoginPromptTest, BothAnswersAreOfOneSizeWhateverTheirLabels) {
  // Short labels first, then a long one on the second button, then on the first, so that
  // stretching shows in either direction.
  const std::pair<const char*, const char*> labels[] = {
      {"Sign in", "Cancel"},
      {"OK", "Not now, perhaps another time"},
      {"Iniciar sesión con la cuenta del juego", "No"}};
  for (const auto& [signIn, decline] : labels) {
    SCOPED_TRACE(signIn);
    UseTestLanguage({{std::string(LoginPrompt::kMessageKey), "Online play needs an account."},
                     {std::string(LoginPrompt::kSignInKey), signIn},
                     {std::string(LoginPrompt::kDeclineKey), decline}});
    // Loaded directly, without asking the gate, so there is no answer to wait for and the test
    // removes the prompt itself.
    const Ref<LoginPrompt> prompt = AccountGate::LoadLoginPrompt();
    ASSERT_TRUE(prompt);
    StepFrames(2);
    const Rect window = WorldRect(At("Window"));
    const Rect accept = WorldRect(At("Window/Buttons/Accept"));
    const Rect no = WorldRect(At("Window/Buttons/Decline"));
    EXPECT_GT(accept.width, 0.0f);
    EXPECT_NEAR(accept.width, no.width, 0.5f);
    EXPECT_NEAR(accept.height, no.height, 0.5f);
    EXPECT_TRUE(Inside(accept, window));
    EXPECT_TRUE(Inside(no, window));
    EXPECT_LE(accept.xMax(), no.xMin());
    Object::Destroy(prompt->gameObject());
    // Destruction takes effect as frames run. Without this step the next round could find the old
    // prompt, which has the same name.
    StepFrames(1);
  }
}

TEST_F(LoginPromptTest, EachAnswerSettlesTheGateOnceWithWhetherThePlayerIsSignedIn) {
  struct Case {
    const char* name;
    const char* press;
    // The online service's answer to the SDK's sign-in; none: its standing one, which signs in.
    std::optional<int> refusal;
    bool signedIn;
  };
  for (const Case& c : {Case{"Sign in, let in", "Accept", std::nullopt, true},
                        Case{"Sign in, refused by the service", "Accept", 401, false},
                        Case{"Cancel", "Decline", std::nullopt, false}}) {
    SCOPED_TRACE(c.name);
    // Left over from the previous case, a value would end the wait below at once.
    answer.reset();
    if (c.refusal) {
      // Queued before the prompt is answered, so that the refusal is already waiting when the
      // press starts the sign-in.
      server.QueueReply("POST", std::string(OnlineServiceProtocol::kSdkCallbackPath),
                        ScriptedReply::Status(*c.refusal, R"({"error":"error.unknown_account"})"));
    }
    Ask();
    ClickPath(std::string(kPrompt) + "/Window/Buttons/" + c.press);
    // The sign-in goes through the server and takes no fixed number of frames, hence a wait on the
    // answer and not a count.
    StepUntil([&] { return answer.has_value(); });
    StepFrames(2);
    EXPECT_EQ(*answer, c.signedIn);
    EXPECT_EQ(AccountGate::IsLoggedIn(), c.signedIn);
    EXPECT_FALSE(GameObject::Find(kPrompt)) << "the prompt goes once answered";
    // The whole list is compared: a sign-in that came through must show no popup, the other cases
    // exactly one.
    EXPECT_EQ(Messages(),
              c.signedIn ? std::vector<std::string>{} : std::vector<std::string>{"Not signed in"});
    // Popups left open would be counted in the next case's Messages().
    for (const Ref<GlobalPopup>& popup : Object::FindObjectsOfType<GlobalPopup>()) {
      Object::Destroy(popup->gameObject());
    }
    // The first case ends signed in, while the next one has to start signed out for the gate to
    // ask.
    OnlineService::Instance()->ClearLogin();
    StepFrames(2);
  }
}

}  // namespace
}  // namespace frontend
