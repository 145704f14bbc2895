// The binding, upgrade, phone and password services against the local account server: each
// operation's requests as the service reads them, its verdicts, what it stores and what the
// player is shown, for the server's own answers and its refusal variants.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accountsdk/account/bind_account_service.h"
#include "accountsdk/account/bind_phone_service.h"
#include "accountsdk/account/captcha_marks.h"
#include "accountsdk/account/find_pwd_service.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/clock.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "platform/vendors/analytics_client.h"
#include "platform/vendors/registry.h"
#include "testing/login_fixture/login_world.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Account;
using platform::phone::testing_support::Reply;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Pair;
using testing_support::LoginWorld;

// SignInGuest gives this guest to the server and to the device under the same name and sid, so
// tests can tell whether a result belongs to the guest or to another account.
constexpr const char* kGuest = "guest7";
constexpr const char* kGuestSid = "801";

// Calls the services directly and checks them from four sides: the requests and accounts held by
// world_.server, the toasts in world_.notice, the records read back through SqlUtil and
// UserDefaults, and the events recorded by analytics_. A scripted reply set with On replaces the
// server's own answer where a test needs a particular refusal.
class AccountServicesTest : public ::testing::Test {
 protected:
  AccountServicesTest() : world_({.config = {{"isReportTALog", "1"}}}) {
    platform::vendors::Registry::Get().InstallForTesting(&analytics_);
  }
  // The run loop is settled before the views are reset, so that work still queued does not act on
  // them afterwards. The registry lets go of the client while analytics_ still exists, because
  // members are destroyed only after this body and the registry would otherwise keep a dangling
  // pointer.
  ~AccountServicesTest() override {
    platform::phone::MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
    platform::vendors::Registry::Get().InstallForTesting(
        static_cast<platform::vendors::AnalyticsClient*>(nullptr));
  }

  // A guest signed in on the device: the server's guest, its guest record and mainland record.
  void SignInGuest() {
    // The server takes the plain password, while the device record below takes its DesPassword
    // form, the form the beans carry.
    world_.server.AddAccount(
        {.username = kGuest, .password = "gp1", .sid = kGuestSid, .guest = true});
    LoginBean guest = LoginBean::Init();
    guest.username = kGuest;
    guest.userpwd = Secret(LoginWorld::DesPassword("gp1"));
    guest.userid = kGuestSid;
    guest.token = Secret("tk-guest");
    // The same bean fills the guest record and the mainland record, so a test can watch the guest
    // lose its id while the mainland record is replaced or cleared.
    SqlUtil::SaveChnFastUserData(guest);
    SqlUtil::SaveTempUserName(kGuest);
    SqlUtil::SaveChnLoginData(guest);
    LoginFlags::Set(LoginFlags::kUserName, kGuest);
  }
  // The code the server issued for a code request through the service call.
  std::string Code(const std::string& key, const char* kind) {
    // A code that was not issued reads as "", which the callers' checks for a non-empty code or an
    // accepted request then catch.
    return world_.server.IssuedCode(key, kind).value_or("");
  }
  PhoneBean CodeBean(const std::string& area, const std::string& number) {
    PhoneBean bean;
    bean.area = area;
    // PhoneFor puts an overseas number into the form used as a key on the server and in the
    // captcha marks: "+852" with "91234567" gives "(852)91234567". A "+86" number stays bare.
    bean.phone = PhoneBean::PhoneFor(area, number);
    bean.username = bean.phone;
    bean.timestamp = "1700000000";
    // Mode "0" sends no captcha proof; a case that needs one overwrites the mode and adds its code
    // and id.
    bean.captchaMode = "0";
    return bean;
  }
  // The analytics events of one kind since the last look: their properties.
  std::vector<Value> Events(const char* event) {
    std::vector<Value> out;
    // Filters the recorded calls without clearing them, so a test that counts events per case
    // calls ClearCalls before each one.
    for (const auto& call : analytics_.Calls("track")) {
      if (call.arguments["event"] == event) out.push_back(call.arguments["properties"]);
    }
    return out;
  }
  std::vector<std::string> Remembered() {
    // No stored list and an empty list both read as empty.
    return SqlUtil::GetUserNameFromDb().value_or(std::vector<std::string>{});
  }
  static std::string Default(const char* key) {
    const auto v = UserDefaults::Standard().Get(key);
    // A string comes back bare, another type as its JSON text, and a missing key as "". A stored
    // number 2 and a stored "2" thus compare equal, and a missing key looks like an empty string.
    return v && v->is_string() ? v->get<std::string>() : std::string(v ? v->dump() : "");
  }

  LoginWorld world_;
  platform::vendors::RecordingAnalyticsClient analytics_;
};

// --- Request beans --------------------------------------------------------------------------

