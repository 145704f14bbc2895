// The game's SDK manager over the real facade, end to end: the native variant's init and
// login cross the C entry points, a stored guest logs in against the local account server over
// HTTPS loopback, and the receiver hands the game exactly one "LoginCallBack" a frame after the
// facade's answer; logout, a switch with "9" (a logout only) and a cancelled login each reach
// the game once. Overseas, a share from the game reaches LINE and its answer comes back as the
// one "PayCallBack" message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/frontend/phone_run_loop_pump.h"
#include "bridge/frontend/quorvel_sdk_ios.h"
#include "bridge/native/qv_sdk_bridge.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "platform/engine/core/game_object.h"
#include "platform/phone/application.h"
#include "platform/phone/main_run_loop.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/facade_fixture/facade_world.h"

namespace bridge {
namespace {

using frontend::QuorvelSdkBase;
using platform::phone::MainRunLoop;
using platform::phone::Value;

class BridgeEndToEndTest : public platform::engine::EngineFixture {
 protected:
  explicit BridgeEndToEndTest(accountsdk::testing_support::FacadeWorldOptions options = {})
      : world(std::move(options)) {
    QuorvelSdkIos::Register();
    platform::engine::GameObject::Create("PhoneRunLoop")->AddComponent<PhoneRunLoopPump>();
    accountsdk::testing_support::FacadeWorld::AcceptConsents();
  }
  ~BridgeEndToEndTest() override {
    QuorvelSdkBase::SetVariantFactory(nullptr);
    QVSdkBridge_SetSender(nullptr);
  }
  QuorvelSdkBase& sdk() { return QuorvelSdkBase::Instance(); }
  // Engine frames (each pumps the phone's main loop) until `done`, waiting for the SDK's
  // background work between them; the phone's clock moves 0.1 s a frame.
  bool FramesUntil(const std::function<bool()>& done, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      MainRunLoop::Shared().Quiesce(5);
      MainRunLoop::Shared().AdvanceClock(0.1);  // the SDK's delayed answers (a logout's 1 s)
      StepFrames(1);
    }
    return done();
  }
  // The messages of a few more frames, to see that nothing else comes.
  void MoreFrames() {
    FramesUntil([] { return false; }, 5);
  }

  accountsdk::testing_support::FacadeWorld world;
};

TEST_F(BridgeEndToEndTest, AGuestLogsInThroughTheBridgeAndEachResultReachesTheGameOnce) {
  std::vector<std::string> logins, logouts;
  bool located = false;
  sdk().SetLocateCallback([&](const std::string&) { located = true; });
  frontend::QuorvelSdkReceiver::EnsureCreated();
  StepFrames(1);
  sdk().Init();
  ASSERT_TRUE(FramesUntil([&] { return located; }));
  // After the start: a first start clears the stored login and the consents.
  accountsdk::testing_support::FacadeWorld::AcceptConsents();
  ASSERT_TRUE(world.StoreGuest("guest9", "gpass99", "801",
                               {{"realNameAuth", "1"}, {"reAuthTip", ""}, {"usableTime", ""}}));

  sdk().Login([&](const std::string& t) { logins.push_back(t); });
  ASSERT_TRUE(FramesUntil([&] { return !logins.empty(); }));
  MoreFrames();
  ASSERT_EQ(logins.size(), 1u);
  const Value login = Value::parse(logins[0]);
  EXPECT_EQ(login.value("status", ""), "1");
  EXPECT_EQ(login.value("userId", ""), "801");
  EXPECT_EQ(world.world.server.AttemptCount("login", "sdk/guest_check_login.do"), 1u);

  sdk().Logout([&](const std::string& t) { logouts.push_back(t); });
  ASSERT_TRUE(FramesUntil([&] { return logouts.size() == 1; }));
  sdk().SwitchAccountWith("9");
  ASSERT_TRUE(FramesUntil([&] { return logouts.size() == 2; }));
  MoreFrames();
  EXPECT_EQ(logouts.size(), 2u);
  EXPECT_EQ(logins.size(), 1u);  // "9" only logs out

  world.sdk->CancelLoginCallback();
  ASSERT_TRUE(FramesUntil([&] { return logins.size() == 2; }));
  MoreFrames();
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(Value::parse(logins[1]).value("status", ""), "2");
}

// Overseas, with LINE installed.
class BridgeOverseasTest : public BridgeEndToEndTest {
 protected:
  BridgeOverseasTest()
      : BridgeEndToEndTest(
            {.chn = false, .settings = Value{{"app", {{"openable_schemes", {"line"}}}}}}) {}
};

TEST_F(BridgeOverseasTest, AShareFromTheGameReachesLineAndItsAnswerComesBackOnce) {
  bool located = false;
  sdk().SetLocateCallback([&](const std::string&) { located = true; });
  frontend::QuorvelSdkReceiver::EnsureCreated();
  StepFrames(1);
  sdk().Init();
  ASSERT_TRUE(FramesUntil([&] { return located; }));
  constexpr const char* kArrived = "a share result arrived";
  ASSERT_FALSE(logs().Contains(platform::engine::LogType::Log, kArrived));
  sdk().Share("3", R"({"type":"4","description":"hi"})");
  ASSERT_TRUE(
      FramesUntil([&] { return logs().Contains(platform::engine::LogType::Log, kArrived); }));
  MoreFrames();
  EXPECT_EQ(platform::phone::Application::Shared().OpenedUrls(),
            std::vector<std::string>{"line://msg/text/%68%69"});
  std::size_t answers = 0;
  for (const auto& line : logs().lines())
    answers += line.message.find(kArrived) != std::string::npos;
  EXPECT_EQ(answers, 1u);
}

}  // namespace
}  // namespace bridge
