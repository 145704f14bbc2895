// Every binding, upgrade and password road of the account panels, end to end over HTTPS
// loopback, in one table: each row drives its panels as a player would and is judged the same
// way: the requests it sent (and the server's verdicts on them), what the stored record and
// flags hold afterwards, and how it ends: the panels left, the banner, the logins the game
// heard, what the facade was asked and the toast.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accountsdk/account/agreement_row.h"
#include "accountsdk/account/bind_account_service.h"
#include "accountsdk/account/bind_phone_view.h"
#include "accountsdk/account/change_pwd_views.h"
#include "accountsdk/account/email_bind_phone_code.h"
#include "accountsdk/account/find_pwd_get_key_view.h"
#include "accountsdk/account/find_pwd_view.h"
#include "accountsdk/account/new_password_rows.h"
#include "accountsdk/account/reset_pwd_view.h"
#include "accountsdk/account/set_pwd_view.h"
#include "accountsdk/account/up_sms_view.h"
#include "accountsdk/account/use_account_bind_view.h"
#include "accountsdk/compliance/bind_identity_service.h"
#include "accountsdk/compliance/bind_phone_view2.h"
#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/compliance/upgrade_view.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/phone_bean.h"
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
using platform::phone::testing_support::Find;
using platform::phone::testing_support::Type;
using testing_support::LoginWorld;

constexpr const char* kValidId = "11010519491231002X";

// One road's world: the login world, and the panel the road works on.
struct Road {
  LoginWorld world;

  template <typename T>
  std::shared_ptr<T> Push(std::shared_ptr<T> panel) {
    ViewManage::ShareInstance().PushView(panel);
    world.stage.Pump();
    return panel;
  }
  template <typename T>
  T* Top() {
    return dynamic_cast<T*>(ViewManage::ShareInstance().GetTopView());
  }
  void Settle() {
    ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20));
    world.stage.Pump();
  }
  std::string Code(const std::string& phone, const char* kind) {
    return world.server.IssuedCode(phone, kind).value_or("");
  }
  void Store(const std::string& name, const std::string& sid, bool guest = false) {
    LoginBean record = LoginBean::Init();
    record.username = name;
    record.userid = sid;
    record.token = Secret("tk-" + sid);
    if (guest) SqlUtil::SaveChnFastUserData(record);
    SqlUtil::SaveChnLoginData(record);
  }
  // A password login, so the record holds the token the server issued.
  void SignIn(const std::string& name, const std::string& password) {
    LoginBean bean = LoginBean::Init();
    bean.username = name;
    bean.userpwd = Secret(LoginWorld::DesPassword(password));
    bean.area = "+86";
    ASSERT_TRUE(LoginService().SdkLogin(bean).checkBool);
  }
  QuorvelCallBackDelegate* Game() { return &world.stage.Facade(); }
  // Before the road's last tap: what the facade was asked and the toasts count from here.
  void Final() {
    world.stage.Facade().log.Clear();
    world.notice->log.Clear();
  }
};

struct Ending {
  // The panels left on the stack, bottom first.
  std::vector<std::string> panels;
  bool banner = false;
  // The user id of the one login the game heard; none: it heard no login.
  std::optional<std::string> login;
  // What the facade was asked, in order.
  std::vector<std::string> facade;
  std::optional<std::pair<std::string, double>> toast;

  Ending& Panels(std::vector<std::string> v) { return panels = std::move(v), *this; }
  Ending& Banner() { return banner = true, *this; }
  Ending& Login(std::string userId) { return login = std::move(userId), *this; }
  Ending& Facade(std::vector<std::string> v) { return facade = std::move(v), *this; }
  Ending& Toast(std::string text, double seconds) {
    return toast = std::pair(std::move(text), seconds), *this;
  }
};

struct RoadCase {
  const char* name;
  std::function<void(Road&)> drive;
  // Every request, "service path", the member service's first, in the order sent.
  std::vector<std::string> requests;
  // The stored record's user name afterwards, and flags the road leaves.
  std::string stored;
  std::vector<std::pair<const char*, Value>> flags;
  Ending ending;
};

std::vector<std::string> Sent(const Road& road) {
  std::vector<std::string> out;
  for (const char* service : {"member", "login"}) {
    for (const auto& r : road.world.server.Requests(service)) {
      out.push_back(std::string(service) + " " + r.path);
    }
  }
  return out;
}

