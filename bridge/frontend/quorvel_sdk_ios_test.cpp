// The native SDK manager end to end: the manager over the C entry points over the recording
// facade, the facade's results through the engine's message queue to the receiver a frame
// later, and the phone layer's main loop pumped once per frame.

#include "bridge/frontend/quorvel_sdk_ios.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "bridge/frontend/phone_run_loop_pump.h"
#include "bridge/native/quorvel_sdk_delegate_interface.h"
#include "bridge/native/qv_sdk_bridge.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "platform/engine/core/game_object.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/settings.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/log_capture/log_capture.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"

namespace bridge {
namespace {

using frontend::QuorvelSdkBase;
using frontend::SdkDeviceKey;
namespace phone_support = platform::phone::testing_support;

// Each test gets the native manager variant over fresh phone settings and a fresh recording
// facade. The factory and the sender are process-wide, so the destructor clears both; otherwise
// one test's variant and sender would still be installed in the next.
class QuorvelSdkIosTest : public platform::engine::EngineFixture {
 protected:
  QuorvelSdkIosTest() { QuorvelSdkIos::Register(); }
  // This body runs before the members are destroyed, so the sender is gone while the facade and
  // the settings still exist.
  ~QuorvelSdkIosTest() override {
    QuorvelSdkBase::SetVariantFactory(nullptr);
    QVSdkBridge_SetSender(nullptr);
  }
  QuorvelSdkBase& sdk() { return QuorvelSdkBase::Instance(); }

  // Declared before the facade, so the settings are in place when the facade is built and outlive
  // it.
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  accountsdk::testing_support::RecordingSdk facade;
};

TEST_F(QuorvelSdkIosTest, TheManagerCallsTheEntryPointsAndConvertsTheirTexts) {
  // An assertion rather than an expectation: with another variant in place, nothing below would
  // test the entry points.
  ASSERT_NE(dynamic_cast<QuorvelSdkIos*>(&sdk()), nullptr);
  facade.facade.macAnswer = "6F1C-MAC";
  // An absent answer crosses the C boundary as NULL, and the manager has to turn that into an
  // empty text.
  facade.facade.phoneBindMessageAnswer.reset();
  sdk().Init();
  sdk().Helper();
  sdk().Start("pay", "{}", "PayCallBack");
  sdk().EventReport("AppStore", "2", "{}");
  EXPECT_EQ(sdk().GetMAC(), "6F1C-MAC");
  EXPECT_EQ(sdk().GetPhoneBindMessage(), "");  // none: the empty text
  // This key is none of the three the entry point answers from the device, so it is looked up in
  // the facade and leaves the getPropertiesValue entry below.
  EXPECT_EQ(sdk().GetDeviceValue(SdkDeviceKey::channelType),
            accountsdk::QuorvelSDK::GetChannelNo().value_or(""));
  EXPECT_TRUE(sdk().IsAvailable());
  // Init accounts for two entries, setDelegate and then init; the next six calls leave one each,
  // which makes eight. IsAvailable leaves none, since its entry point answers without asking the
  // facade.
  EXPECT_EQ(facade.facade.log.Operations(),
            (std::vector<std::string>{"setDelegate", "init", "helper", "start", "eventReport",
                                      "getMAC", "getPhoneBindMessage", "getPropertiesValue"}));
  // Index 2 is the helper request, after setDelegate at 0 and init at 1. Helper called without a
  // text arrives as the empty text, not as null.
  EXPECT_EQ(facade.facade.log.Calls()[2].arguments, "");
}

TEST_F(QuorvelSdkIosTest, TheDeviceInformationIsKeptWithTheJsonOfItsSystemVersion) {
  facade.facade.deviceInfoAnswer = R"({"imei":"0000","osVer":"16.4.1","terminInfo":"iPhone14,2"})";
  const auto info = sdk().GetDeviceInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->osVer, "16.4.1");
  EXPECT_EQ(facade.facade.log.Calls().back().arguments, QuorvelSdkIos::kDeviceInfoMode);
  // Only osVer goes into this JSON, under the key "text"; the other fields of the record are left
  // out.
  EXPECT_EQ(sdk().DeviceInfoJson(), R"({"text":"16.4.1"})");