TEST_F(AccountServicesTest, TheSignedFormsAreReadBackAsSentAndSignOnlyTheirThirdValueApart) {
  // Both forms are built from the same facts and timestamp, so a difference in signature can come
  // only from the fields of the beans.
  const auto facts = LoginFacts::For(LoginBean::Init());
  UpgradePhoneBean upgrade;
  // The name holds characters with a meaning of their own in a form (& = + % / and a space) and a
  // non-ASCII one, so a gap in the escaping would alter the fields the server reads back.
  upgrade.username = "(852)a&b=c+d %e/中";
  upgrade.pwd = Secret(LoginWorld::DesPassword("pw+1 2"));
  // The upgrade form carries this text as its sid and the can-bind form as its game; with equal
  // names and passwords the signatures can then be compared directly.
  upgrade.sid = "same";
  upgrade.code = Secret("12&34");
  BindQuorvelAccountBean canBind;
  canBind.username = upgrade.username;
  canBind.pwd = upgrade.pwd;
  canBind.game = "same";
  const auto upgradeForm = upgrade.CreateRegisterUpgradeParams(facts, "1700000000");
  const auto canBindForm = canBind.CreateCanBindParams(facts, "1700000000");
  ASSERT_TRUE(upgradeForm && canBindForm);
  for (const auto& [form, record] : {std::pair{*upgradeForm, "register-and-upgrade form"},
                                     {*canBindForm, "can-bind check form"}}) {
    // The trace adds the form's name to a failure, since both go through the same expectations.
    SCOPED_TRACE(record);
    const auto verdict = world_.server.Verify("sdk/user/form", form);
    // The server works out which form it was given, so this also shows that the two remain
    // distinguishable although they share an endpoint.
    EXPECT_EQ(verdict.record, record);
    EXPECT_TRUE(verdict.signatureOk);
    EXPECT_THAT(verdict.problems, IsEmpty());
  }
  // Takes the text after the last "sign=", whose length is the 5 added. This needs the signature
  // to be the form's last field, as anything behind it would be compared too.
  auto sign = [](const std::string& form) { return form.substr(form.rfind("sign=") + 5); };
  // sid and game carry one value: one signature; apart, two.
  EXPECT_EQ(sign(*upgradeForm), sign(*canBindForm));
  canBind.game = "other";
  // `canBind` now differs from the earlier form in its game alone, so unequal signatures prove
  // that this value is signed.
  EXPECT_NE(sign(*canBindForm), sign(*canBind.CreateCanBindParams(facts, "1700000000")));
  // No salt in the settings: nothing to send rather than an unsigned form.
  LoginRequestFacts unsalted = facts;
  unsalted.signSalt.reset();
  // The result is an optional, and an empty one is the refusal to build the form.
  EXPECT_FALSE(upgrade.CreateRegisterUpgradeParams(unsalted, "1"));
}

// --- Guest upgrade ----------------------------------------------------------------------------

TEST_F(AccountServicesTest, TheUpgradeCodeGoesByAreaWithTheCaptchaProofOfItsMode) {
  // Each case starts from CodeBean and lets its `captcha` function adjust the bean, then names the
  // path, the code kind and the query that must reach the server.
  struct Case {
    const char* name;
    std::string area;
    std::string number;
    std::function<void(PhoneBean&)> captcha;
    const char* path;
    const char* kind;
    const char* query;
  };
  const std::vector<Case> cases = {
      {"+86, no captcha", "+86", "13800001111", [](PhoneBean&) {}, "aes/message/send_phone_code",
       "REGISTER_DYNAMIC", ""},
      {"no area counts as +86", "", "13800001112", [](PhoneBean& b) { b.area.reset(); },
       "aes/message/send_phone_code", "REGISTER_DYNAMIC", ""},
      {"+852", "+852", "91234567", [](PhoneBean&) {}, "aes/message/send_oversea_code",
       "REG_OVERSEA", ""},
      {"image captcha, escaped", "+86", "13800001113",
       [](PhoneBean& b) {
         // Unescaped, the ampersand would split the query and the space would break it, so "a&b"
         // must arrive as "a%26b" and "id 1" as "id%201".
         b.captchaMode = "1";
         b.captchaCode = "a&b";
         b.captchaId = "id 1";
       },
       "aes/message/send_phone_code", "REGISTER_DYNAMIC", "captchaCode=a%26b&captchaId=id%201"},
      {"mode 0: no query", "+86", "13800001114",
       [](PhoneBean& b) {
         // The code is filled in on purpose: the mode decides, and a leftover code must not reach
         // the query in mode "0".
         b.captchaMode = "0";
         b.captchaCode = "x";
       },
       "aes/message/send_phone_code", "REGISTER_DYNAMIC", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneBean bean = CodeBean(c.area, c.number);
    c.captcha(bean);
    // A new service object serves each call, so nothing held in the object can carry over from one
    // case to the next.
    EXPECT_TRUE(BindAccountService().GetRegisterAndRealCodeDynamic(bean));
    // Requests to one path pile up over the cases, so the last entry is the one just sent; the
    // assertion below keeps back() from being called on an empty list.
    const auto sent = world_.server.Requests("member", c.path);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().fields["type"], c.kind);
    EXPECT_EQ(sent.back().fields["phone"], *bean.phone);
    EXPECT_EQ(sent.back().query, c.query);
    // The server files a code under its number and kind together, so finding it proves that both
    // arrived as expected.
    EXPECT_FALSE(Code(*bean.phone, c.kind).empty());
  }
  world_.server.ExpectNoProblems();
  EXPECT_THAT(world_.notice->Toasts(), IsEmpty());
}

