// The two code panels behind the captcha, against the local member server: the guest upgrade
// (its road to one login callback, "10024", its checks) and the real-name phone step (its road
// to a new login), both with the captcha page in front of a flagged number: today's flag opens
// it, a solved one sends the proof, a closed one nothing, yesterday's flag is reset.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/account/agreement_row.h"
#include "accountsdk/account/captcha_marks.h"
#include "accountsdk/compliance/bind_phone_view2.h"
#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/compliance/upgrade_view.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/login_fixture/login_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using platform::phone::testing_support::Type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;

// The guest's name and sid are shared by the simulated server and the local stores, so a test can
// check that the upgraded account still carries the guest's sid.
constexpr const char* kGuest = "guest77";
constexpr const char* kGuestSid = "7701";
// The eighteenth character is a check digit: the weighted sum of the first seventeen is 167, and
// 167 mod 11 = 2 maps to X. Changing one digit alone makes the number invalid.
constexpr const char* kCaptchaValidId = "11010519491231002X";

// Stands in for the game and keeps each login callback parsed, in order of arrival, so a test can
// assert both how many came and what they held.
struct Game : QuorvelCallBackDelegate {
  bool LoginCallBack(const std::string& t) override {
    logins.push_back(Value::parse(t));
    return true;
  }
  std::vector<Value> logins;
};

// Each test gets its own LoginWorld and Game, while the view stack, the run loop and the user
// defaults are reached through shared instances. Tests drive a panel through its buttons, call
// Settle, then read the server's recorded requests, the toasts and the stack.
class CaptchaCodePanelsTest : public ::testing::Test {
 protected:
  // The loop is drained before the stack is reset, and both happen while world_ and game_ still
  // exist, because members are destroyed only after this body. Callbacks still queued therefore
  // find a live server and delegate.
  ~CaptchaCodePanelsTest() override {
    MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
  }
  // Writes the guest straight into the local stores instead of logging in, so no login callback is
  // recorded and a later count of one belongs to the upgrade alone. The server gets the plain
  // password, the bean its DesPassword form.
  void SignInGuest() {
    world_.server.AddAccount(
        {.username = kGuest, .password = "gp1", .sid = kGuestSid, .guest = true});
    LoginBean guest = LoginBean::Init();
    guest.username = kGuest;
    guest.userpwd = Secret(LoginWorld::DesPassword("gp1"));
    guest.userid = kGuestSid;
    guest.token = Secret("tk-guest");
    SqlUtil::SaveChnFastUserData(guest);
    SqlUtil::SaveChnLoginData(guest);
  }
  // Unlike the guest, the member goes through a real SdkLogin against the simulated server. A
  // failed ASSERT leaves only this helper; the calling test carries on.
  void SignInMember() {
    world_.server.AddAccount({.username = "player1", .password = "secret1", .sid = "501"});
    LoginBean bean = LoginBean::Init();
    bean.username = "player1";
    bean.userpwd = Secret(LoginWorld::DesPassword("secret1"));
    bean.area = "+86";
    ASSERT_TRUE(LoginService().SdkLogin(bean).checkBool);
    UserDefaults::Standard().Set("REAUTHTIP", std::string());
  }
  // Returns the panel under its own type, so callers can create, push and keep it in one
  // expression. The pump lets the stage process the push before the test touches the controls.
  template <typename T>
  std::shared_ptr<T> Push(std::shared_ptr<T> panel) {
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }
  // Name, identity number and delegate are set before the push, so the panel has them by the time
  // it is shown. With false, the first two stay unset and the upgrade goes out without a real
  // name.
  std::shared_ptr<UpgradeView> Upgrade(bool withRealName = true) {
    auto panel = QVBaseView::Create<UpgradeView>();
    if (withRealName) {
      panel->SetName("张三");
      panel->SetIdCard(kCaptchaValidId);
    }
    panel->SetDelegateCallback(&game_);
    return Push(panel);
  }
  // Drains the run loop first and pumps the stage second, so view changes made by reply callbacks
  // are on the stage when the test looks. Call it after a tap that may send a request.
  void Settle() {
    ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20));
    world_.stage.Pump();
  }
  // Codes are kept per phone and kind, so the kind must equal the request's type field. With no
  // code issued this gives an empty string, and the test then fails at its later checks.
  std::string Code(const std::string& phone, const char* kind) {
    return world_.server.IssuedCode(phone, kind).value_or("");
  }
  std::size_t Stack() { return ViewManage::ShareInstance().LogicalViews().size(); }
  // The captcha page on top: waits for it to load, then answers as the page would.
  void Answer(AliVerifyView* page, const char* message, Value body) {
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([page] { return !page->WkWebView()->Loading(); }));
    // CaptchaGate keeps its page pointer after the page has left, so a non-null page could be the
    // one from an earlier tap. Being on top shows that the latest tap really opened it.
    EXPECT_EQ(ViewManage::ShareInstance().GetTopView(), page);
    page->WkWebView()->PostScriptMessage(message, std::move(body));
    world_.stage.Pump();
  }

  LoginWorld world_;
  Game game_;
};