// What the facade was asked, a flag with its value; the layout's screen questions, the device
// address and the game's login callback (judged on its own) left out.
std::vector<std::string> FacadeAsked(Road& road) {
  std::vector<std::string> out;
  for (const auto& call : road.world.stage.Facade().log.Calls()) {
    const std::string& op = call.operation;
    if (op == "ChangeScreen" || op == "getMAC" || op == "loginCallBack") continue;
    out.push_back(call.arguments.is_boolean() ? op + (call.arguments.get<bool>() ? " yes" : " no")
                                              : op);
  }
  return out;
}

std::vector<std::string> PanelNames() {
  std::vector<std::string> out;
  for (const auto& view : ViewManage::ShareInstance().LogicalViews()) {
    auto* panel = dynamic_cast<QVBaseView*>(view.get());
    out.push_back(panel != nullptr ? panel->ClassName() : "?");
  }
  return out;
}

// The guest's upgrade to a phone account, with the real name the register panel took.
void Upgrade(Road& r) {
  r.world.server.AddAccount(
      {.username = "guest77", .password = "gp1", .sid = "7701", .guest = true});
  r.Store("guest77", "7701", true);
  auto panel = QVBaseView::Create<UpgradeView>();
  panel->SetName("张三");
  panel->SetIdCard(kValidId);
  panel->SetDelegateCallback(r.Game());
  r.Push(panel);
  Type(panel->PhoneEntry()->PhoneText(), "13800003333");
  panel->CodeBtnClick();
  r.Settle();
  Type(panel->CodeText(), r.Code("13800003333", "REGISTER_DYNAMIC"));
  panel->Agreement().Toggle();
  r.Final();
  panel->NextBtnClick();
}

// An upgrade the server answers "10024": the account must log in anew.
void UpgradeToLoginAgain(Road& r) {
  r.world.server.AddAccount(
      {.username = "guest77", .password = "gp1", .sid = "7701", .guest = true});
  r.Store("guest77", "7701", true);
  r.world.server.On("login", "sdk/quick_upgrade.do",
                    platform::phone::testing_support::Reply{.encryptData = Value::object(),
                                                            .accountStatus = "10024"});
  auto panel = QVBaseView::Create<UpgradeView>();
  panel->SetDelegateCallback(r.Game());
  r.Push(panel);
  Type(panel->PhoneEntry()->PhoneText(), "13800003333");
  panel->CodeText()->SetText("123456");
  panel->Agreement().Toggle();
  r.Final();
  panel->NextBtnClick();
}

// The guest binds to an existing account with the code sent to it.
void BindAccount(Road& r) {
  r.world.server.AddAccount({.username = "guest7", .password = "gp1", .sid = "801", .guest = true});
  r.world.server.AddAccount({.username = "13800004444", .password = "pw1234", .sid = "555"});
  r.Store("guest7", "801", true);
  auto panel = QVBaseView::Create<UseAccountBindView>();
  panel->SetDelegateCallback(r.Game());
  r.Push(panel);
  Type(panel->AccountText(), " 13800004444 ");
  panel->CodeBtnClick();
  r.Settle();
  Type(panel->CodeText(), r.Code("13800004444", "GUEST_UPGRADE"));
  r.Final();
  panel->NextBtnClick();
}

void BindPhone(Road& r) {
  r.world.server.AddAccount({.username = "member9", .password = "pw1234", .sid = "61"});
  r.Store("member9", "61");
  auto panel = r.Push(QVBaseView::Create<BindPhoneView>());
  Type(panel->PhoneEntry()->PhoneText(), "13800005151");
  panel->CodeBtnClick();
  r.Settle();
  Type(panel->CodeText(), r.Code("13800005151", "BIND"));
  r.Final();
  panel->BindBtnClick();
}

// The real-name phone step: the identity bound with the code sent to the phone, by code_bind,
// or, with a re-verification notice, by modify_wallow.
std::function<void(Road&)> RealNamePhoneStep(const char* reAuthTip) {
  return [reAuthTip](Road& r) {
    r.world.server.AddAccount({.username = "player1", .password = "secret1", .sid = "501"});
    r.SignIn("player1", "secret1");
    UserDefaults::Standard().Set(BindIdentityService::kReAuthTipKey, std::string(reAuthTip));
    auto step = QVBaseView::Create<BindPhoneView2>();
    step->SetName("张三");
    step->SetIdcard(kValidId);
    r.Push(step);
    Type(step->PhoneEntry()->PhoneText(), "13800007777");
    step->CodeBtnClick();
    r.Settle();
    step->CodeText()->SetText(r.Code("13800007777", "BIND_ID_CARD_DYNAMIC"));
    r.Final();
    step->BindBtnClick();
  };
}

void UpstreamSms(Road& r) {
  auto panel = QVBaseView::Create<UpSMSView>("QV8812", "13800005555", "10690000", true, "");
  panel->SetDelegateCallback(r.Game());
  r.Push(panel);
  r.world.server.ReceiveUpstreamSms("13800005555", "QV8812");
  r.Final();
  panel->LoginBtnClick();
}