// A reply has four effects checked apart here: the answer to the caller, the toasts, the captcha
// mark of the number and the tips panel. The answer and the toast are independent: undecryptable
// data beside status "0" still answers true, yet shows a toast, while "10001" answers false and
// shows a panel in place of one.
TEST_F(AccountServicesTest, TheUpgradeCodeRepliesMarkTheCaptchaAndShowTheirRefusals) {
  const std::string today = DateUtil::GetyyyyMMddDate();
  UserDefaults::Standard().Set(CaptchaMarks::kRegister, Value{{"13900000000", "1,20200101"}});
  struct Case {
    const char* name;
    Reply reply;
    bool answer;
    std::vector<std::pair<std::string, double>> toasts;
    bool marked;
    bool tips;
  };
  const std::vector<Case> cases = {
      {"numeric 0",
       {.encryptData = Value::object(), .numericStatus = true},
       true,
       {},
       false,
       false},
      {"limit 1 on a refusal",
       {.encryptData = Value{{"limit", "1"}}, .accountStatus = "10003", .message = "过于频繁"},
       false,
       {{"过于频繁", 2.0}},
       true,
       false},
      {"limit 0", {.encryptData = Value{{"limit", "0"}}}, true, {}, false, false},
      {"10001 in a tips panel",
       {.encryptData = Value::object(), .accountStatus = "10001", .message = "今日次数已用完"},
       false,
       {},
       false,
       true},
      {"undecryptable data",
       {.accountStatus = "0", .undecryptableData = true},
       true,
       {{BindAccountService::kUnreadableData, 2.0}},
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Toasts gathers everything shown since the last clear, so without this a case would also see
    // those of the cases before it.
    world_.notice->log.Clear();
    // An old mark of another number is put back before each case, so that writing the new mark can
    // be seen to add to the dictionary and not replace it.
    UserDefaults::Standard().Set(CaptchaMarks::kRegister, Value{{"13900000000", "1,20200101"}});
    world_.server.On("member", "aes/message/send_oversea_code", c.reply);
    PhoneBean bean = CodeBean("+852", "91234567");
    EXPECT_EQ(BindAccountService().GetRegisterAndRealCodeDynamic(bean), c.answer);
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
    const auto marks = UserDefaults::Standard().Get(CaptchaMarks::kRegister).value();
    // The mark is kept under the number as the panel sends it; other numbers keep theirs.
    EXPECT_EQ(marks.contains("(852)91234567"), c.marked);
    // Looked up only when expected, because the index operator on a missing key would not be a
    // meaningful read.
    if (c.marked) {
      EXPECT_EQ(marks["(852)91234567"], "1," + today);
    }
    EXPECT_EQ(marks["13900000000"], "1,20200101");
    // The panel appears by way of the main run loop, so the views are inspected only after it has
    // settled.
    platform::phone::MainRunLoop::Shared().Quiesce(5);
    bool tips = false;
    for (const auto& view : ViewManage::ShareInstance().GetViews()) {
      // Other views may be on the stack, so only a TipsView of type 1 counts as the panel for this
      // refusal.
      if (auto* t = dynamic_cast<TipsView*>(view.get())) tips = tips || t->Type() == 1;
    }
    EXPECT_EQ(tips, c.tips);
    // Without the reset, the panel of one case would still be found in the next.
    ViewManage::ShareInstance().ResetForTesting();
  }
}

// An entry is a flag, a comma and a date. DueToday answers true for flag "1" with today's date,
// and for a bare "1" without a date. It also writes: an entry of an earlier day becomes "0," with
// today's date, so `after` is checked as well as the answer.
TEST_F(AccountServicesTest, TheCaptchaMarksAskOnlyOnTheDayTheyWereWritten) {
  const std::string today = DateUtil::GetyyyyMMddDate();
  struct Case {
    const char* name;
    Value entry;
    bool due;
    Value after;
  };
  const std::vector<Case> cases = {
      {"marked today", "1," + today, true, "1," + today},
      {"cleared today", "0," + today, false, "0," + today},
      {"marked yesterday", "1,20000101", false, "0," + today},
      {"no comma", "1", true, "1"},
      {"none", nullptr, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Value marks = Value::object();
    // A null entry means that the number has no mark at all, not that a null is stored for it.
    if (!c.entry.is_null()) marks["(852)91234567"] = c.entry;
    UserDefaults::Standard().Set(CaptchaMarks::kBind, marks);
    // The number is passed with a space on either side but is stored without them, so the lookup
    // has to trim it.
    EXPECT_EQ(CaptchaMarks::DueToday(CaptchaMarks::kBind, " (852)91234567 "), c.due);
    const auto stored = UserDefaults::Standard().Get(CaptchaMarks::kBind).value();
    // The default is a null value, which equals the nullptr expected when no entry existed and
    // none may be created.
    EXPECT_EQ(stored.value("(852)91234567", Value()), c.after);
  }
}

TEST_F(AccountServicesTest, AnUpgradeSignsTheNewPhoneAccountInAndStoresItsRecord) {
  SignInGuest();
  // The reply brings an empty destroy tip, so a tip from before has to be there to show that it
  // survives.
  UserDefaults::Standard().Set(LoginFlags::kDestroyTip, "old tip");
  SqlUtil::SaveUserName(kGuest);
  // A second remembered name shows that the upgrade removes only the guest's name from the list.
  SqlUtil::SaveUserName("other");
  PhoneBean code = CodeBean("+86", "13800002222");
  // The server has to issue a code first; the bean below carries it back under the same number.
  ASSERT_TRUE(BindAccountService().GetRegisterAndRealCodeDynamic(code));
  UpgradePhoneBean bean;
  bean.username = "13800002222";
  // The guest's own sid names the account to upgrade, which is why the result and the new record
  // still carry kGuestSid under the new name.
  bean.sid = kGuestSid;
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.code = Secret(Code("13800002222", "REGISTER_DYNAMIC"));
  const LoginCallBackBean r = BindAccountService().QuickUpgrade(bean);
  ASSERT_TRUE(r.checkBool);
  EXPECT_EQ(r.status, "1");
  EXPECT_EQ(r.userId, kGuestSid);
  EXPECT_EQ(r.userName, "13800002222");
  EXPECT_EQ(r.guestUpgrade, "1");
  EXPECT_EQ(r.isGuest, "0");
  EXPECT_EQ(r.warnEndDate, "");
  EXPECT_FALSE(r.destroyTip);
  EXPECT_EQ(r.token->Reveal(), world_.server.TokenOf("13800002222"));
  // The new record holds the token and no password; the guest keeps its name, not its id.
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  EXPECT_EQ(record.username, "13800002222");
  EXPECT_EQ(record.userid, kGuestSid);
  EXPECT_EQ(record.token->Reveal(), world_.server.TokenOf("13800002222"));
  // A missing password and an empty one are both accepted as "no password stored".
  EXPECT_TRUE(!record.userpwd || record.userpwd->empty());
  const LoginBean guest = SqlUtil::GetChnFastUserDataFromDb();
  EXPECT_EQ(guest.username, kGuest);
  EXPECT_EQ(guest.userid, "");
  // The upgrade forgets the guest's name and adds none; the empty destroy tip keeps the old one.
  EXPECT_THAT(Remembered(), ElementsAre("other"));
  EXPECT_EQ(Default(LoginFlags::kDestroyTip), "old tip");
  EXPECT_EQ(Default(LoginFlags::kUserName), "13800002222");
  EXPECT_EQ(Default(LoginFlags::kIsSetPwd), "2");
  EXPECT_EQ(Default(LoginFlags::kCode),
            *world_.server.FindAccount("13800002222")->extra["code"].get_ptr<const std::string*>());
  EXPECT_THAT(
      Events("guest"),
      Contains(testing::Truly([](const Value& p) { return p.value("guest_action", 0) == 3; })));
  // The body: the member number "" without a table entry, the configuration version as 1.
  const auto sent = world_.server.Requests("login", "sdk/quick_upgrade.do");
  // A fatal assertion, because the expectations below read the first element.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["zunid"], "");
  EXPECT_EQ(sent[0].fields["versionCode"], 1);
  EXPECT_FALSE(sent[0].fields.contains("idCard"));
  EXPECT_FALSE(sent[0].fields.contains("realName"));
  world_.server.ExpectNoProblems();
  EXPECT_EQ(world_.stage.Facade().log.Operations(),
            (std::vector<std::string>{"setIsNoCanCallLogin"}));
}

// Runs QuickUpgrade and BindAccount through one table, as both end in a LoginCallBackBean.
// checkBool and status are checked separately since they do not move together: "10024" comes back
// with checkBool true although no account is stored, and the other refusals end as "0" with
// checkBool false.
TEST_F(AccountServicesTest, UpgradeAndBindingRepliesEndInOneVerdictEach) {
  struct Case {
    const char* name;
    bool bind;
    Reply reply;
    const char* status;
    bool checkBool;
    // The refusal's own message, the unreadable-data text, or the network toast for an answer with
    // HTTP status 500; in these cases each is shown for 2 seconds.
    std::vector<std::pair<std::string, double>> toasts;
    // The guest event's action and reason, 0 for none.
    int failAction;
    // Whether the mainland record has a name afterwards. Only a verdict of "1" stores one.
    bool stored;
  };
  const Value data = {
      {"sid", "901"}, {"token", "tk-new"}, {"bind", "0"}, {"isSetPwd", "1"}, {"age", "20"}};
  // A copy, so the cases using `data` itself are not given the member number or the tips.
  Value withMember = data;
  withMember["zunid"] = "test_7";
  withMember["destroyTip"] = "注销中";
  withMember["warnEndDate"] = "2099-01-01";
  const std::vector<Case> cases = {
      {"numeric 0", false, {.encryptData = data, .numericStatus = true}, "1", true, {}, 0, true},
      {"member number and tips", true, {.encryptData = withMember}, "1", true, {}, 0, true},
      {"0 with undecryptable data",
       false,
       {.undecryptableData = true},
       "0",
       false,
       {{BindAccountService::kUnreadableData, 2.0}},
       4,
       false},
      {"0 with data that names no account",
       true,
       {.encryptData = Value{{"token", "tk-new"}}, .numericStatus = true},
       "0",
       false,
       {{BindAccountService::kUnreadableData, 2.0}},
       8,
       false},
      {"refused upgrade",
       false,
       {.encryptData = Value::object(), .accountStatus = "10010", .message = "验证码错误"},
       "0",
       false,
       {{"验证码错误", 2.0}},
       4,
       false},
      {"refused binding",
       true,
       {.encryptData = Value::object(), .accountStatus = "10010", .message = "验证码错误"},
       "0",
       false,
       {{"验证码错误", 2.0}},
       8,
       false},
      {"10024",
       true,
       {.encryptData = Value::object(), .accountStatus = "10024"},
       "10024",
       true,
       {},
       0,
       false},
      {"no answer",
       false,
       {.status = 500},
       "0",
       false,
       {{"网络问题，请重新尝试！500", 2.0}},
       0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the record an earlier successful case has stored, which would otherwise make
    // `stored` look true in a refused one.
    SqlUtil::ClearChnLoginData();
    UserDefaults::Standard().Set(LoginFlags::kDestroyTip, "old");
    world_.notice->log.Clear();
    // The sequence compared for "10024" must hold the calls of that case alone.
    world_.stage.Facade().log.Clear();
    // Keeps the count of guest events to one per failed case.
    analytics_.ClearCalls();
    world_.server.On("login", c.bind ? "sdk/bind_account.do" : "sdk/quick_upgrade.do", c.reply);
    LoginCallBackBean r;
    if (c.bind) {
      BindQuorvelAccountBean bean;
      bean.username = "13800003333";
      bean.sid = kGuestSid;
      bean.phoneActiveKey = Secret("123456");
      r = BindAccountService().BindAccount(bean);
    } else {
      UpgradePhoneBean bean;
      bean.username = "13800003333";
      bean.sid = kGuestSid;
      bean.code = Secret("123456");
      r = BindAccountService().QuickUpgrade(bean);
    }
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.checkBool, c.checkBool);
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
    const auto guest = Events("guest");
    // A failed upgrade reports action 4 and a failed binding 8. The check is skipped for 0, so the
    // events of those cases are left open.
    if (c.failAction) {
      ASSERT_EQ(guest.size(), 1u);
      EXPECT_EQ(guest[0]["guest_action"], c.failAction);
    }
    EXPECT_EQ(SqlUtil::GetChnDataFromDb().username.has_value(), c.stored);
    if (std::string(c.status) == "10024") {
      // The account has to log in anew, so a silent logout is expected between the two
      // setIsNoCanCallLogin calls; the comparison covers the order as well as the names.
      EXPECT_EQ(
          world_.stage.Facade().log.Operations(),
          (std::vector<std::string>{"setIsNoCanCallLogin", "logoutNoTip", "setIsNoCanCallLogin"}));
    }
  }
  // The member number is stored whole and returned without its prefix; the destroy tip taken.
  const auto table = UserDefaults::Standard().Get(LoginFacts::kZunidTable).value();
  EXPECT_EQ(table["13800003333"], "test_7");
  // Each case puts "old" back and the last one, an HTTP 500, brings no tip. The next test is where
  // a tip from a reply is seen to be stored.
  EXPECT_EQ(Default(LoginFlags::kDestroyTip), "old");
}

TEST_F(AccountServicesTest, TheMemberNumberComesBackWithoutItsTestPrefix) {
  // The scripted reply keeps this apart from the server's account rules; the bean therefore needs
  // no real account and no issued code.
  world_.server.On("login", "sdk/bind_account.do",
                   {.encryptData = Value{{"sid", "901"},
                                         {"token", "t"},
                                         {"zunid", "test_7"},
                                         {"destroyTip", "注销中"},
                                         {"warnEndDate", "2099-01-01"}}});
  BindQuorvelAccountBean bean;
  bean.username = "13800003333";
  bean.phoneActiveKey = Secret("1");
  const auto r = BindAccountService().BindAccount(bean);
  ASSERT_TRUE(r.checkBool);
  // Only the returned value loses its "test_" prefix: "test_7" becomes "7" for the caller, while
  // the table below keeps "test_7" under the user name.
  EXPECT_EQ(r.zunid, "7");
  EXPECT_EQ(r.destroyTip, "注销中");
  EXPECT_EQ(r.warnEndDate, "2099-01-01");
  EXPECT_EQ(UserDefaults::Standard().Get(LoginFacts::kZunidTable).value()["13800003333"], "test_7");
  EXPECT_EQ(Default(LoginFlags::kDestroyTip), "注销中");
  EXPECT_THAT(Remembered(), Contains("13800003333"));
}

// --- Binding to an existing account --------------------------------------------------------

TEST_F(AccountServicesTest, AGuestBindsToAnExistingAccountWithTheCodeSentToItsPhone) {
  SignInGuest();
  // The target has a sid of its own, 555, unlike the guest's 801, so the result shows which
  // account the player ends up in.
  world_.server.AddAccount({.username = "13800004444", .password = "pw1234", .sid = "555"});
  PhoneBean code;
  // The phone is left empty: this request names the account, and the server files the code under
  // that user name, which is also the key used to read it back below.
  code.phone = "";
  code.username = "13800004444";
  code.area = "+86";
  code.timestamp = "1700000000";
  ASSERT_TRUE(BindAccountService().GetUseAccountBindCode(code));
  BindQuorvelAccountBean bean;
  bean.username = "13800004444";
  // The guest is identified by its sid and the account to bind to by its user name, so the two
  // must not be exchanged.
  bean.sid = kGuestSid;
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.serial = "idfa|device";
  bean.phoneActiveKey = Secret(Code("13800004444", "GUEST_UPGRADE"));
  const auto r = BindAccountService().BindAccount(bean);
  ASSERT_TRUE(r.checkBool);
  EXPECT_EQ(r.status, "1");
  EXPECT_EQ(r.userId, "555");
  // Here the player moves to an existing account, so the flag that QuickUpgrade sets to "1" stays
  // absent.
  EXPECT_FALSE(r.guestUpgrade);
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().username, "13800004444");
  // As after an upgrade, the guest record gives up its id, so it no longer points to the account
  // the player has left.
  EXPECT_EQ(SqlUtil::GetChnFastUserDataFromDb().userid, "");
  EXPECT_THAT(Remembered(), ElementsAre("13800004444"));
  const auto guest = Events("guest");
  ASSERT_EQ(guest.size(), 1u);
  EXPECT_EQ(guest[0]["guest_action"], 7);
  // A wrong code binds nothing.
  ASSERT_TRUE(BindAccountService().GetUseAccountBindCode(code));
  bean.phoneActiveKey = Secret("000000");
  EXPECT_FALSE(BindAccountService().BindAccount(bean).checkBool);
  world_.server.ExpectNoProblems();
}

// Status "10011" makes the code request answer false and opens a TipsView of type 9 instead of a
// toast. The number in it must be masked, since it belongs to an account that already has a
// record.
TEST_F(AccountServicesTest, ACodeForAnAccountPlayedHereOpensTheConflictNoticeMasked) {
  struct Case {
    std::string username;
    std::string area;
    const char* path;
    std::string shown;
  };
  // A mainland number keeps its first three and last four digits, so "13812345678" shows as
  // "138****5678". An overseas one keeps its area in clear and two digits at either end:
  // "(852)91234567" shows as "+852 91****67".
  const std::vector<Case> cases = {
      {"13812345678", "+86", "aes/message/send_phone_code", "138****5678"},
      {"(852)91234567", "+852", "aes/message/send_oversea_code", "+852 91****67"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.username);
    world_.server.On(
        "member", c.path,
        {.encryptData = Value::object(), .accountStatus = "10011", .message = "已有记录"});
    PhoneBean code;
    code.phone = "";
    code.username = c.username;
    code.area = c.area;
    EXPECT_FALSE(BindAccountService().GetUseAccountBindCode(code));
    // Settles the run loop first, as the notice is opened through it.
    platform::phone::MainRunLoop::Shared().Quiesce(5);
    const auto views = ViewManage::ShareInstance().LogicalViews();
    ASSERT_FALSE(views.empty());
    auto* tips = dynamic_cast<TipsView*>(views.back().get());
    // Fatal, because the next expectations go through the pointer, which is null when the top view
    // is of another type.
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->Type(), 9);
    // Either label may be missing and the number may be in either, so the texts are joined with ""
    // standing in for an absent label.
    const std::string text = (tips->TopTipsLabel() ? tips->TopTipsLabel()->Text() : "") +
                             (tips->BottomTipsLabel() ? tips->BottomTipsLabel()->Text() : "");
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
    // The next case looks at the top view and must not find this notice there.
    ViewManage::ShareInstance().ResetForTesting();
  }
  EXPECT_THAT(world_.notice->Toasts(), IsEmpty());
}

