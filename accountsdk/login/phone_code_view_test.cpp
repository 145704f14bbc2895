// The SMS-code panel against the local account server: the SMS road end to end from the main
// login panel (the code request, the panel, six digits, one loginCallBack, the stored record,
// the banner), code entry (paste, the delayed single login, a refused code, deleting a digit),
// the count-down under the virtual clock, resends and their refusals, and the codes that hand
// over to other panels.

#include "accountsdk/login/phone_code_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::Value;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::Reply;
using platform::phone::testing_support::Tap;
using platform::phone::testing_support::Type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;
using testing_support::RecordingPanelFactory;

class PhoneCodeViewTest : public ::testing::Test {
 protected:
  PhoneCodeViewTest() {
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [](QVSDKConfigModel& m) { m.openOversea = "1"; });
  }
  std::shared_ptr<PhoneCodeView> Open(const std::string& area, const std::string& phone) {
    auto panel = QVBaseView::Create<PhoneCodeView>(area, phone);
    panel->SetDelegateCallback(&world_.stage.Facade());
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }
  // Runs the main queue until the action queue has delivered.
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  // Types the code the server issued last for the phone (as sent) and its kind.
  void TypeIssuedCode(PhoneCodeView& panel, const std::string& sent, const char* kind) {
    const auto code = world_.server.IssuedCode(sent, kind);
    ASSERT_TRUE(code) << sent;
    ASSERT_TRUE(Type(panel.TextField(), *code));
  }
  std::size_t CodeLogins() { return world_.server.AttemptCount("login", "sdk/code_login.do"); }

  LoginWorld world_;
};

TEST_F(PhoneCodeViewTest, TheSmsRoadRunsFromTheMainPanelToOneLoginCallBack) {
  struct Case {
    const char* area;
    const char* number;
    const char* sent;
    const char* kind;
    const char* tips;
  };
  const std::vector<Case> cases = {
      {"+86", "13800001234", "13800001234", "LOGIN_MT", "发送至 138****1234"},
      {"+852", "12345678", "(852)12345678", "LOGIN_OVERSEA", "发送至+852 12****78"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    world_.stage.Facade().log.Clear();
    SqlUtil::ClearChnLoginData();
    auto main = QVBaseView::Create<MainLoginView>();
    ViewManage::ShareInstance().PushView(main);
    world_.stage.Pump();
    main->GetAreaPhoneView()->SetCurrentArea(c.area);
    ASSERT_TRUE(Type(main->GetAreaPhoneView()->PhoneText(), c.number));
    main->CheckBtnClick();
    main->LoginBtnClick();
    Settle();

    // The code went out; the SMS-code panel shows where, over the main panel.
    const auto requests = world_.server.Requests("member", "aes/message/*");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().fields["type"], c.kind);
    EXPECT_EQ(requests.back().fields["phone"], c.sent);
    const auto& stack = ViewManage::ShareInstance().LogicalViews();
    ASSERT_EQ(stack.size(), 2u);
    auto panel = std::dynamic_pointer_cast<PhoneCodeView>(stack.back());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Area(), c.area);
    EXPECT_EQ(panel->Phone(), c.number);
    EXPECT_EQ(panel->TipsLabel()->Text(), c.tips);
    EXPECT_TRUE(panel->TextField()->IsFirstResponder());
    EXPECT_FALSE(panel->CodeBtn()->Enabled());

    // Six digits: the keyboard closes and the login goes half a second later.
    TypeIssuedCode(*panel, c.sent, c.kind);
    EXPECT_FALSE(panel->TextField()->IsFirstResponder());
    const std::size_t before = CodeLogins();
    MainRunLoop::Shared().AdvanceClock(PhoneCodeView::kLoginDelaySeconds - 0.01);
    EXPECT_EQ(CodeLogins(), before);
    MainRunLoop::Shared().AdvanceClock(0.01);
    Settle();
    EXPECT_EQ(CodeLogins(), before + 1);

    const auto results = world_.LoginCallBacks();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["status"], "1");
    EXPECT_EQ(results[0]["isCodeLogin"], "1");
    EXPECT_EQ(results[0]["userId"], world_.server.FindAccount(c.sent)->sid);
    EXPECT_EQ(results[0]["token"], world_.server.TokenOf(c.sent));
    const LoginBean stored = SqlUtil::GetChnDataFromDb();
    EXPECT_EQ(stored.username, c.sent);
    EXPECT_EQ(stored.userpwd, Secret(""));
    EXPECT_EQ(stored.token, Secret(world_.server.TokenOf(c.sent)));
    EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
    EXPECT_NE(Find(world_.stage.Game().GetView(), "QVWelcomeView.banner"), nullptr);
    EXPECT_THAT(world_.notice->Toasts(), IsEmpty());
    MainRunLoop::Shared().AdvanceClock(5);  // the banner goes
  }
  world_.server.ExpectNoProblems();
}

