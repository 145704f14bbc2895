/*
 * Exercises the SDK manager, its editor variant, the receiver and the login result parser inside
 * an engine fixture. Messages are posted under their names and handled only when StepFrames runs a
 * frame, so checks on delivered results come after a step. The manager is reached through
 * Instance(), whose first call also creates the receiver; a test that wants its own variant or its
 * own receiver object has to prepare it before that call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frontend/core/login_result.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_editor.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "frontend/core/text_callback.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/native_message_queue.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::NativeMessageQueue;
using platform::engine::Object;
using platform::engine::Ref;

using QuorvelSdkTest = EngineFixture;

// GoogleTest's ASSERT macros need a function returning void, and a failure here leaves only this
// helper, so the calling test goes on.
void Post(const std::string& message, const std::string& text) {
  ASSERT_TRUE(
      NativeMessageQueue::Post(std::string(QuorvelSdkReceiver::kObjectName), message, text));
}

TEST_F(QuorvelSdkTest, RegionTestsPerCode) {
  // One row per code: the three single-code tests, then the domestic test and the two groups.
  struct Case {
    const char* code;
    bool code1, code2, code3, domestic, groupA, groupB;
  };
  // Group B includes group A: 2001 and 2002 are in both, while 2003 and 2104 are in B alone.
  const Case cases[] = {
      {"1001", true, false, false, true, false, false},
      {"1002", false, true, false, true, false, false},
      {"2001", false, false, true, false, true, true},
      {"2002", false, false, false, false, true, true},
      {"2003", false, false, false, false, false, true},
      {"2104", false, false, false, false, false, true},
      {"", false, false, false, false, false, false},       // not located yet: overseas
      {"1001 ", false, false, false, false, false, false},  // exact text only
      {"9999", false, false, false, false, false, false},
  };
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  for (const Case& c : cases) {
    // The quotes make the trailing space of "1001 " visible in a failure message.
    SCOPED_TRACE(std::string("code '") + c.code + "'");
    sdk.SetRegionCode(c.code);
    EXPECT_EQ(sdk.IsRegionCode1(), c.code1);
    EXPECT_EQ(sdk.IsRegionCode2(), c.code2);
    EXPECT_EQ(sdk.IsRegionCode3(), c.code3);
    EXPECT_EQ(QuorvelSdkRegion::IsDomestic(sdk), c.domestic);
    // Overseas is plainly "not domestic", so the empty code and the unknown 9999 are expected to
    // be overseas although they belong to neither group.
    EXPECT_EQ(sdk.IsOverseasRegion(), !c.domestic);
    EXPECT_EQ(PlatformHelpers::IsOverseas(), !c.domestic);
    EXPECT_EQ(sdk.IsRegionGroupA(), c.groupA);
    EXPECT_EQ(sdk.IsRegionGroupB(), c.groupB);
  }
}

TEST_F(QuorvelSdkTest, TheEditorVariantAnswersAtOnceAndIsDomestic) {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  // The same address twice: the second call must not build another manager, nor, as checked below,
  // another receiver.
  EXPECT_EQ(&sdk, &QuorvelSdkBase::Instance());
  EXPECT_NE(dynamic_cast<QuorvelSdkEditor*>(&sdk), nullptr) << "the default variant";
  EXPECT_EQ(Object::FindObjectsOfType<QuorvelSdkReceiver>().size(), 1u) << "created once";
  Ref<GameObject> receiverObject = GameObject::Find(QuorvelSdkReceiver::kObjectName);
  ASSERT_TRUE(receiverObject);
  EXPECT_TRUE(receiverObject->GetComponent<QuorvelSdkReceiver>()->created());

  EXPECT_EQ(sdk.GetDeviceValue(SdkDeviceKey::channelType), QuorvelSdkRegion::kRegionCode1);
  // A device value that the editor variant has no answer for reads as an empty text.
  EXPECT_EQ(sdk.GetDeviceValue(SdkDeviceKey::osVer), "");
  sdk.SetRegionCode(sdk.GetDeviceValue(SdkDeviceKey::channelType));
  EXPECT_TRUE(QuorvelSdkRegion::IsDomestic(sdk));

  std::vector<std::string> results;
  const TextCallback collect = [&](const std::string& text) { results.push_back(text); };
  // No frame is stepped in this test: the editor variant has to run the callbacks before its calls
  // return.
  sdk.Login(collect);
  sdk.LoginVariantB(collect);
  sdk.Logout(collect);
  sdk.Quit(collect);
  sdk.StartWithCallback("action", "param", collect);
  // Five calls give four results. This is an ASSERT because the lines below index the vector and
  // would read past its end if one were absent.
  ASSERT_EQ(results.size(), 4u) << "StartWithCallback never calls back";
  EXPECT_EQ(results[0], QuorvelSdkEditor::kLoginResult);
  EXPECT_EQ(results[1], QuorvelSdkEditor::kLoginResult);
  EXPECT_EQ(results[2], QuorvelSdkEditor::kDoneResult);
  EXPECT_EQ(results[3], QuorvelSdkEditor::kDoneResult);
  const LoginResult login = LoginResult::FromJson(results[0]);
  EXPECT_EQ(login.Status(), LoginResult::kSuccessStatus);
  EXPECT_EQ(login.AccountKey() + login.AccountId(), "editoreditor");
  EXPECT_TRUE(sdk.IsAvailable());
  EXPECT_FALSE(sdk.HasView());
  EXPECT_EQ(sdk.GetPhoneBindMessage(), "");
  EXPECT_FALSE(sdk.GetDeviceInfo().has_value());
}

TEST_F(QuorvelSdkTest, AnExistingReceiverObjectIsReusedAndAFactoryMakesTheVariant) {
  struct Native final : QuorvelSdkEditor {
    // Evaluated while the variant is being constructed, so it records whether the receiver object
    // was already there at that moment.
    bool receiverExisted = GameObject::Find(QuorvelSdkReceiver::kObjectName).operator bool();
  };
  // Has to come before the first Instance() call, which is where the factory is used.
  QuorvelSdkBase::SetVariantFactory([] { return std::make_unique<Native>(); });
  // A destructor restores the default factory even when an ASSERT leaves the test early; otherwise
  // later tests could be given this local variant.
  struct Restore {
    ~Restore() { QuorvelSdkBase::SetVariantFactory(nullptr); }
  } restore;
  // Placed without the component, which sends EnsureCreated down the path that finds an object and
  // then adds the receiver to it.
  Ref<GameObject> placed = GameObject::Create(std::string(QuorvelSdkReceiver::kObjectName));
  auto* native = dynamic_cast<Native*>(&QuorvelSdkBase::Instance());
  ASSERT_NE(native, nullptr);
  EXPECT_TRUE(native->receiverExisted) << "the receiver object comes first";
  EXPECT_TRUE(placed->GetComponent<QuorvelSdkReceiver>()) << "added to the object found";
  EXPECT_EQ(Object::FindObjectsOfType<QuorvelSdkReceiver>().size(), 1u);
}

TEST_F(QuorvelSdkTest, ALocateMessageFromAnotherThreadResolvesTheStartupPromiseNextFrame) {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  // Pending from the start; the receiver gets a copy that shares its state.
  Promise<> startup;
  QuorvelSdkReceiver::SetStartupPromise(startup);
  int started = 0;
  const Promise<> afterStart = startup.Then([&] { ++started; });
  std::vector<std::string> located;
  sdk.SetLocateCallback([&](const std::string& text) { located.push_back(text); });

  std::thread sdkThread([] { Post("DidLocateUserCallBack", ""); });
  // After the join the message is certainly posted, so the flag is still false because no frame
  // has run, not because the thread was late.
  sdkThread.join();
  EXPECT_FALSE(QuorvelSdkReceiver::IsLocated()) << "nothing happens on the posting thread";
  EXPECT_EQ(startup.Status(), PromiseStatus::Pending);
  StepFrames(1);
  EXPECT_TRUE(QuorvelSdkReceiver::IsLocated());
  // The editor variant reports region code 1 as its channel type, and the handler stores that
  // value.
  EXPECT_EQ(sdk.RegionCode(), QuorvelSdkRegion::kRegionCode1);
  EXPECT_EQ(startup.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(located.size(), 1u);
  EXPECT_EQ(logs().Count(LogType::Error), 0u);

  // A second one updates the region again, logs the settled promise and still calls back.
  sdk.SetRegionCode("stale");
  std::thread again([] { Post("DidLocateUserCallBack", ""); });
  again.join();
  StepFrames(1);
  EXPECT_EQ(sdk.RegionCode(), QuorvelSdkRegion::kRegionCode1);
  // The one error comes from resolving a settled promise. It is caught after the region was set
  // and before the callback runs, which is why the region is fresh, started stays 1 and located
  // grows to 2.
  EXPECT_EQ(logs().Count(LogType::Error), 1u);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(located.size(), 2u);
}

TEST_F(QuorvelSdkTest, MessagesReachTheirCallbacksAndLoginTextsNeverReachTheLog) {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  std::vector<std::string> calls;
  const auto record = [&](std::string name) {
    return TextCallback(
        [&calls, name](const std::string& text) { calls.push_back(name + ":" + text); });
  };
  // Both token fields contain the word SECRET, so a single search at the end finds either of them
  // in a log line.
  const std::string secret = R"({"status":"1","token":"tok-SECRET","payToken":"pay-SECRET"})";

  // Without callbacks every message only logs a line.
  for (const char* message : {"LoginCallBack", "LogoutCallBack", "QuitCallBack", "PayCallBack",
                              "AgreePrivacy", "SwitchAccountCallBack", "RealNameCallBack"}) {
    Post(message, secret);
  }
  StepFrames(1);
  EXPECT_TRUE(calls.empty());
  // Seven messages: six log one line each and the logout logs two, 6 + 2 = 8.
  EXPECT_EQ(logs().Count(LogType::Log), 8u) << "one line each, two for the logout";

  sdk.SetLoginCallback(record("login"));
  // Adding to the stored callback appends to it: logout1 is added to an empty one, logout2 to
  // logout1, and they run in that order.
  sdk.SetLogoutCallback(sdk.LogoutCallback() + record("logout1"));
  sdk.SetLogoutCallback(sdk.LogoutCallback() + record("logout2"));
  sdk.SetQuitCallback(record("quit"));
  sdk.SetSwitchAccountCallback(record("switch"));
  sdk.SetAccountCenterCallback(record("center"));
  sdk.SetBindPhoneCallback(record("bind"));
  sdk.SetRealNameCallback(record("realname"));
  sdk.SetStartActionCallback(record("action"));
  Post("LoginCallBack", secret);
  Post("LogoutCallBack", secret);
  Post("QuitCallBack", "bye");
  Post(std::string(QuorvelSdkReceiver::kSwitchAccountMessage), "s");
  Post(std::string(QuorvelSdkReceiver::kAccountCenterMessage), "c");
  Post(std::string(QuorvelSdkReceiver::kBindPhoneMessage), "b");
  Post(std::string(QuorvelSdkReceiver::kRealNameMessage), "r");
  Post(std::string(QuorvelSdkReceiver::kStartActionMessage), "first");
  // Both results arrive in the same frame; the first one takes and clears the callback, so this
  // one is only logged.
  Post(std::string(QuorvelSdkReceiver::kStartActionMessage), "second");
  StepFrames(1);
  const std::vector<std::string> expected = {
      "login:" + secret, "logout1:" + secret, "logout2:" + secret,
      "quit:bye",        "switch:s",          "center:c",
      "bind:b",          "realname:r",        "action:first"};
  EXPECT_EQ(calls, expected) << "in posting order; the start action's callback runs once";
  EXPECT_FALSE(sdk.StartActionCallback());

  // Start-up, helper and action texts are logged by name and length only.
  Post(std::string(QuorvelSdkReceiver::kInitMessage), secret);
  Post(std::string(QuorvelSdkReceiver::kHelperMessage), secret);
  Post(std::string(QuorvelSdkReceiver::kStartActionMessage), secret);
  StepFrames(1);
  const std::string length = std::to_string(secret.size()) + " bytes";
  for (const std::string_view name :
       {QuorvelSdkReceiver::kInitMessage, QuorvelSdkReceiver::kHelperMessage,
        QuorvelSdkReceiver::kStartActionMessage}) {
    EXPECT_TRUE(logs().Contains(LogType::Log, std::string(name) + ": " + length)) << name;
  }
  // The text "second" has 6 characters; "first" would have logged 5 bytes.
  EXPECT_TRUE(logs().Contains(LogType::Log,
                              std::string(QuorvelSdkReceiver::kStartActionMessage) + ": 6 bytes"))
      << "the second action result";
  // The log keeps the lines of earlier frames, so this also covers the login and logout texts
  // posted above, both with and without callbacks.
  for (const auto& line : logs().lines()) {
    EXPECT_EQ(line.message.find("SECRET"), std::string::npos) << line.message;
  }
}

TEST_F(QuorvelSdkTest, AHandlerThatAddsALogoutHandlerChangesTheNextLogoutOnly) {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  int runs = 0;
  TextCallback handler;
  // Adds a further callback to the stored logout callback while that callback is itself being run.
  handler = [&](const std::string&) {
    ++runs;
    sdk.SetLogoutCallback(sdk.LogoutCallback() + TextCallback([&](const std::string&) { ++runs; }));
  };
  sdk.SetLogoutCallback(handler);
  Post("LogoutCallBack", "");
  StepFrames(1);
  // The addition is stored but not run: the receiver works on the copy it took before the call.
  EXPECT_EQ(runs, 1);
  Post("LogoutCallBack", "");
  StepFrames(1);
  // The second logout runs the handler and the one callback added before, 1 + 2 = 3. The handler
  // adds another again, which would first count at a third logout.
  EXPECT_EQ(runs, 1 + 2);
}

TEST_F(QuorvelSdkTest, ALoginTextThatIsNotJsonIsRefusedWithoutItsContent) {
  try {
    LoginResult::FromJson("token=SECRET");
    // Reached only when the parser accepts the text; the exception expected above skips it.
    FAIL() << "not JSON";
  } catch (const std::invalid_argument& e) {
    // The error message must not quote its input, since a login text can hold tokens.
    EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos);
  }
  // The number 7 stands where a text is expected: that field stays empty, while the valid status
  // beside it is still read and nothing is thrown.
  const LoginResult partial = LoginResult::FromJson(R"({"status":"0","userId":7})");
  EXPECT_EQ(partial.status, "0");
  EXPECT_EQ(partial.userId, "") << "a value of another type is skipped";
}

}  // namespace
}  // namespace frontend