TEST_F(AccountServicesTest, TheCanBindCheckLearnsTheBoundPhoneOfAnAccountWithItsPassword) {
  world_.server.AddAccount({.username = "member1", .password = "pw1234", .sid = "556"});
  world_.server.SetBoundPhone("member1", "13800005555");
  BindQuorvelAccountBean bean;
  bean.username = "member1";
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.pwd = Secret(LoginWorld::DesPassword("pw1234"));
  const auto yes = BindAccountService().CanBindAccount(bean);
  EXPECT_TRUE(yes.isBind);
  EXPECT_EQ(yes.phoneNum, "13800005555");
  // Only the password changes between the two calls, so the second answer shows that the bound
  // phone is given out only with the right one.
  bean.pwd = Secret(LoginWorld::DesPassword("wrong1"));
  const auto no = BindAccountService().CanBindAccount(bean);
  EXPECT_FALSE(no.isBind);
  EXPECT_FALSE(no.phoneNum);
  // The list holds exactly one toast, which also proves that the successful check before it showed
  // none.
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("账号或密码错误", 2.0)));
  world_.server.ExpectNoProblems();
}

// RegisterUpgrade takes a password and stores no mainland record, unlike QuickUpgrade, which signs
// the new account in. The name and the password are remembered, so the player can log in with
// them.
TEST_F(AccountServicesTest, RegisterUpgradeLeavesNoMainlandRecordAndRemembersTheNewName) {
  SignInGuest();
  PhoneBean code = CodeBean("+86", "13800006666");
  ASSERT_TRUE(BindAccountService().GetRegisterAndRealCodeDynamic(code));
  UpgradePhoneBean bean;
  bean.username = "13800006666";
  bean.pwd = Secret(LoginWorld::DesPassword("newpw12"));
  bean.sid = kGuestSid;
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.code = Secret(Code("13800006666", "REGISTER_DYNAMIC"));
  ASSERT_TRUE(BindAccountService().RegisterUpgrade(bean));
  // SignInGuest stored a mainland record, so its absence here means that the upgrade has cleared
  // it.
  EXPECT_FALSE(SqlUtil::GetChnDataFromDb().username);
  EXPECT_EQ(SqlUtil::GetChnFastUserDataFromDb().username, kGuest);
  EXPECT_EQ(SqlUtil::GetChnFastUserDataFromDb().userid, "");
  EXPECT_THAT(Remembered(), ElementsAre("13800006666"));
  // The bean carried the DesPassword form and the server holds the plain text, so the password was
  // encoded in a way the server can read.
  EXPECT_EQ(world_.server.FindAccount("13800006666")->password, "newpw12");
  EXPECT_THAT(world_.notice->Toasts(),
              ElementsAre(Pair(BindAccountService::kRegisteredToast, 2.0)));
  // The password is remembered in the keychain only.
  EXPECT_THAT(SqlUtil::GetUserPwdFromDb().value(), Contains(testing::Key("13800006666")));
  // nullopt means the key is absent altogether; an empty dictionary under it would fail as well.
  EXPECT_EQ(UserDefaults::Standard().Get(SqlUtil::kUserPwdDict), std::nullopt);
  world_.server.ExpectNoProblems();
}