TEST_F(PhoneCodeViewTest, APasteKeepsSixDigitsAndARefusedCodeWaitsForAnEdit) {
  // A code for the number exists, but the player's paste is another one.
  auto panel = Open("+86", "13800001234");
  panel->RequestCode();
  Settle();
  const auto issued = world_.server.IssuedCode("13800001234", "LOGIN_MT");
  ASSERT_TRUE(issued);
  ASSERT_NE(*issued, "123456");
  ASSERT_TRUE(Type(panel->TextField(), "1234567"));  // one paste: seven digits at once
  EXPECT_EQ(panel->TextField()->Text(), "123456");
  for (int i = 0; i < PhoneCodeView::kDigits; ++i) {
    EXPECT_EQ(panel->DigitLabel(i)->Text(), std::string(1, static_cast<char>('1' + i)));
    EXPECT_TRUE(panel->Bar(i)->Hidden());
  }
  MainRunLoop::Shared().AdvanceClock(PhoneCodeView::kLoginDelaySeconds);
  Settle();
  const auto sent = world_.server.Requests("login", "sdk/code_login.do");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["code"], "123456");
  EXPECT_EQ(sent[0].fields["phone"], "13800001234");
  EXPECT_EQ(sent[0].fields["type"], "mt");
  // Refused: the service's message, the panels stay, nothing reaches the delegate.
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("验证码错误", 1.5)));
  EXPECT_THAT(world_.LoginCallBacks(), IsEmpty());
  EXPECT_EQ(ViewManage::ShareInstance().LogicalViews().size(), 1u);
  // Nothing more comes of the same six digits.
  MainRunLoop::Shared().AdvanceClock(2);
  Settle();
  EXPECT_EQ(CodeLogins(), 1u);

  // Removing the last digit empties its box and shows its bar again; the right code logs in.
  ASSERT_TRUE(panel->TextField()->BecomeFirstResponder());
  ASSERT_TRUE(panel->TextField()->DeleteBackward());
  EXPECT_EQ(panel->DigitLabel(5)->Text(), "");
  EXPECT_FALSE(panel->Bar(5)->Hidden());
  EXPECT_TRUE(panel->Bar(4)->Hidden());
  panel->TextField()->SetText("");
  panel->TextFieldDidChangeValue();
  ASSERT_TRUE(Type(panel->TextField(), *issued));
  MainRunLoop::Shared().AdvanceClock(PhoneCodeView::kLoginDelaySeconds);
  Settle();
  EXPECT_EQ(CodeLogins(), 2u);
  ASSERT_EQ(world_.LoginCallBacks().size(), 1u);
  world_.server.ExpectNoProblems();
}

TEST_F(PhoneCodeViewTest, AnEmptyOrShortCodeIsRefusedBeforeAnyRequest) {
  struct Case {
    const char* typed;
    const char* toast;
  };
  const std::vector<Case> cases = {{"", PhoneCodeView::kEmptyCodeToast},
                                   {" \t", PhoneCodeView::kEmptyCodeToast},
                                   {" 12345 ", PhoneCodeView::kShortCodeToast}};
  auto panel = Open("+86", "13800001234");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    world_.notice->log.Clear();
    panel->TextField()->SetText(c.typed);
    panel->Login();
    Settle();
    EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(c.toast, 1.5)));
  }
  EXPECT_EQ(CodeLogins(), 0u);
}

TEST_F(PhoneCodeViewTest, TheCountDownRunsItsSecondsThenOffersAResend) {
  struct Case {
    const char* area;
    int seconds;
  };
  for (const Case& c : {Case{"+86", 20}, Case{"+1", 90}}) {
    SCOPED_TRACE(c.area);
    auto panel = Open(c.area, "2025550123");
    const auto title = [&] { return panel->CodeBtn()->CurrentTitle(); };
    EXPECT_EQ(title(), std::to_string(c.seconds) + "s重新获取");
    EXPECT_FALSE(panel->CodeBtn()->Enabled());
    MainRunLoop::Shared().AdvanceClock(1);
    EXPECT_EQ(title(), std::to_string(c.seconds - 1) + "s重新获取");
    MainRunLoop::Shared().AdvanceClock(c.seconds - 2);
    EXPECT_EQ(title(), "1s重新获取");
    EXPECT_FALSE(panel->CodeBtn()->Enabled());
    MainRunLoop::Shared().AdvanceClock(1);
    EXPECT_EQ(title(), "重新获取");
    EXPECT_TRUE(panel->CodeBtn()->Enabled());
    EXPECT_EQ(panel->CodeBtn()->CurrentTitleColor(),
              platform::phone::Color::FromRgb255(102, 69, 234));
    ViewManage::ShareInstance().PopAllViews();
    world_.stage.Pump();
  }
}