// The password step after a registration code: type 1 upgrades the guest to the phone account,
// type 2 registers the member name.
std::function<void(Road&)> RegistrationPassword(uint32_t type, const char* phone) {
  return [type, phone](Road& r) {
    r.world.server.AddAccount(
        {.username = "guest5", .password = "gp1", .sid = "505", .guest = true});
    r.Store("guest5", "505", true);
    PhoneBean code;
    code.area = "+86";
    code.phone = phone;
    code.username = phone;
    code.timestamp = "1700000000";
    code.captchaMode = "0";
    ASSERT_TRUE(BindAccountService().GetRegisterAndRealCodeDynamic(code));
    auto panel = QVBaseView::Create<EmailBindPhoneCode>();
    panel->SetType(type);
    panel->SetUsername("member7");
    panel->SetPhone(phone);
    panel->SetCode(Secret(r.Code(phone, "REGISTER_DYNAMIC")));
    panel->SetDelegateCallback(r.Game());
    r.Push(panel);
    panel->Rows().Field()->SetText("abc12345");
    panel->Rows().Confirmation()->SetText("abc12345");
    r.Final();
    panel->SubmitBtnClick();
  };
}

void FindThenReset(Road& r) {
  r.world.server.AddAccount({.username = "abc", .password = "oldpw1", .sid = "31"});
  r.world.server.SetBoundPhone("abc", "13800001212");
  r.Store("abc", "31");
  r.Push(QVBaseView::Create<FindPwdView>());
  auto* entry = r.Top<FindPwdView>();
  ASSERT_NE(entry, nullptr);
  Type(entry->UserNameText(), "abc");
  entry->NextBtnClick();
  r.Settle();
  auto* key = r.Top<FindPwdGetKeyView>();
  ASSERT_NE(key, nullptr);
  Type(key->PhoneEntry()->PhoneText(), "13800001212");
  key->CodeBtnClick();
  r.Settle();
  Type(key->CodeText(), r.Code("13800001212", "PWD_BACK"));
  key->NextBtnClick();
  r.world.stage.Pump();
  auto* reset = r.Top<ResetPwdView>();
  ASSERT_NE(reset, nullptr);
  Type(reset->NPwdText(), "newpw1");
  Type(reset->NPwdSureText(), "newpw1");
  r.Final();
  reset->SubmitBtnClick();
}

void Change(Road& r) {
  r.world.server.AddAccount({.username = "abc", .password = "oldpw1", .sid = "31"});
  r.world.server.SetBoundPhone("abc", "13800001212");
  r.Store("abc", "31");
  r.Push(QVBaseView::Create<ChangePwdGetKeyView>());
  auto* key = r.Top<ChangePwdGetKeyView>();
  ASSERT_NE(key, nullptr);
  Type(key->PhoneEntry()->PhoneText(), "13800001212");
  key->CodeBtnClick();
  r.Settle();
  key->CodeText()->SetText(r.Code("13800001212", "PWD_BACK"));
  key->NextBtnClick();
  r.world.stage.Pump();
  auto* change = r.Top<ChangePwdView>();
  ASSERT_NE(change, nullptr);
  Type(change->NPwdText(), "chg123");
  Type(change->NPwdSureText(), "chg123");
  r.Final();
  change->SubmitBtnClick();
}

// A first password, set with the code of the last login.
void SetFirstPassword(Road& r) {
  r.world.server.AddAccount(
      {.username = "13800003030", .password = "", .sid = "51", .extra = {{"code", "c9"}}});
  r.Store("13800003030", "51");
  UserDefaults::Standard().Set(LoginFlags::kCode, "c9");
  UserDefaults::Standard().Set(LoginFlags::kIsSetPwd, "2");
  auto panel = QVBaseView::Create<SetPwdView>();
  panel->SetDelegateCallback(r.Game());
  r.Push(panel);
  Type(panel->NPwdText(), "abc123");
  Type(panel->NPwdSureText(), "abc123");
  panel->CheckBtnClick();
  r.Final();
  panel->SubmitBtnClick();
}

