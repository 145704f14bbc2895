// An object for flagged users only follows sign-in and sign-out while it exists.

#include "frontend/app/flagged_user_only.h"

#include <gtest/gtest.h>

#include "frontend/app/online_service.h"
#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using namespace platform::engine;

class FlaggedUserOnlyTest : public EngineFixture {
 protected:
  FlaggedUserOnlyTest() {
    WriteData("Build/BuildConfig.asset.json",
              R"({"BuildNumber": 7, "SecondNumber": 0, "DataVersion": 1})");
    StepFrames(1);
  }
  // The expiry lies far ahead, so the tests differ by role and not by the age of the token.
  static std::string Token(std::string_view role) {
    return ::testing_support::OnlineServiceServer::MakeToken(4102444800, role);  // 2100
  }
  Ref<OnlineService> service = OnlineService::Instance();
};

TEST_F(FlaggedUserOnlyTest, ShownOnlyWhileAFlaggedUserIsSignedIn) {
  service->ServiceFlag = true;
  const Ref<GameObject> go = GameObject::Create("DeveloperOnly");
  const Ref<FlaggedUserOnly> only = go->AddComponent<FlaggedUserOnly>();
  // The frame lets Start run, which does the first refresh and subscribes; the sign-ins below are
  // noticed through that subscription.
  StepFrames(1);
  EXPECT_FALSE(go->activeSelf());  // nobody signed in

  service->SetUser("Ada", 1, "", Token("player"), false, 0);
  EXPECT_FALSE(go->activeSelf());  // signed in, not flagged
  service->Logout();
  service->SetUser("Tess", 2, "", Token("tester"), false, 0);
  // The object was inactive when this sign-in came, so the check also shows that the listener
  // keeps working while the object is switched off.
  EXPECT_TRUE(go->activeSelf());  // shown without reopening the screen
  service->Logout();
  EXPECT_FALSE(go->activeSelf());

  Object::Destroy(go);
  StepFrames(1);
  // The component has unsubscribed by now, so the login event must not reach a handler that refers
  // to the destroyed object.
  EXPECT_NO_FATAL_FAILURE(service->SetUser("Tess", 2, "", Token("tester"), false, 0));
}

}  // namespace
}  // namespace frontend
