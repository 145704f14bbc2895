// The C entry points against the recording facade: what each asks the facade, what it returns
// (heap copies, NULL for an absent answer), and the messages its results become.

#include "bridge/native/qv_sdk_bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/native/quorvel_sdk_delegate_interface.h"
#include "platform/phone/settings.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"

namespace bridge {
namespace {

using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

// One message as the sender received it. The defaulted comparison lets whole lists be checked at
// once, order included.
struct Message {
  std::string object, name, text;
  bool operator==(const Message&) const = default;
};

// Guards the list below, because the sender runs on whichever thread reports a result.
std::mutex g_mutex;
std::vector<Message> g_messages;

// Stands in for the game's receiver. Storing into strings copies the three texts before the call
// returns, as the sender's contract demands.
void Record(const char* object, const char* message, const char* text) {
  std::lock_guard lock(g_mutex);
  g_messages.push_back({object, message, text});
}

// Returns a copy made under the lock, so a test can look through it while other threads go on
// posting.
std::vector<Message> Messages() {
  std::lock_guard lock(g_mutex);
  return g_messages;
}

// A returned copy as a text, freed; nothing for NULL.
std::optional<std::string> Take(char* copy) {
  if (!copy) return std::nullopt;
  // The text is copied out before the buffer is released, so callers can compare results without
  // freeing anything themselves.
  std::string text(copy);
  QVSdkBridge_FreeString(copy);
  return text;
}

// Puts each test between a recording facade on one side and a recording sender on the other. The
// message list is global and so is emptied at the start of each test.
struct BridgeTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  accountsdk::testing_support::RecordingSdk sdk;
  void SetUp() override {
    {
      // The inner block drops the lock before the sender is installed; the list is already empty
      // when the first message can arrive.
      std::lock_guard lock(g_mutex);
      g_messages.clear();
    }
    QVSdkBridge_SetSender(&Record);
  }
  // The sender is process-wide, so it is removed here rather than left for whatever test runs
  // next.
  void TearDown() override { QVSdkBridge_SetSender(nullptr); }
  std::vector<accountsdk::testing_support::RecordedCall> Calls() const {
    return sdk.facade.log.Calls();
  }
};

TEST_F(BridgeTest, EachEntryPointSendsTheFacadeOneRequest) {
  // One entry point, the operation it must cause and the arguments the facade must see. A null
  // value stands for a request without arguments, which differs from one with an empty text.
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string operation;
    Value arguments;
  };
  const std::vector<Case> cases = {
      {"Login", [] { QVSdkBridge_Login(); }, "login", nullptr},
      {"AccountCenter", [] { QVSdkBridge_AccountCenter(); }, "accountCenter", nullptr},
      {"SwitchAccount", [] { QVSdkBridge_SwitchAccount(); }, "switchAccount", nullptr},
      {"SwitchAccountWith", [] { QVSdkBridge_SwitchAccountWith("{\"a\":1}"); },
       "switchAccount:", "{\"a\":1}"},
      {"SwitchAccountWith NULL", [] { QVSdkBridge_SwitchAccountWith(nullptr); },
       "switchAccount:", ""},
      {"Logout", [] { QVSdkBridge_Logout(); }, "logout", nullptr},
      {"Helper", [] { QVSdkBridge_Helper("faq"); }, "helper", "faq"},
      {"ShowHelpPage", [] { QVSdkBridge_ShowHelpPage(); }, "showHelpPage", nullptr},
      {"ShowStoreReview", [] { QVSdkBridge_ShowStoreReview(); }, "showStoreReview", nullptr},
      {"SetLanguageType", [] { QVSdkBridge_SetLanguageType(2); }, "setLanguageType", 2},
      {"Share", [] { QVSdkBridge_Share("1", "{}"); }, "share", {"1", "{}"}},
      {"ShowWebView", [] { QVSdkBridge_ShowWebView("https://help.svc.test/"); }, "showWebView",
       "https://help.svc.test/"},
      {"SetTopView", [] { QVSdkBridge_SetTopView(); }, "setTopView", nullptr},
      {"Start", [] { QVSdkBridge_Start("pay", "{}", "PayCallBack"); }, "start", {"pay", "{}"}},
      {"Start2", [] { QVSdkBridge_Start2("bind", "", ""); }, "start", {"bind", ""}},
      {"EventReport",
       [] { QVSdkBridge_EventReport("AppStore", "2", "v"); },
       "eventReport",
       {"AppStore", "2", "v"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing before each call makes the count of one belong to this entry point alone.
    sdk.facade.log.Clear();
    c.call();
    const auto calls = Calls();
    // A second request or none at all fails here, before the index below is used.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, c.operation);
    EXPECT_EQ(calls[0].arguments, c.arguments);
  }
  // The start and event-report cases pass completions too, but no answer is configured for them,
  // so those never run and nothing is posted.
  EXPECT_TRUE(Messages().empty());  // the facade answered nothing
}

TEST_F(BridgeTest, InitRegistersTheOneDelegateThenStartsTheSdk) {
  QVSdkBridge_Init();
  // A second call repeats both steps in the same order; there is no guard that turns it into a
  // no-op.
  QVSdkBridge_Init();
  EXPECT_EQ(sdk.facade.log.Operations(),
            (std::vector<std::string>{"setDelegate", "init", "setDelegate", "init"}));
  // Compares addresses: after two registrations the facade still holds the one shared instance.
  EXPECT_EQ(sdk.facade.Delegate(), &QuorvelSdkDelegateInterface::Shared());
}

TEST_F(BridgeTest, TextsComeBackAsHeapCopiesAndAnAbsentAnswerAsNull) {
  // Fixes the two device values read below, so the expected texts do not depend on the default
  // settings.
  platform::phone::Settings::Get().MergeForTesting(
      {{"device", {{"system_version", "16.4.1"}, {"machine", "iPhone14,2"}}}});
  sdk.facade.macAnswer = "6F1C-MAC";
  sdk.facade.phoneBindMessageAnswer = "{\"isBind\":\"1\"}";
  sdk.facade.deviceInfoAnswer = "{\"mode\":\"5\"}";
  EXPECT_EQ(Take(QVSdkBridge_GetMAC()), "6F1C-MAC");
  EXPECT_EQ(Take(QVSdkBridge_GetPhoneBindMessage()), "{\"isBind\":\"1\"}");
  EXPECT_EQ(Take(QVSdkBridge_GetDeviceInfo("5")), "{\"mode\":\"5\"}");
  EXPECT_EQ(Take(QVSdkBridge_GetDeviceValue("osVer")), "16.4.1");
  EXPECT_EQ(Take(QVSdkBridge_GetDeviceValue("terminInfo")), "iPhone14,2");
  EXPECT_EQ(Take(QVSdkBridge_GetDeviceValue("channelType")),
            accountsdk::QuorvelSDK::GetChannelNo().value_or(""));
  // The comparison above would also hold if both sides were empty; this rules that out.
  EXPECT_FALSE(Take(QVSdkBridge_GetDeviceValue("channelType"))->empty());
  // Take gives no value for NULL, so being equal to "" shows that a real, empty copy came back.
  EXPECT_EQ(Take(QVSdkBridge_GetDeviceValue("no such key")), "");  // non-null
  EXPECT_EQ(Take(QVSdkBridge_GetDeviceValue(nullptr)), "");
  // Without tracking consent the advertising identifier is zero.
  EXPECT_EQ(Take(QVSdkBridge_GetDeviceValue("imei")), "00000000-0000-0000-0000-000000000000");

  sdk.facade.phoneBindMessageAnswer.reset();
  sdk.facade.deviceInfoAnswer.reset();
  // Compared as raw pointers, because Take is not needed when there is nothing to free.
  EXPECT_EQ(QVSdkBridge_GetPhoneBindMessage(), nullptr);
  EXPECT_EQ(QVSdkBridge_GetDeviceInfo(""), nullptr);
  EXPECT_EQ(QVSdkBridge_CopyString(nullptr), nullptr);

  // A copy is the text and its terminating zero, apart from the original.
  const char original[] = "abc";
  char* copy = QVSdkBridge_CopyString(original);
  // A different address shows that the text was really copied, and that freeing it leaves the
  // original array alone.
  ASSERT_NE(copy, original);
  EXPECT_STREQ(copy, "abc");
  QVSdkBridge_FreeString(copy);
}

TEST_F(BridgeTest, FlagsAndNumbersCrossAsIntegers) {
  // One flag is false and the other true, so both results of the conversion to 0 or 1 are seen.
  sdk.facade.isChnAnswer = false;
  sdk.facade.hasViewAnswer = true;
  EXPECT_EQ(QVSdkBridge_IsCHN(), 0);
  EXPECT_EQ(QVSdkBridge_HasView(), 1);
  QVSdkBridge_SetLanguageType(3);
  // The 3 goes out widened to 64 bits and returns cut to 32, unchanged on the way.
  EXPECT_EQ(QVSdkBridge_GetLanguage(), 3);
  sdk.facade.log.Clear();
  EXPECT_EQ(QVSdkBridge_IsAvailable(), 1);
  EXPECT_TRUE(Calls().empty());  // the facade is not asked
}

TEST_F(BridgeTest, ResultsBecomeMessagesToTheReceiver) {
  sdk.facade.startAnswer = "{\"status\":\"1\"}";
  sdk.facade.eventReportAnswer = "{\"status\":\"0\"}";
  QVSdkBridge_Start("pay", "{}", "X");
  // An empty callback name does not hold the result back; the message goes out with an empty name.
  QVSdkBridge_Start2("bind", "", "");
  QVSdkBridge_EventReport("AppStore", "2", "");
  // From here the facade has no start answer, so the completion stays uncalled and "Y" must be
  // missing from the list below.
  sdk.facade.startAnswer.reset();
  QVSdkBridge_Start("pay", "{}", "Y");  // no result: no message

  auto& delegate = QuorvelSdkDelegateInterface::Shared();
  EXPECT_TRUE(delegate.LoginCallBack("{\"state\":\"1\"}"));
  EXPECT_TRUE(delegate.LogoutCallBack("bye"));
  EXPECT_TRUE(delegate.QuitCallBack("quit"));
  EXPECT_TRUE(delegate.DidLocateUserCallBack());
  EXPECT_TRUE(delegate.ShareCallBack("{\"status\":\"1\",\"message\":\"ok\"}"));
  EXPECT_TRUE(delegate.AgreePrivacy());
  // This callback is not overridden by the delegate; the inherited answer is false and no message
  // is posted.
  EXPECT_FALSE(delegate.BindStatueCallBack("x"));  // not the game's

  const std::string o = QuorvelSdkDelegateInterface::kObjectName;
  // Nine messages in call order: three from answered requests, then six from the delegate. The
  // share result stands under "PayCallBack", and the callbacks without a text carry "".
  EXPECT_EQ(Messages(), (std::vector<Message>{
                            {o, "X", "{\"status\":\"1\"}"},
                            {o, "", "{\"status\":\"1\"}"},
                            {o, "EventReportCallBack", "{\"status\":\"0\"}"},
                            {o, "LoginCallBack", "{\"state\":\"1\"}"},
                            {o, "LogoutCallBack", "bye"},
                            {o, "QuitCallBack", "quit"},
                            {o, "DidLocateUserCallBack", ""},
                            {o, "PayCallBack", "{\"status\":\"1\",\"message\":\"ok\"}"},
                            {o, "AgreePrivacy", ""},
                        }));
}

TEST_F(BridgeTest, CallbacksFromOtherThreadsPostAndWithoutASenderNothingBreaks) {
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back(
        [i] { QuorvelSdkDelegateInterface::Shared().LoginCallBack(std::to_string(i)); });
  }
  for (auto& t : threads) t.join();
  // Only the count is checked, as the four threads may post in any order.
  EXPECT_EQ(Messages().size(), 4u);

  QVSdkBridge_SetSender(nullptr);
  EXPECT_FALSE(QuorvelSdkDelegateInterface::Post("LoginCallBack", "{}"));
  // Post reports the missing sender with false, yet the callback still answers true, because it
  // handled the event even though nothing was delivered.
  EXPECT_TRUE(QuorvelSdkDelegateInterface::Shared().AgreePrivacy());
  // Still the four from before: messages dropped without a sender are not kept for later.
  EXPECT_EQ(Messages().size(), 4u);
}

}  // namespace
}  // namespace bridge