// --- Phone binding --------------------------------------------------------------------------

TEST_F(AccountServicesTest, TheBoundPhoneQueryAnswersOneOfThreeStates) {
  struct Case {
    const char* name;
    // nullopt leaves the server to answer from its own accounts, here with the phone bound below.
    std::optional<Reply> reply;
    BindPhoneService::State state;
    std::optional<std::string> phone;
    std::vector<std::pair<std::string, double>> toasts;
  };
  // The account is needed by the unscripted case, which runs first, before On puts a fixed reply
  // on the endpoint.
  world_.server.AddAccount({.username = "p1", .password = "pw1234", .sid = "1"});
  world_.server.SetBoundPhone("p1", "13800007777");
  // "70005" is told apart from an ordinary refusal: it gives kLimited, while "10002" gives
  // kNotBound, and both show their message. Undecryptable data counts as not bound and shows
  // nothing.
  const std::vector<Case> cases = {
      {"bound", std::nullopt, BindPhoneService::State::kBound, "13800007777", {}},
      {"not bound",
       Reply{.encryptData = Value{{"isBind", false}}},
       BindPhoneService::State::kNotBound,
       std::nullopt,
       {}},
      {"numeric 0",
       Reply{.encryptData = Value{{"isBind", true}, {"phone", "1"}}, .numericStatus = true},
       BindPhoneService::State::kBound,
       "1",
       {}},
      {"undecryptable",
       Reply{.undecryptableData = true},
       BindPhoneService::State::kNotBound,
       std::nullopt,
       {}},
      {"70005",
       Reply{.encryptData = Value::object(), .accountStatus = "70005", .message = "查询过于频繁"},
       BindPhoneService::State::kLimited,
       std::nullopt,
       {{"查询过于频繁", 2.0}}},
      {"refused",
       Reply{.encryptData = Value::object(), .accountStatus = "10002", .message = "账号不存在"},
       BindPhoneService::State::kNotBound,
       std::nullopt,
       {{"账号不存在", 2.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.notice->log.Clear();
    if (c.reply) world_.server.On("member", "aes/phone/get_bind_status", *c.reply);
    PhoneBean query;
    query.username = "p1";
    const PhoneBean answer = BindPhoneService().GetPhoneBind(query);
    // The state is worked out from the returned bean itself, so a caller can tell the three apart
    // without a further request.
    EXPECT_EQ(BindPhoneService::StateOf(answer), c.state);
    EXPECT_EQ(answer.phone, c.phone);
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
  }
  world_.server.ExpectNoProblems();
}

TEST_F(AccountServicesTest, APhoneIsBoundWithTheCodeOfItsArea) {
  world_.server.AddAccount({.username = "p2", .password = "pw1234", .sid = "2"});
  struct Case {
    // nullopt stands for a bean without an area, which must be handled as a mainland number and
    // get the "BIND" kind.
    std::optional<std::string> area;
    std::string number;
    const char* kind;
  };
  for (const Case& c : {Case{std::nullopt, "13800008888", "BIND"},
                        Case{"+852", "91234568", "BIND_PHONE_OVERSEA"}}) {
    SCOPED_TRACE(c.kind);
    PhoneBean code;
    // The same text is used to request the code, to bind and to read the code back, so the three
    // agree on "(852)91234568" for the overseas number.
    code.phone = PhoneBean::PhoneFor(c.area, c.number);
    code.username = "";
    code.area = c.area;
    code.timestamp = "1700000000";
    ASSERT_TRUE(BindPhoneService().GetBindPhoneCode(code));
    PhoneBean bind;
    bind.username = "p2";
    bind.phone = code.phone;
    bind.phoneActiveKey = Secret("000000");
    // The wrong code goes first, while the number is not yet bound, so a later success cannot hide
    // a refusal that failed to happen.
    EXPECT_FALSE(BindPhoneService().BindPhone(bind));
    // A second request gives the successful attempt a code of its own, whatever the failed attempt
    // did to the first.
    ASSERT_TRUE(BindPhoneService().GetBindPhoneCode(code));
    bind.phoneActiveKey = Secret(Code(*code.phone, c.kind));
    EXPECT_TRUE(BindPhoneService().BindPhone(bind));
    // Both cases bind to p2, so the second also shows that a new number takes the place of the one
    // bound before.
    EXPECT_EQ(world_.server.BoundPhoneOf("p2"), code.phone);
  }
  // One toast for the wrong code of each case; the successful requests and bindings add none.
  EXPECT_THAT(world_.notice->Toasts(),
              ElementsAre(Pair("验证码错误", 2.0), Pair("验证码错误", 2.0)));
  world_.server.ExpectNoProblems();
}

// --- Passwords ------------------------------------------------------------------------------

TEST_F(AccountServicesTest, TheAccountQueryTellsAMissingAccountFromAnUnknownAnswer) {
  world_.server.AddAccount({.username = "(852)tom", .password = "pw1234", .sid = "3"});
  struct Case {
    const char* name;
    std::string username;
    std::optional<Reply> reply;
    FindPwdService::Existence existence;
  };
  // The first two cases have no scripted reply and must stay ahead of the others, because On
  // changes what this endpoint answers. A failed request, a refusal and a reply without "isExists"
  // all give kUnknown, so none of them is taken for a missing account.
  const std::vector<Case> cases = {
      {"exists", "(852)tom", std::nullopt, FindPwdService::Existence::kExists},
      {"missing", "nobody", std::nullopt, FindPwdService::Existence::kMissing},
      {"no isExists", "(852)tom", Reply{.encryptData = Value::object()},
       FindPwdService::Existence::kUnknown},
      {"no answer", "(852)tom", Reply{.status = 502}, FindPwdService::Existence::kUnknown},
      {"refused", "(852)tom",
       Reply{.encryptData = Value::object(), .accountStatus = "10009", .message = "稍后再试"},
       FindPwdService::Existence::kUnknown},
      {"numeric 0", "(852)tom",
       Reply{.encryptData = Value{{"isExists", true}}, .numericStatus = true},
       FindPwdService::Existence::kExists},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) world_.server.On("member", "aes/user/check_user_exists", *c.reply);
    FindPwdBean bean;
    bean.username = c.username;
    EXPECT_EQ(FindPwdService().CheckUserExistence(bean), c.existence);
  }
  world_.server.ExpectNoProblems();
}

TEST_F(AccountServicesTest, AResetNeedsTheCodeSentToTheBoundPhoneAndForgetsTheOldPassword) {
  world_.server.AddAccount({.username = "tom", .password = "oldpw1", .sid = "4"});
  world_.server.SetBoundPhone("tom", "(852)91234569");
  SqlUtil::SaveUserPwd(Secret(LoginWorld::DesPassword("oldpw1")), "tom");
  // A password of another user and a fast account of a third are stored as well, to show that the
  // reset touches only what belongs to tom.
  SqlUtil::SaveUserPwd(Secret("kept"), "other");
  LoginBean fast = LoginBean::Init();
  fast.username = "somebody";
  fast.userpwd = Secret("theirs");
  fast.userid = "9";
  SqlUtil::SaveFastUserData(fast);
  PhoneBean code;
  code.phone = "(852)91234569";
  code.username = "tom";
  code.area = "+852";
  code.timestamp = "1700000000";
  ASSERT_TRUE(FindPwdService().GetFindPwdCode(code));
  EXPECT_EQ(world_.server.Requests("member", "aes/message/send_oversea_code").back().fields["type"],
            "PWD_BACK_OVERSEA");
  // The reset names the account, the phone and the code together, and each has to fit the others
  // for the server to accept it.
  FindPwdBean bean;
  bean.username = "tom";
  bean.phoneNum = "(852)91234569";
  bean.nPwd = Secret(LoginWorld::DesPassword("newpw1"));
  bean.phoneActiveKey = Secret("000000");
  EXPECT_FALSE(FindPwdService().ResetPwd(bean));
  // A refused reset must leave the remembered password alone, since the old one is still valid on
  // the server.
  EXPECT_THAT(SqlUtil::GetUserPwdFromDb().value(), Contains(testing::Key("tom")));
  ASSERT_TRUE(FindPwdService().GetFindPwdCode(code));
  bean.phoneActiveKey = Secret(Code("(852)91234569", "PWD_BACK_OVERSEA"));
  EXPECT_TRUE(FindPwdService().ResetPwd(bean));
  EXPECT_EQ(world_.server.FindAccount("tom")->password, "newpw1");
  const auto remembered = SqlUtil::GetUserPwdFromDb().value();
  EXPECT_FALSE(remembered.contains("tom"));
  EXPECT_TRUE(remembered.contains("other"));
  // The fast record belongs to "somebody", so it keeps its password; the test below covers the
  // record whose name matches.
  EXPECT_EQ(SqlUtil::GetFastUserDataFromDb().userpwd->Reveal(), "theirs");
  const auto passcode = Events("passcode");
  // One event for the refusal and one for the success, in that order. They are read before the
  // third attempt, which would change the count.
  ASSERT_EQ(passcode.size(), 2u);
  EXPECT_EQ(passcode[0]["passcode_action"], 4);
  EXPECT_EQ(passcode[0]["passcode_fail_reason"], "验证码错误");
  EXPECT_EQ(passcode[1]["passcode_action"], 3);
  // A code sent to another phone does not reset it.
  code.phone = "(852)90000000";
  // This code is genuine and fits the number given with it, but the number is not the one bound to
  // tom, so only the binding can be the reason for the refusal.
  ASSERT_TRUE(FindPwdService().GetFindPwdCode(code));
  bean.phoneNum = "(852)90000000";
  bean.phoneActiveKey = Secret(Code("(852)90000000", "PWD_BACK_OVERSEA"));
  EXPECT_FALSE(FindPwdService().ResetPwd(bean));
  world_.server.ExpectNoProblems();
}

TEST_F(AccountServicesTest, TheFastAccountOfTheResetAccountTakesItsNewPassword) {
  world_.server.AddAccount({.username = "13800009999", .password = "oldpw1", .sid = "5"});
  world_.server.SetBoundPhone("13800009999", "13800009999");
  LoginBean fast = LoginBean::Init();
  fast.username = "13800009999";
  fast.userpwd = Secret("old");
  fast.userid = "5";
  SqlUtil::SaveFastUserData(fast);
  PhoneBean code;
  code.phone = "13800009999";
  code.username = "13800009999";
  // An empty area is handled like the mainland one: the code is found under the kind "PWD_BACK"
  // and not "PWD_BACK_OVERSEA".
  code.area = "";
  ASSERT_TRUE(FindPwdService().GetFindPwdCode(code));
  FindPwdBean bean;
  bean.username = "13800009999";
  bean.phoneNum = "13800009999";
  bean.nPwd = Secret(LoginWorld::DesPassword("newpw1"));
  bean.phoneActiveKey = Secret(Code("13800009999", "PWD_BACK"));
  ASSERT_TRUE(FindPwdService().ResetPwd(bean));
  // The record takes the encoded form just as the bean carried it, not the plain text.
  EXPECT_EQ(SqlUtil::GetFastUserDataFromDb().userpwd->Reveal(), LoginWorld::DesPassword("newpw1"));
}

TEST_F(AccountServicesTest, AFirstPasswordNeedsTheLoginsCodeAndGoesOnlyToThatAccountsRecord) {
  // The account has no password and holds the code that SetPwd must send back; that code takes the
  // place of one sent to a phone.
  world_.server.AddAccount(
      {.username = "13800001010", .password = "", .sid = "6", .extra = {{"code", "c-first"}}});
  struct Case {
    const char* name;
    std::string recordName;
    std::string code;
    bool answer;
    bool recordTakesIt;
    int action;
  };
  // The refused case comes first, while the account still has no password; the second then sets
  // it. Neither may write to the local record: the first because the server refused, the second
  // because the record belongs to "someone".
  const std::vector<Case> cases = {
      {"wrong code", "13800001010", "c-other", false, false, 8},
      {"another user's record", "someone", "c-first", true, false, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    analytics_.ClearCalls();
    world_.notice->log.Clear();
    LoginBean record = LoginBean::Init();
    record.username = c.recordName;
    record.userid = "6";
    record.token = Secret("t");
    // Starts empty, so a password written to the record by mistake shows up in the check below.
    record.userpwd = Secret("");
    SqlUtil::SaveChnLoginData(record);
    FindPwdBean bean;
    bean.username = "13800001010";
    bean.nPwd = Secret(LoginWorld::DesPassword("first1"));
    bean.phoneActiveKey = Secret(c.code);
    EXPECT_EQ(FindPwdService().SetPwd(bean), c.answer);
    const auto stored = SqlUtil::GetChnDataFromDb();
    EXPECT_EQ(stored.username, c.recordName);
    EXPECT_EQ(stored.userpwd && !stored.userpwd->empty(), c.recordTakesIt);
    const auto passcode = Events("passcode");
    // Holds because the calls are cleared at the start of each case; a success reports action 7
    // and a refusal 8.
    ASSERT_EQ(passcode.size(), 1u);
    EXPECT_EQ(passcode[0]["passcode_action"], c.action);
  }
  // The account's own record takes the password (into the keychain's remembered passwords).
  world_.server.AddAccount(
      {.username = "13800001011", .password = "", .sid = "7", .extra = {{"code", "c2"}}});
  LoginBean record = LoginBean::Init();
  record.username = "13800001011";
  record.userid = "7";
  record.token = Secret("t");
  SqlUtil::SaveChnLoginData(record);
  FindPwdBean bean;
  bean.username = "13800001011";
  bean.nPwd = Secret(LoginWorld::DesPassword("first2"));
  bean.phoneActiveKey = Secret("c2");
  ASSERT_TRUE(FindPwdService().SetPwd(bean));
  // The record itself keeps only a marker; the encoded password lies under the user name in the
  // remembered passwords, so reading the record alone does not yield it.
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().userpwd->Reveal(), SqlUtil::kPasswordMarker);
  EXPECT_EQ(SqlUtil::GetUserPwdFromDb().value().at("13800001011").Reveal(),
            LoginWorld::DesPassword("first2"));
  // The server holds the plain text, so the encoded password was sent in a form it can read.
  EXPECT_EQ(world_.server.FindAccount("13800001011")->password, "first2");
  world_.server.ExpectNoProblems();
}

}  // namespace
}  // namespace accountsdk