// Follows the whole road: request a code, watch the countdown, enter the code, agree, upgrade,
// then one login callback with the stack empty.
TEST_F(CaptchaCodePanelsTest, AnUpgradeWithTheRealNameSignsInOnceAndClosesEveryPanel) {
  SignInGuest();
  auto panel = Upgrade();
  EXPECT_EQ(panel->TitleLable()->Text(), UpgradeView::kTitle);
  Type(panel->PhoneEntry()->PhoneText(), "13800003333");
  panel->CodeBtnClick();
  Settle();
  const auto sent = world_.server.Requests("member", "aes/message/send_phone_code");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["type"], "REGISTER_DYNAMIC");
  EXPECT_EQ(sent[0].fields["phone"], "13800003333");
  EXPECT_EQ(panel->CodeBtn()->CurrentTitle(), "30s重新获取");
  // The countdown starts at 30, so 29 seconds leave 1; the single second after that brings back
  // the plain title and enables the button again.
  MainRunLoop::Shared().AdvanceClock(29);
  EXPECT_EQ(panel->CodeBtn()->CurrentTitle(), "1s重新获取");
  MainRunLoop::Shared().AdvanceClock(1);
  EXPECT_EQ(panel->CodeBtn()->CurrentTitle(), "重新获取");
  EXPECT_TRUE(panel->CodeBtn()->Enabled());

  Type(panel->CodeText(), Code("13800003333", "REGISTER_DYNAMIC"));
  panel->Agreement().Toggle();
  panel->NextBtnClick();
  Settle();
  const auto upgrades = world_.server.Requests("login", "sdk/quick_upgrade.do");
  ASSERT_EQ(upgrades.size(), 1u);
  EXPECT_EQ(upgrades[0].fields.value("phone", ""), "13800003333");
  // The request names the guest's sid and the callback returns the same one as userId: the upgrade
  // changes the stored username to the phone number but keeps the account.
  EXPECT_EQ(upgrades[0].fields.value("sid", ""), kGuestSid);
  EXPECT_EQ(upgrades[0].fields.value("realName", ""), "张三");
  EXPECT_EQ(upgrades[0].fields.value("idCard", ""), kCaptchaValidId);
  EXPECT_EQ(Stack(), 0u);
  ASSERT_EQ(game_.logins.size(), 1u);
  EXPECT_EQ(game_.logins[0]["status"], "1");
  EXPECT_EQ(game_.logins[0]["userId"], kGuestSid);
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().username, "13800003333");
  world_.server.ExpectNoProblems();
}

