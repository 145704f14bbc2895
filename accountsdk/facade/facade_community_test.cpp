// The "MicroCommunity" action against the local community endpoints: the entry opens the
// community page with the player's token in a header (never in the address), the red dot
// answers "1" or "0", a red dot without a token answers "0" at once, and a refusal toasts the
// service's message.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/ui/qv_micro_community_view.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/view_controller.h"
#include "testing/facade_fixture/facade_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::Value;
using platform::phone::testing_support::Reply;
using ::testing::IsEmpty;
using testing_support::FacadeWorld;

// Both endpoints belong to the server's "misc" service, which is why the path is always passed
// together with that name.
constexpr const char* kEntry = "api/micro/login/enter_info";
constexpr const char* kRedDot = "api/micro/micro_red/enter_position";

// Each test gets a started and settled world of its own. The rows inside one test share it, so
// request counts there have to be taken as differences.
class FacadeCommunityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can rely on a
    // running facade.
    ASSERT_TRUE(w_.Start());
    w_.Settle();
  }
  // Returns the answers that have arrived by the time the loop has settled. The callback writes to
  // a local vector, so answers have to come before this returns.
  std::vector<std::string> Start(const Value& parameters) {
    std::vector<std::string> answers;
    w_.sdk->Start("MicroCommunity", parameters.dump(),
                  [&answers](const std::string& a) { answers.push_back(a); });
    w_.Settle();
    return answers;
  }
  FacadeWorld w_;
};

TEST_F(FacadeCommunityTest, TheEntryOpensTheCommunityWithTheTokenInAHeader) {
  // The nickname holds a space, Chinese characters and an ampersand, and config holds an equals
  // sign: all of them would upset a request that was not escaped.
  const auto answers = Start(Value{{"action", "1"},
                                   {"nickname", "小 明&1"},
                                   {"userId", "501"},
                                   {"token", "tk-501"},
                                   {"config", "a=b"}});
  EXPECT_THAT(answers, IsEmpty());
  const auto requests = w_.world.server.Requests("misc", kEntry);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("token"), "tk-501");
  // Searches the whole query, so the token is caught under whatever name it might be sent.
  EXPECT_EQ(requests[0].query.find("tk-501"), std::string::npos);
  EXPECT_EQ(requests[0].fields.value("userId", ""), "501");
  EXPECT_EQ(requests[0].fields.value("clientType", ""), "sdk_ios");
  EXPECT_EQ(requests[0].fields.value("config", ""), "a=b");
  w_.world.server.ExpectNoProblems();
  auto* top = GameViewUtil::ActivityViewController();
  ASSERT_NE(top, nullptr);
  // A presenting controller shows that the page was put over the game's screen and is not the root
  // itself.
  ASSERT_NE(top->Presenting(), nullptr);
  auto* page = dynamic_cast<QVMicroCommunityView*>(top);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->MicroCommunityUrl(), w_.world.server.BaseUrl("misc") + "community/home");
}

TEST_F(FacadeCommunityTest, TheRedDotAnswersWhetherItShows) {
  struct Case {
    const char* what;
    Value parameters;
    std::vector<std::string> answers;
    // How many requests this row adds. 0 tells an answer given locally from one fetched from the
    // server.
    std::size_t requests;
  };
  const std::vector<Case> cases = {
      {"shown", Value{{"action", "2"}, {"userId", "501"}, {"token", "tk-501"}}, {"1"}, 1},
      {"no token: at once", Value{{"action", "2"}, {"userId", "501"}}, {"0"}, 0},
      {"no user: at once", Value{{"action", "2"}, {"token", "tk-501"}}, {"0"}, 0},
      {"another action", Value{{"action", "3"}, {"userId", "501"}, {"token", "t"}}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter runs on across the rows: the second row starts at 1 and must end at 1, which
    // gives 0.
    const std::size_t before = w_.world.server.AttemptCount("misc", kRedDot);
    EXPECT_EQ(Start(c.parameters), c.answers);
    EXPECT_EQ(w_.world.server.AttemptCount("misc", kRedDot) - before, c.requests);
  }
  w_.world.server.ExpectNoProblems();
}

TEST_F(FacadeCommunityTest, ARefusalToastsTheServicesMessage) {
  // Replaces the endpoint's normal reply, so it has to be in place before the action starts.
  w_.world.server.On("misc", kRedDot, Reply{.json = Value{{"code", 5000}, {"msg", "社区维护中"}}});
  // A refusal gives neither "1" nor "0": the callback stays silent and the player sees the toast
  // instead.
  EXPECT_THAT(Start(Value{{"action", "2"}, {"userId", "501"}, {"token", "tk"}}), IsEmpty());
  // Toasts from below the kit become the kit's alerts.
  ASSERT_TRUE(w_.Until([] { return platform::phone::testing_support::TopAlert() != nullptr; }));
  EXPECT_EQ(platform::phone::testing_support::TopAlert()->Title(), "社区维护中");
}

}  // namespace
}  // namespace accountsdk