TEST(BindingRoadsTest, EveryRoadEndsAsThePlayerExpects) {
  // The login is open again once the panels are gone; after a new password it stays blocked
  // until the player signs in on the panel left.
  const std::string open = "setIsNoCanCallLogin no";
  const std::vector<std::string> loggedOut = {"setIsNoCanCallLogin yes", "logoutNoTip"};
  const RoadCase roads[] = {
      {"upgrade",
       Upgrade,
       {"member aes/message/send_phone_code", "login sdk/quick_upgrade.do"},
       "13800003333",
       {},
       Ending().Banner().Login("7701").Facade({open, open})},
      {"upgrade answered 10024",
       UpgradeToLoginAgain,
       {"login sdk/quick_upgrade.do"},
       "guest77",
       {},
       Ending()
           .Panels({"UpgradeView", "MainLoginView"})
           .Facade({"setIsNoCanCallLogin yes", "logoutNoTip", open})
           .Toast(UpgradeView::kLogInAgain, 1.0)},
      {"bind account",
       BindAccount,
       {"member aes/message/send_phone_code", "login sdk/bind_account.do"},
       "13800004444",
       {},
       Ending().Banner().Login("555").Facade({open})},
      {"bind phone",
       BindPhone,
       {"member aes/message/send_phone_code", "member aes/phone/bind"},
       "member9",
       {{LoginFlags::kBind, Value("1")}},
       Ending().Facade({open}).Toast(BindPhoneView::kBound, 1.5)},
      {"real-name phone step",
       RealNamePhoneStep(""),
       {"member aes/message/send_phone_code", "member aes/id_card/code_bind", "login sdk/login.do"},
       "player1",
       {},
       Ending().Facade({open, "login"}).Toast(RealNameRules::kBound, 1.5)},
      {"real-name phone step, re-verification",
       RealNamePhoneStep("请重新实名认证"),
       {"member aes/message/send_phone_code", "member aes/id_card/modify_wallow",
        "login sdk/login.do"},
       "player1",
       {},
       Ending().Facade({open, "login"}).Toast(RealNameRules::kBound, 1.5)},
      {"upstream SMS",
       UpstreamSms,
       {"login sdk/code_login.do"},
       "13800005555",
       {},
       Ending().Banner().Login("?").Facade({open})},
      {"registration password, type 1",
       RegistrationPassword(1, "13800008888"),
       {"member aes/message/send_phone_code", "member sdk/register/register_upgrade"},
       "",
       {},
       Ending().Panels({"LoginView"})},
      {"registration password, type 2",
       RegistrationPassword(2, "13800009999"),
       {"member aes/message/send_phone_code", "member sdk/register/common", "login sdk/login.do"},
       "member7",
       {},
       Ending().Banner().Login("?").Facade({open})},
      {"find, then reset",
       FindThenReset,
       {"member aes/user/check_user_exists", "member aes/message/send_phone_code",
        "member aes/user/modify_pwd"},
       "abc",
       {},
       Ending().Panels({"LoginView"}).Facade(loggedOut).Toast(ResetPwdView::kDone, 1.0)},
      {"change",
       Change,
       {"member aes/message/send_phone_code", "member aes/user/modify_pwd"},
       "abc",
       {},
       Ending().Panels({"LoginView"}).Facade(loggedOut)},
      {"set",
       SetFirstPassword,
       {"member aes/user/set_pwd", "login sdk/login.do"},
       "13800003030",
       {{LoginFlags::kIsSetPwd, Value("1")}},
       Ending().Banner().Login("51").Facade({open}).Toast(SetPwdView::kDone, 2.0)},
  };
  for (const RoadCase& c : roads) {
    SCOPED_TRACE(c.name);
    Road road;
    c.drive(road);
    if (::testing::Test::HasFatalFailure()) return;
    road.Settle();
    EXPECT_EQ(Sent(road), c.requests);
    road.world.server.ExpectNoProblems();

    EXPECT_EQ(SqlUtil::GetChnDataFromDb().username.value_or(""), c.stored);
    for (const auto& [key, value] : c.flags) {
      EXPECT_EQ(UserDefaults::Standard().Get(key), value) << key;
    }

    EXPECT_EQ(PanelNames(), c.ending.panels);
    EXPECT_EQ(Find(road.world.stage.Game().GetView(), "QVWelcomeView.banner") != nullptr,
              c.ending.banner);
    const auto logins = road.world.LoginCallBacks();
    if (c.ending.login) {
      ASSERT_EQ(logins.size(), 1u);
      EXPECT_EQ(logins[0]["status"], "1");
      if (*c.ending.login != "?") {
        EXPECT_EQ(logins[0]["userId"], *c.ending.login);
      }
    } else {
      EXPECT_TRUE(logins.empty());
    }
    EXPECT_EQ(FacadeAsked(road), c.ending.facade);
    if (c.ending.toast) {
      EXPECT_THAT(road.world.notice->Toasts(), ::testing::Contains(*c.ending.toast));
    }
    ViewManage::ShareInstance().ResetForTesting();
  }
}

}  // namespace
}  // namespace accountsdk