// A scripted reply with status 10024 replaces the server's normal answer, so the code typed here
// need not be one the server issued.
TEST_F(CaptchaCodePanelsTest, AnUpgradeToAnAccountThatLogsInAnewOpensTheMainLoginPanel) {
  SignInGuest();
  world_.server.On("login", "sdk/quick_upgrade.do",
                   Reply{.encryptData = Value::object(), .accountStatus = "10024"});
  auto panel = Upgrade(false);
  Type(panel->PhoneEntry()->PhoneText(), "13800003333");
  panel->CodeText()->SetText("123456");
  panel->Agreement().Toggle();
  panel->NextBtnClick();
  Settle();
  const auto upgrades = world_.server.Requests("login", "sdk/quick_upgrade.do");
  ASSERT_EQ(upgrades.size(), 1u);
  // Accepts the field as either absent or empty. The contains test comes first so that the value
  // is read only when the key exists.
  EXPECT_FALSE(upgrades[0].fields.contains("realName") &&
               !upgrades[0].fields["realName"].get<std::string>().empty());
  EXPECT_STREQ(ViewManage::ShareInstance().GetTopView()->ClassName(), "MainLoginView");
  EXPECT_EQ(Stack(), 2u);  // over the upgrade panel
  EXPECT_THAT(world_.notice->Toasts(), ::testing::Contains(Pair(UpgradeView::kLogInAgain, 1.0)));
  EXPECT_THAT(game_.logins, IsEmpty());
}

// Each row breaks one rule and keeps the other inputs valid, so its toast identifies the check
// that refused. For +86, one number has ten digits and another has eleven but starts with 2; the
// last row fails only on the missing tick.
TEST_F(CaptchaCodePanelsTest, TheUpgradeChecksSendNothing) {
  struct Case {
    const char* area;
    const char* phone;
    const char* code;
    bool tick;
    const char* toast;
  };
  const std::vector<Case> cases = {
      {"+86", "", "123456", true, UpgradeView::kEmptyPhone},
      {"+86", "1380000333", "123456", true, UpgradeView::kBadPhone},
      {"+86", "23800003333", "123456", true, UpgradeView::kBadPhone},
      {"+852", "12345", "123456", true, UpgradeView::kBadOverseasPhone},
      {"+86", "13800003333", "", true, UpgradeView::kEmptyCode},
      {"+86", "13800003333", "12345", true, UpgradeView::kBadCode},
      {"+86", "13800003333", "123456", false, AgreementRow::kAgree},
  };
  SignInGuest();
  auto panel = Upgrade();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " " + c.phone + " " + c.code);
    // Cleared for each row because ElementsAre demands exactly one toast; one left from the
    // previous row would fail the match.
    world_.notice->log.Clear();
    panel->PhoneEntry()->SetAreaAndPhone(c.area, c.phone);
    panel->PhoneEntry()->SetCurrentArea(c.area);
    panel->CodeText()->SetText(c.code);
    // Toggle only flips the state and the panel is reused for every row, so it is called just when
    // the state differs from the row's. Here that is for the first row, if it starts unticked, and
    // for the last.
    if (panel->Agreement().Ticked() != c.tick) panel->Agreement().Toggle();
    panel->NextBtnClick();
    Settle();
    EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(c.toast, 1.5)));
  }
  // Counted once after the loop, so a request let through by any row shows up here.
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/quick_upgrade.do"), 0u);
}

