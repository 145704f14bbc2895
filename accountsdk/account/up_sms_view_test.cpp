// Verifying a phone by upstream SMS on its panel, over HTTPS loopback: the countdown of the
// reply's timeout, copying the text, the message composer and its send lock, a refresh that
// brings a new text and number, and the login with the sent text.

#include "accountsdk/account/up_sms_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accountsdk/account/agreement_row.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/alert_controller.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/pasteboard.h"
#include "platform/phone/settings.h"
#include "platform/phone/view_controller.h"
#include "testing/login_fixture/login_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::MessageComposeResult;
using platform::phone::MessageComposeViewController;
using platform::phone::Pasteboard;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;

constexpr const char* kPhone = "13800005555";

struct UpSmsGame : QuorvelCallBackDelegate {
  bool LoginCallBack(const std::string& t) override {
    logins.push_back(Value::parse(t));
    if (onLogin) onLogin();
    return true;
  }
  std::vector<Value> logins;
  std::function<void()> onLogin;
};

class UpSMSViewTest : public ::testing::Test {
 protected:
  ~UpSMSViewTest() override {
    MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
  }
  std::shared_ptr<UpSMSView> Open(bool agree, const std::string& timeout = "") {
    auto panel = QVBaseView::Create<UpSMSView>("QV8812", kPhone, "10690000", agree, timeout);
    panel->SetDelegateCallback(&game_);
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }
  void Settle() {
    ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20));
    world_.stage.Pump();
  }
  // The composer over the game, if one is up.
  MessageComposeViewController* Composer() {
    return dynamic_cast<MessageComposeViewController*>(GameViewUtil::ActivityViewController());
  }
  LoginWorld world_;
  UpSmsGame game_;
};

TEST(UpSMSViewRulesTest, TheCountdownEndsWhateverTheTimeoutAndShortNumbersAreMaskedSafely) {
  const std::vector<std::pair<std::string, int>> seconds = {
      {"", 120}, {"(null)", 120}, {"abc", 120}, {"60", 60},      {" 45 ", 45},
      {"0", 1},  {"-5", 1},       {"6.5", 120}, {"100000", 600}, {"99999999999999999999", 120},
  };
  for (const auto& [timeout, expected] : seconds) {
    EXPECT_EQ(UpSMSView::CountdownSeconds(timeout), expected) << timeout;
  }
  const std::vector<std::pair<std::string, std::string>> tips = {
      {"13812345678", "138****5678"},
      {"1381234", "138****"},
      {"12345", "123****"},
      {"138", "138"},
      {"", ""},
      {"１３８１２３４５６７８", "１３８****５６７８"},
  };
  for (const auto& [phone, masked] : tips) {
    EXPECT_EQ(UpSMSView::TipText(phone), "请使用号码" + masked + "发送短信验证码") << phone;
  }
}

TEST_F(UpSMSViewTest, TheRefreshWaitsForTheRepliesTimeoutAndBringsANewTextAndNumber) {
  auto panel = Open(false, "60");
  EXPECT_EQ(panel->Tip1Label()->Text(), "请使用号码138****5555发送短信验证码");
  EXPECT_FALSE(panel->RefreshBtn()->Enabled());
  EXPECT_EQ(panel->RefreshBtn()->CurrentTitle(), "重新获取（60s）");
  MainRunLoop::Shared().AdvanceClock(59);
  EXPECT_EQ(panel->RefreshBtn()->CurrentTitle(), "重新获取（1s）");
  EXPECT_FALSE(panel->RefreshBtn()->Enabled());
  MainRunLoop::Shared().AdvanceClock(1);
  EXPECT_EQ(panel->RefreshBtn()->CurrentTitle(), UpSMSView::kRefresh);
  EXPECT_TRUE(panel->RefreshBtn()->Enabled());

  world_.server.On("member", "aes/message/send_phone_code",
                   Reply{.encryptData = Value{{"code", "QV9900"}, {"moPhone", "10691111"}},
                         .accountStatus = "70023"});
  panel->RefreshBtnClick();
  Settle();
  const auto sent = world_.server.Requests("member", "aes/message/send_phone_code");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["phone"], kPhone);
  EXPECT_EQ(sent[0].fields["type"], "LOGIN_MT");
  EXPECT_EQ(panel->SmsLabel()->Text(), "QV9900");
  EXPECT_EQ(panel->ToPhoneLabel()->Text(), "10691111");
  // No timeout in the new data: the usual length.
  EXPECT_EQ(panel->RefreshBtn()->CurrentTitle(), "重新获取（120s）");
  panel->CopySmsBtnClick();
  EXPECT_EQ(Pasteboard::General().String(), "QV9900");
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(UpSMSView::kCopied, 1.0)));
  panel->SendSmsBtnClick();
  ASSERT_NE(Composer(), nullptr);
  EXPECT_EQ(Composer()->Recipients(), std::vector<std::string>{"10691111"});
  EXPECT_EQ(Composer()->Body(), "QV9900");
}

