// The one-tap aggregator's stand-in: its answers from script and defaults, the page it lays
// over the presenter, the player's outcomes on it, the agreement box and clause links through
// the page delegate, the manual close, and the completion queue.

#include "platform/vendors/one_tap_login.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/label.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/view.h"
#include "platform/phone/view_controller.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_ui/phone_ui.h"

namespace platform::vendors {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

class RecordingDelegate : public OneTapPageDelegate {
 public:
  bool LinkTapped(const std::string& url) override {
    links.push_back(url);
    return url != "https://agreement.test/";
  }
  bool LoginTappedUnticked(platform::phone::View* page) override {
    unticked += page != nullptr;
    return false;
  }
  std::vector<std::string> links;
  int unticked = 0;
};

class OneTapLoginTest : public ::testing::Test {
 protected:
  OneTapLoginTest() : presenter_(std::make_shared<platform::phone::ViewController>()) {
    OneTapPageConfig config;
    config.pageType = 2;
    config.manualClose = true;
    config.delegate = &delegate_;
    config.checkBoxTicked = false;
    config.carrierTermsFirst = true;
    config.clauseText = "我已阅读并同意{*}、{*}和{*}";
    config.clauses = {{"《用户协议》", "https://agreement.test/"},
                      {"《隐私政策》", "https://privacy.test/"}};
    config.popupSize = {350, 420};
    oneTap_.SetPageConfig(config);
  }
  void Request() {
    result_.reset();
    oneTap_.RequestToken(presenter_.get(), [this](const Value& r) {
      onMain_ = platform::phone::DispatchQueue::IsMainThread();
      std::lock_guard lock(mutex_);
      result_ = r;
    });
  }
  // The result the page's completion got (waits for it).
  std::optional<Value> Result() {
    MainRunLoop::Shared().RunUntil([&] {
      std::lock_guard lock(mutex_);
      return result_.has_value();
    });
    std::lock_guard lock(mutex_);
    return result_;
  }

  phone_support::PhoneTestEnvironment env_;
  RecordingDelegate delegate_;
  RecordingOneTapLogin oneTap_;
  std::shared_ptr<platform::phone::ViewController> presenter_;
  std::mutex mutex_;
  std::optional<Value> result_;
  std::atomic<bool> onMain_{true};
};

TEST_F(OneTapLoginTest, ThePlayersOutcomesOnThePage) {
  struct Case {
    const char* name;
    std::function<bool(RecordingOneTapLogin&)> play;
    Value expected;
  };
  const std::vector<Case> cases = {
      {"confirm",
       [](RecordingOneTapLogin& p) { return p.TickBox() && p.Confirm(); },
       {{"resultCode", 0}, {"carrier", "CM"}, {"token", "onetap-1"}, {"authCode", "auth-1"}}},
      {"cancel", [](RecordingOneTapLogin& p) { return p.Cancel(); }, {{"resultCode", 30001}}},
      {"fail", [](RecordingOneTapLogin& p) { return p.Fail(10003); }, {{"resultCode", 10003}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    oneTap_.NetworkCarrier();
    Request();
    ASSERT_NE(oneTap_.Page(), nullptr);
    EXPECT_TRUE(oneTap_.Page()->IsDescendantOf(presenter_->GetView()));
    ASSERT_TRUE(c.play(oneTap_));
    const auto got = Result();
    ASSERT_TRUE(got);
    for (const auto& [name, value] : c.expected.items()) EXPECT_EQ((*got)[name], value) << name;
    EXPECT_FALSE(onMain_);  // the aggregator answers on a thread of its own
    // One answer per page; it stays up until the SDK closes it.
    EXPECT_FALSE(oneTap_.Cancel());
    ASSERT_NE(oneTap_.Page(), nullptr);
    std::atomic<bool> closed{false};
    oneTap_.ManualClose([&] { closed = true; });
    EXPECT_EQ(oneTap_.Page(), nullptr);
    EXPECT_TRUE(presenter_->GetView()->Subviews().empty());
    EXPECT_TRUE(MainRunLoop::Shared().RunUntil([&] { return closed.load(); }));
  }
}

TEST_F(OneTapLoginTest, AnUntickedBoxAsksTheDelegateAndTheLinksGoThroughIt) {
  Request();
  EXPECT_FALSE(oneTap_.BoxTicked());
  // The page's own login button, tapped as the player would.
  ASSERT_TRUE(phone_support::Tap(phone_support::Find(presenter_->GetView(), "OneTap.login")));
  EXPECT_EQ(delegate_.unticked, 1);
  EXPECT_TRUE(oneTap_.Calls("confirm").empty());

  EXPECT_EQ(oneTap_.TapClause(1), false);  // the delegate showed the agreement itself
  EXPECT_EQ(oneTap_.TapClause(2), true);
  EXPECT_EQ(oneTap_.TapClause(0), true);  // the carrier's terms: never asked
  EXPECT_EQ(oneTap_.TapClause(3), std::nullopt);
  EXPECT_EQ(delegate_.links,
            (std::vector<std::string>{"https://agreement.test/", "https://privacy.test/"}));
  EXPECT_EQ(oneTap_.OpenedLinks().size(), 2u);
  const auto* clause = dynamic_cast<platform::phone::Label*>(
      phone_support::Find(presenter_->GetView(), "OneTap.clause"));
  ASSERT_NE(clause, nullptr);
  EXPECT_EQ(clause->Text(), "我已阅读并同意《中国移动认证服务条款》、《用户协议》和《隐私政策》");
}

TEST_F(OneTapLoginTest, InitialisationAndPreLoginAnswers) {
  std::vector<Value> got;
  auto keep = [&](const Value& r) {
    std::lock_guard lock(mutex_);
    got.push_back(r);
  };
  oneTap_.SetCompletionQueue(RecordingOneTapLogin::CompletionQueue::Inline);
  oneTap_.Initialize("300011", "key", "secret", keep);
  oneTap_.Initialize("", "", "", keep);  // no SIM: no carrier, no app data
  oneTap_.Script("preLogin", Value{{"resultCode", 103}, {"resultMsg", "失败"}});
  oneTap_.PreLogin(5, keep);
  oneTap_.Script("preLogin", Value{{"timedOut", true}});
  oneTap_.PreLogin(5, keep);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0]["resultCode"], 0);
  EXPECT_EQ(got[1]["resultCode"], RecordingOneTapLogin::kNoSimCode);
  EXPECT_EQ(got[2]["resultCode"], 103);
  MainRunLoop::Shared().AdvanceClock(4.9);
  EXPECT_EQ(got.size(), 3u);
  MainRunLoop::Shared().AdvanceClock(0.1);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[3]["resultCode"], RecordingOneTapLogin::kTimedOutCode);
  EXPECT_EQ(oneTap_.Calls("initialize")[0].arguments,
            (Value{{"appId", "300011"}, {"appKey", "***"}, {"appSecret", "***"}}));
  oneTap_.Script("networkCarrier", Value::object());
  EXPECT_EQ(oneTap_.NetworkCarrier(), Value::object());
}

}  // namespace
}  // namespace platform::vendors