  facade.facade.deviceInfoAnswer = "not a record";
  // A text that does not parse empties both the returned and the stored information, while the
  // JSON of the last good record stays.
  EXPECT_FALSE(sdk().GetDeviceInfo());
  EXPECT_FALSE(sdk().DeviceInfo());
  EXPECT_EQ(sdk().DeviceInfoJson(), R"({"text":"16.4.1"})");  // kept
}

TEST_F(QuorvelSdkIosTest, ResultsFromAnyThreadReachTheReceiverInOrderAFrameLater) {
  std::vector<std::string> seen;
  sdk().Login([&](const std::string& text) { seen.push_back("login " + text); });
  // Two logout callbacks are registered to show that the second does not replace the first: one
  // message runs both, in the order they were added.
  sdk().Logout([&](const std::string& text) { seen.push_back("logout a " + text); });
  sdk().Logout([&](const std::string& text) { seen.push_back("logout b " + text); });
  sdk().SetLocateCallback([&](const std::string& text) { seen.push_back("located " + text); });
  StepFrames(1);  // the receiver exists

  // The thread calls the delegate directly, as the SDK would, so the posts to the message queue
  // happen off the main thread.
  std::thread sdkThread([] {
    auto& delegate = QuorvelSdkDelegateInterface::Shared();
    delegate.LoginCallBack("{\"state\":\"1\"}");
    delegate.LogoutCallBack("bye");
    delegate.DidLocateUserCallBack();
  });
  // Joining first means all three posts are finished, so an empty list below shows that they are
  // queued and not merely late.
  sdkThread.join();
  EXPECT_TRUE(seen.empty());  // nothing before the next frame
  StepFrames(1);
  // Three messages give four entries because the logout text reaches both callbacks. The last
  // entry ends in a space because the location message carries an empty text.
  EXPECT_EQ(seen, (std::vector<std::string>{"login {\"state\":\"1\"}", "logout a bye",
                                            "logout b bye", "located "}));
  EXPECT_EQ(sdk().RegionCode(), accountsdk::QuorvelSDK::GetChannelNo().value_or(""));
}

TEST_F(QuorvelSdkIosTest, AMainQueueItemOfTheSdkRunsWithinTheNextFrame) {
  auto pump = platform::engine::GameObject::Create("PhoneRunLoop");
  // The pump component is what runs main queue items during a frame; the first step comes before
  // the item is posted.
  pump->AddComponent<PhoneRunLoopPump>();
  StepFrames(1);
  bool ran = false;
  std::thread sdkThread([&] { platform::phone::DispatchQueue::Main().Async([&] { ran = true; }); });
  sdkThread.join();
  // The item is already queued here, yet it waits for the frame step that pumps the loop.
  EXPECT_FALSE(ran);
  StepFrames(1);
  EXPECT_TRUE(ran);
}

TEST_F(QuorvelSdkIosTest, NoSecretOfAResultOrIdentifierReachesTheLog) {
  // The texts the SDK hands over carry tokens, passwords and device identifiers; every layer
  // they pass (the entry points, the delegate, the message queue, the receiver) logs sizes only.
  const std::vector<std::string> secrets = {"tok-5f3a9c", "pw-hunter2",       "ck-77ab",
                                            "6F1C-MAC",   "bind-13800138000", "imei-ABCD-0001"};
  ::testing_support::LogCapture bridgeLog("QVSdkBridge");
  ::testing_support::LogCapture engineLog("engine");
  facade.facade.macAnswer = secrets[3];
  facade.facade.phoneBindMessageAnswer = "{\"phone\":\"" + secrets[4] + "\"}";
  facade.facade.deviceInfoAnswer = "{\"imei\":\"" + secrets[5] + "\",\"osVer\":\"16.4.1\"}";
  std::vector<std::string> seen;
  sdk().Login([&](const std::string& text) { seen.push_back(text); });
  sdk().Logout([&](const std::string& text) { seen.push_back(text); });
  StepFrames(1);

  const std::string login = "{\"status\":\"1\",\"token\":\"" + secrets[0] + "\",\"password\":\"" +
                            secrets[1] + "\",\"cookie\":\"" + secrets[2] + "\"}";
  auto& delegate = QuorvelSdkDelegateInterface::Shared();
  delegate.LoginCallBack(login);
  delegate.LogoutCallBack("{\"token\":\"" + secrets[0] + "\"}");
  // No quit callback is registered, so this text passes through the layers without adding to the
  // list of seen results.
  delegate.QuitCallBack(secrets[0]);
  // These three checks show that the values really cross the bridge, so their absence from the log
  // is not due to their never being handed over.
  EXPECT_EQ(sdk().GetMAC(), secrets[3]);
  EXPECT_FALSE(sdk().GetPhoneBindMessage().empty());
  EXPECT_TRUE(sdk().GetDeviceInfo());
  StepFrames(1);
  // Login and logout give one entry each. The assertion stops the test before an index into a
  // shorter list.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], login);  // the game still gets the whole result

  const std::string logged = bridgeLog.Text() + engineLog.Text();
  // Finding the length line proves that the capture sees the bridge's log; without it, the
  // searches below would also pass on an empty capture.
  EXPECT_NE(bridgeLog.Text().find("login result: " + std::to_string(login.size())),
            std::string::npos)
      << bridgeLog.Text();
  for (const auto& secret : secrets) {
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in:\n" << logged;
  }
}

}  // namespace
}  // namespace bridge