TEST_F(PhoneCodeViewTest, AResendRestartsTheCountDownOnlyWhenTheCodeWentOut) {
  auto panel = Open("+86", "13800001234");
  MainRunLoop::Shared().AdvanceClock(PhoneCodeView::kMainlandCountdown);
  ASSERT_TRUE(panel->CodeBtn()->Enabled());

  // Refused: the service's message for 2 s, the button stays ready.
  world_.server.On(
      "member", "aes/message/send_phone_code",
      {.encryptData = Value::object(), .accountStatus = "10008", .message = "发送过于频繁"});
  ASSERT_TRUE(Tap(panel->CodeBtn()));
  Settle();
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("发送过于频繁", 2.0)));
  EXPECT_TRUE(panel->CodeBtn()->Enabled());
  EXPECT_EQ(panel->CodeBtn()->CurrentTitle(), "重新获取");

  // Sent: the keyboard opens and a new count-down starts.
  panel->EndEditing(true);
  ASSERT_TRUE(Tap(panel->CodeBtn()));
  Settle();
  EXPECT_EQ(world_.server.AttemptCount("member", "aes/message/send_phone_code"), 2u);
  EXPECT_TRUE(panel->TextField()->IsFirstResponder());
  EXPECT_FALSE(panel->CodeBtn()->Enabled());
  EXPECT_EQ(panel->CodeBtn()->CurrentTitle(), "20s重新获取");
  world_.server.ExpectNoProblems();
}

TEST_F(PhoneCodeViewTest, CodesThatNeedAnotherRoadOpenItsPanel) {
  RecordingPanelFactory factory;
  auto panel = Open("+852", "91234567");
  MainRunLoop::Shared().AdvanceClock(PhoneCodeView::kOverseasCountdown);

  // The number has an account with a password: the tips panel offers that login, with the
  // number and its calling code.
  world_.server.On("member", "aes/message/send_oversea_code",
                   {.encryptData = Value::object(),
                    .accountStatus = "10004",
                    .message = "该手机号已绑定账号，请使用密码登录"});
  panel->RequestCode();
  Settle();
  auto tips =
      std::dynamic_pointer_cast<TipsView>(ViewManage::ShareInstance().LogicalViews().back());
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->Type(), 8);
  tips->SureBtnClick();
  world_.stage.Pump();
  ASSERT_EQ(factory.made, std::vector<std::string>{"MakePasswordLoginView"});
  EXPECT_EQ(factory.arguments[0], Value({"91234567", "+852", true}));
  EXPECT_TRUE(panel->CodeBtn()->Enabled());

  // The service wants an upstream SMS: that panel opens on top.
  world_.server.On(
      "member", "aes/message/send_oversea_code",
      {.encryptData = Value{{"code", "QV1234"}, {"moPhone", "10690000"}, {"timeout", 300}},
       .accountStatus = "70023"});
  panel->RequestCode();
  Settle();
  EXPECT_EQ(factory.made.back(), "MakeUpstreamSmsView");
  // The player ticked the agreement on the main panel: the box starts ticked.
  EXPECT_EQ(factory.arguments.back()[3], true);
  EXPECT_EQ(std::string(ViewManage::ShareInstance().LogicalViews().back()->ClassName()),
            "MakeUpstreamSmsView");
}

TEST_F(PhoneCodeViewTest, WithTheOneTapPageUpASuccessfulLoginClosesItFirst) {
  testing_support::OneTapPageUp page;
  ASSERT_TRUE(page.Up());
  auto panel = Open("+86", "13800001234");
  panel->RequestCode();
  Settle();
  TypeIssuedCode(*panel, "13800001234", "LOGIN_MT");
  MainRunLoop::Shared().AdvanceClock(PhoneCodeView::kLoginDelaySeconds);
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !world_.LoginCallBacks().empty(); }));
  EXPECT_EQ(page.stand_in.Page(), nullptr);
  EXPECT_FALSE(JYManage::ShareInstance().AuthIsPullup());
  const auto results = world_.LoginCallBacks();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["isCodeLogin"], "1");
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  EXPECT_NE(Find(world_.stage.Game().GetView(), "QVWelcomeView.banner"), nullptr);
}

TEST_F(PhoneCodeViewTest, HelpOpensTheServiceChannelAndADigitBoxTheKeyboard) {
  auto panel = Open("+86", "13800001234");
  world_.stage.Facade().log.Clear();
  ASSERT_TRUE(Tap(Find(panel.get(), "PhoneCodeView.help")));
  EXPECT_THAT(world_.stage.Facade().log.Operations(), ::testing::Contains("helper"));
  EXPECT_FALSE(panel->TextField()->IsFirstResponder());
  // The boxes lie over the white mask; a tap on one reaches the mask and opens the keyboard.
  const auto* box = panel->DigitLabel(2);
  const auto at = box->ConvertPointTo({box->Bounds().MidX(), box->Bounds().MidY()}, nullptr);
  ASSERT_TRUE(platform::phone::testing_support::TapAt(world_.stage.GetWindow(), at));
  EXPECT_TRUE(panel->TextField()->IsFirstResponder());
}

}  // namespace
}  // namespace accountsdk