TEST_F(UpSMSViewTest, ASentMessageLocksTheLoginFiveSecondsAndOthersDoNot) {
  auto panel = Open(true);
  struct Case {
    MessageComposeResult result;
    bool locked;
    std::vector<std::pair<std::string, double>> toasts;
  };
  const std::vector<Case> cases = {
      {MessageComposeResult::kCancelled, false, {}},
      {MessageComposeResult::kFailed, false, {{UpSMSView::kSendFailed, 1.0}}},
      {MessageComposeResult::kSent, true, {}},
  };
  for (const auto& c : cases) {
    world_.notice->log.Clear();
    panel->SendSmsBtnClick();
    auto* composer = Composer();
    ASSERT_NE(composer, nullptr);
    composer->Finish(c.result);
    MainRunLoop::Shared().AdvanceClock(0.5);  // the animated dismissal
    EXPECT_EQ(Composer(), nullptr);
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
    EXPECT_EQ(!panel->LoginBtn()->Enabled(), c.locked);
  }
  EXPECT_EQ(panel->LoginBtn()->CurrentTitle(), "我已发送（5s）");
  MainRunLoop::Shared().AdvanceClock(4);
  EXPECT_EQ(panel->LoginBtn()->CurrentTitle(), "我已发送（1s）");
  MainRunLoop::Shared().AdvanceClock(1);
  EXPECT_TRUE(panel->LoginBtn()->Enabled());
  EXPECT_EQ(panel->LoginBtn()->CurrentTitle(), UpSMSView::kSent);

  // A device without text messages: the system alert, no composer.
  platform::phone::Settings::Get().MergeForTesting(Value{{"device", {{"can_send_text", false}}}});
  panel->SendSmsBtnClick();
  EXPECT_EQ(Composer(), nullptr);
  ASSERT_NE(platform::phone::testing_support::TopAlert(), nullptr);
  EXPECT_EQ(platform::phone::testing_support::TopAlert()->Message(), UpSMSView::kNoSms);
}

TEST_F(UpSMSViewTest, TheLoginWithTheSentTextNeedsTheAgreementAndReachesTheGameOnce) {
  auto panel = Open(false);
  panel->LoginBtnClick();
  Settle();
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(AgreementRow::kAgree, 1.5)));
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/code_login.do"), 0u);

  // Not sent yet: the service refuses, the panel stays.
  panel->Agreement().Toggle();
  panel->LoginBtnClick();
  Settle();
  EXPECT_EQ(ViewManage::ShareInstance().LogicalViews().size(), 1u);
  EXPECT_THAT(game_.logins, IsEmpty());

  world_.server.ReceiveUpstreamSms(kPhone, "QV8812");
  panel->LoginBtnClick();
  Settle();
  const auto logins = world_.server.Requests("login", "sdk/code_login.do");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins.back().fields.value("type", ""), "mo");
  EXPECT_EQ(logins.back().fields.value("code", ""), "QV8812");
  EXPECT_EQ(logins.back().fields.value("phone", ""), kPhone);
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  ASSERT_EQ(game_.logins.size(), 1u);
  EXPECT_EQ(game_.logins[0]["status"], "1");
  EXPECT_EQ(game_.logins[0]["isCodeLogin"], "1");
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().username, kPhone);
  world_.server.ExpectNoProblems();
}

// Opened from a login panel over the carrier's one-tap page: the login closes that page first,
// and only then the banner shows and the game hears the result, once.
TEST_F(UpSMSViewTest, WithTheOneTapPageUpTheLoginClosesItBeforeTheGameHears) {
  testing_support::OneTapPageUp page;
  ASSERT_TRUE(page.Up());
  auto panel = Open(true);
  world_.server.ReceiveUpstreamSms(kPhone, "QV8812");
  bool pageGoneFirst = false;
  game_.onLogin = [&] {
    pageGoneFirst = page.stand_in.Page() == nullptr && !JYManage::ShareInstance().AuthIsPullup();
  };
  panel->LoginBtnClick();
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !game_.logins.empty(); }));
  Settle();
  EXPECT_TRUE(pageGoneFirst);
  EXPECT_EQ(page.stand_in.Page(), nullptr);
  ASSERT_EQ(game_.logins.size(), 1u);
  EXPECT_EQ(game_.logins[0]["status"], "1");
  EXPECT_EQ(game_.logins[0]["isCodeLogin"], "1");
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  EXPECT_NE(
      platform::phone::testing_support::Find(world_.stage.Game().GetView(), "QVWelcomeView.banner"),
      nullptr);
  world_.server.ExpectNoProblems();
}

}  // namespace
}  // namespace accountsdk