// Runs the same three rounds on both panels: closed captcha, solved captcha, stale flag. Against
// the count taken at the start, the sent requests go +0, +1, +2.
TEST_F(CaptchaCodePanelsTest, AFlaggedNumberAsksForTheCaptchaFirstOnBothPanels) {
  SignInMember();
  const std::string today = DateUtil::GetyyyyMMddDate();
  struct Case {
    const char* name;
    const char* table;
    const char* codePath;
  };
  // The panels read their flags from different tables but send to the same path, so only the table
  // tells their captcha state apart.
  for (const Case c : {Case{"upgrade", CaptchaMarks::kRegister, "aes/message/send_oversea_code"},
                       Case{"phone step", CaptchaMarks::kBind, "aes/message/send_oversea_code"}}) {
    SCOPED_TRACE(c.name);
    // Empties the stack left by the previous case; the checks for a stack of 1 count only this
    // case's panel.
    ViewManage::ShareInstance().PopAllViews();
    world_.server.ClearScripts();
    std::shared_ptr<QVBaseView> panel;
    AreaPhoneView* entry = nullptr;
    std::function<void()> tap;
    // A function rather than a pointer, because each Open creates a new page: a pointer taken
    // before the second tap would still name the closed one.
    std::function<AliVerifyView*()> page;
    if (std::string(c.name) == "upgrade") {
      auto upgrade = Upgrade();
      panel = upgrade;
      entry = upgrade->PhoneEntry();
      tap = [upgrade] { upgrade->CodeBtnClick(); };
      page = [upgrade] { return upgrade->Captcha().Page(); };
    } else {
      auto step = Push(QVBaseView::Create<BindPhoneView2>());
      panel = step;
      entry = step->PhoneEntry();
      tap = [step] { step->CodeBtnClick(); };
      page = [step] { return step->Captcha().Page(); };
    }
    // An overseas number is flagged under the form the request sends.
    entry->SetAreaAndPhone("+852", " 91234567 ");
    entry->SetCurrentArea("+852");
    // The entry has a plus sign and surrounding spaces, the key has neither: +852 with " 91234567
    // " is looked up as (852)91234567. The value is a 1 and the date, and the captcha is due only
    // while that date is today.
    UserDefaults::Standard().Set(c.table, Value{{"(852)91234567", "1," + today}});
    // Both cases share one path, so the checks compare with this starting count instead of zero.
    const std::size_t before = world_.server.AttemptCount("member", c.codePath);

    // Closed unsolved: the page goes, nothing is sent, and only the page: the asking panel is
    // still listed, so the game still sees the SDK's panels up.
    tap();
    world_.stage.Pump();
    // Still 1 with the captcha showing: the gate lays its page on with AddView, and the page is
    // not counted among the logical views.
    EXPECT_EQ(Stack(), 1u);
    Answer(page(), "closeCallback", Value::object());
    Settle();
    EXPECT_EQ(ViewManage::ShareInstance().GetTopView(), panel.get());
    EXPECT_EQ(Stack(), 1u);
    EXPECT_TRUE(ViewManage::ShareInstance().HasView());
    EXPECT_EQ(world_.server.AttemptCount("member", c.codePath), before);

    // Solved: the page goes and the request carries the proof.
    tap();
    world_.stage.Pump();
    Answer(page(), "successCallback",
           Value{{"_qvcaptcha_mode", "2"},
                 {"_qvcaptcha_sessionId", "s 1"},
                 {"_qvcaptcha_sig", "a&b"},
                 {"_qvcaptcha_token", "t"},
                 {"_qvcaptcha_sys", "y"},
                 {"_qvcaptcha_scene", "sc"},
                 {"_qvcaptcha_captchaId", "ci"},
                 {"_qvcaptcha_captchaCode", "cc"}});
    Settle();
    EXPECT_EQ(ViewManage::ShareInstance().GetTopView(), panel.get());
    EXPECT_TRUE(ViewManage::ShareInstance().HasView());
    const auto sent = world_.server.Requests("member", c.codePath);
    ASSERT_EQ(sent.size(), before + 1);
    // Eight values are posted and seven arrive: the mode only selects this form and is left out.
    // Reserved characters are percent-encoded, so "s 1" becomes s%201 and "a&b" becomes a%26b; a
    // raw ampersand would split the signature in two.
    EXPECT_EQ(sent.back().query,
              "_qvcaptcha_sessionId=s%201&_qvcaptcha_sig=a%26b&_qvcaptcha_token=t&_qvcaptcha_sys=y"
              "&_qvcaptcha_scene=sc&_qvcaptcha_captchaId=ci&_qvcaptcha_captchaCode=cc");
    EXPECT_EQ(sent.back().fields["phone"], "(852)91234567");

    // Yesterday's flag: no captcha, the entry reset to today.
    UserDefaults::Standard().Set(c.table, Value{{"(852)91234567", "1,20200101"}});
    MainRunLoop::Shared().AdvanceClock(120);  // the countdown is over
    tap();
    Settle();
    EXPECT_EQ(ViewManage::ShareInstance().GetTopView(), panel.get());
    EXPECT_EQ(world_.server.AttemptCount("member", c.codePath), before + 2);
    // The entry is rewritten rather than removed: "1,20200101" becomes a 0 with today's date.
    EXPECT_EQ(UserDefaults::Standard().Get(c.table).value()["(852)91234567"], "0," + today);
  }
}

// Goes from code request through one refused bind to an accepted one, then checks the panel's own
// phone rules on a fresh instance.
TEST_F(CaptchaCodePanelsTest, ThePhoneStepBindsTheIdentityWithItsCodeAndLogsInAgain) {
  SignInMember();
  auto step = QVBaseView::Create<BindPhoneView2>();
  step->SetName("张三");
  step->SetIdcard(kCaptchaValidId);
  Push(step);
  EXPECT_EQ(step->TitleLable()->Text(), BindPhoneView::kTitle);
  Type(step->PhoneEntry()->PhoneText(), "13800007777");
  step->CodeBtnClick();
  Settle();
  const auto sent = world_.server.Requests("member", "aes/message/send_phone_code");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["type"], "BIND_ID_CARD_DYNAMIC");
  // The number is not flagged, so the request carries no captcha proof in its query.
  EXPECT_EQ(sent[0].query, "");
  EXPECT_EQ(step->CodeBtn()->CurrentTitle(), "30s重新获取");
  MainRunLoop::Shared().AdvanceClock(30);
  EXPECT_EQ(step->CodeBtn()->CurrentTitle(), "重新获取");

  // A wrong code: the service's message, the entries stay.
  step->CodeText()->SetText("000000");
  step->BindBtnClick();
  Settle();
  EXPECT_EQ(Stack(), 1u);
  EXPECT_EQ(step->CodeText()->Text(), "000000");

  step->CodeText()->SetText(Code("13800007777", "BIND_ID_CARD_DYNAMIC"));
  // Drops whatever the refused attempt showed, so the exact match below sees only the toast of the
  // successful bind.
  world_.notice->log.Clear();
  step->BindBtnClick();
  Settle();
  const auto binds = world_.server.Requests("member", "aes/id_card/code_bind");
  // The refused attempt reached the server too, which makes two requests; the last is the one that
  // succeeded.
  ASSERT_EQ(binds.size(), 2u);
  const Value& f = binds.back().fields;
  EXPECT_EQ(f.value("username", ""), "player1");
  EXPECT_EQ(f.value("realName", ""), "张三");
  EXPECT_EQ(f.value("idCard", ""), kCaptchaValidId);
  EXPECT_EQ(f.value("phone", ""), "13800007777");
  EXPECT_EQ(Stack(), 0u);
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(RealNameRules::kBound, 1.5)));
  EXPECT_THAT(world_.stage.Facade().log.Operations(), ::testing::Contains("login"));

  // Its phone checks name the area.
  auto again = Push(QVBaseView::Create<BindPhoneView2>());
  world_.notice->log.Clear();
  again->PhoneEntry()->SetAreaAndPhone("+852", "123456");
  again->PhoneEntry()->SetCurrentArea("+852");
  again->CodeBtnClick();
  again->PhoneEntry()->SetAreaAndPhone("+86", "1380000777");
  again->PhoneEntry()->SetCurrentArea("+86");
  again->CodeBtnClick();
  // Read without Settle, so both refusals must be raised inside the click itself. The order
  // matters as well: six digits under +852 first, then ten digits under +86.
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(BindPhoneView2::kBadOverseasPhone, 1.5),
                                                   Pair(BindPhoneView2::kBadPhone, 1.5)));
}

}  // namespace
}  // namespace accountsdk
