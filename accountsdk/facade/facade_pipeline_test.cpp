/*
 * Feeds login results to the facade's LoginCallBack and checks which panels end up on the
 * ViewManage stack, what each PanelOrder carries, and when the game receives the "login" text. A
 * test builds a FacadeWorld, stores an account, sets consent and defaults, calls LoginCallBack,
 * and then calls Settle before it looks. By default the world's recording panels stand in, so
 * orders can be read back from w.panels. Tests that construct a FacadePanelFactory after the world
 * get real panels instead and close them by their own buttons. A login with nothing due reaches
 * the game at once; otherwise the panels hold it until the last one closes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accountsdk/compliance/real_name_guide_view.h"
#include "accountsdk/compliance/real_name_view_v24.h"
#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/facade_fixture/facade_world.h"
#include "testing/panel_fixture/recording_panel_factory.h"

namespace accountsdk {
namespace {

using platform::phone::UserDefaults;
using platform::phone::Value;
using testing_support::FacadeWorld;

// What the stack shows, bottom first: a panel's class, and a tip's type after a colon.
std::vector<std::string> Stack() {
  std::vector<std::string> out;
  for (const auto& view : ViewManage::ShareInstance().LogicalViews()) {
    auto* panel = dynamic_cast<QVBaseView*>(view.get());
    // A view that is no QVBaseView still takes its place as "?", so an unexpected one breaks the
    // comparison instead of dropping out of the list.
    std::string name = panel ? panel->ClassName() : "?";
    if (auto* tips = dynamic_cast<TipsView*>(view.get()))
      name += ":" + std::to_string(tips->Type());
    out.push_back(name);
  }
  return out;
}

// Starts from status "1" for user 501 with an empty real-name state and lays the given members
// over it. A null member removes its key: {"realNameAuth", nullptr} leaves only status and userId,
// which is how a test tells an absent state from an empty one. Equal members give equal text, so a
// test may build the text again to compare.
std::string LoginText(Value members) {
  Value json = {{"status", "1"}, {"userId", "501"}, {"realNameAuth", ""}};
  json.update(members);
  // The update above has already copied the nulls into json, so they have to be erased by key
  // here; otherwise the facade would see a null value instead of an absent member.
  for (auto it = members.begin(); it != members.end(); ++it) {
    if (it->is_null()) json.erase(it.key());
  }
  return json.dump();
}

// The stored mainland account the pipeline asks about: a registered one, or the guest.
void StoreAccount(bool guest) {
  // The id matches the userId that LoginText puts in by default. An ASSERT in this helper returns
  // from the helper only: a failed save marks the test as failed, but the caller still runs on.
  LoginBean bean;
  bean.userid = "501";
  bean.username = guest ? "guest501" : "player1";
  bean.token = platform::phone::Secret("t");
  ASSERT_TRUE(SqlUtil::SaveChnLoginData(bean));
  // What marks the stored account as the guest is the temporary user name being equal to its
  // username, "guest501" in both places.
  if (guest) {
    ASSERT_TRUE(SqlUtil::SaveTempUserName("guest501"));
  }
}

// One row of the table below. Members a row leaves out keep these defaults: a registered account,
// no flags, the agreement accepted, an empty stack and nothing delivered.
struct PipelineCase {
  const char* name;
  Value login;
  bool guest = false;
  // Written to UserDefaults one key at a time before the login arrives.
  Value flags = Value::object();
  bool agreementAccepted = true;
  // The stack afterwards, bottom first, and whether the facade delivered the result itself.
  std::vector<std::string> stack = {};
  bool delivered = false;
};

TEST(FacadePipelineTest, TheDuePanelsStackUpAndOnlyAnEmptyListDeliversAtOnce) {
  // The usableTime rows mark the borders: "250" and "3600" both bring TipsView:4, "0.5" brings no
  // play-time panel, and the text "(null)" counts as not given, which lets the deletion tip
  // through. The guest row with "0.5" caches the same notice as the three-panel row yet expects no
  // TipsView:7, so the guide really does displace a notice that was due.
  const PipelineCase cases[] = {
      {.name = "a cancelled login goes to the game at once, whatever is due",
       .login = {{"status", "2"}, {"usableTime", "250"}},
       .agreementAccepted = false,
       .delivered = true},
      {.name = "nothing due", .login = Value::object(), .delivered = true},
      {.name = "the agreement first and alone",
       .login = {{"usableTime", "250"}},
       .agreementAccepted = false,
       .stack = {"ShowProtocolView"}},
      {.name = "SHOWPROTOCOL 2 skips the agreement",
       .login = Value::object(),
       .flags = {{"SHOWPROTOCOL", "2"}},
       .agreementAccepted = false,
       .delivered = true},
      {.name = "250 s left: under five minutes",
       .login = {{"usableTime", "250"}},
       .stack = {"TipsView:4"}},
      {.name = "0.5 s left, registered: no play-time panel",
       .login = {{"usableTime", "0.5"}},
       .delivered = true},
      {.name = "0.5 s left, guest: only the guide, pushed alone",
       .login = {{"usableTime", "0.5"}, {"tip", "请实名"}},
       .guest = true,
       .flags = {{"NOTICECID", "n1"},
                 {"NOTICECONTENT", {{"noticeId", "n1"}, {"title", "公告"}, {"content", "c"}}}},
       .stack = {"RealNameGuideView"}},
      {.name = "no play time given: the deletion tip",
       .login = {{"usableTime", "(null)"}, {"destroyTip", "账号将注销"}},
       .stack = {"TipsView:3"}},
      {.name = "the cached notice, then the play time, then the re-check on top",
       .login = {{"usableTime", "3600"}},
       .flags = {{"NOTICECID", "n1"},
                 {"NOTICECONTENT", {{"noticeId", "n1"}, {"title", "公告"}, {"content", "c"}}},
                 {"REAUTHTIP", "1"}},
       .stack = {"TipsView:7", "TipsView:4", "RealNameGuideView"}},
      {.name = "real-name state absent: verification for an account",
       .login = {{"realNameAuth", nullptr}},
       .stack = {"RealNameViewV24"}},
      {.name = "real-name state absent: the guide for a guest",
       .login = {{"realNameAuth", nullptr}},
       .guest = true,
       .stack = {"RealNameGuideView"}},
      {.name = "real-name state 2: register and verify for a guest",
       .login = {{"realNameAuth", "2"}},
       .guest = true,
       .stack = {"RegisterAndRealNameView"}},
  };
  for (const PipelineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows rely on a new world starting clean: the third expects the agreement to be asked for
    // although the second has just accepted it.
    FacadeWorld w;
    StoreAccount(c.guest);
    // Has to come before the login. Without it the agreement is the only panel on the stack and
    // hides whatever else the row means to test.
    if (c.agreementAccepted) CHNGDPRManage::AddProtocol();
    for (const auto& [key, value] : c.flags.items()) UserDefaults::Standard().Set(key, value);
    const std::string text = LoginText(c.login);
    w.sdk->LoginCallBack(text);
    w.Settle();
    EXPECT_EQ(Stack(), c.stack);
    // Compares the whole list, so a second delivery, changed text, or a result sent while panels
    // still wait would each fail.
    EXPECT_EQ(w.game.Texts("login"),
              c.delivered ? std::vector<std::string>{text} : std::vector<std::string>{});
  }
}

// Both values lead to the same panel type and differ in wording only: 250 s is below 300 s and
// gets the "under 5 minutes" text, while 3600 s is shown as 3600 / 60 = 60 minutes.
TEST(FacadePipelineTest, ThePlayTimeTipCountsMinutes) {
  const std::pair<const char*, const char*> cases[] = {
      {"250", "您的账号即将无法登录，游戏剩余时长已不足5分钟"},
      {"3600", "您今日的剩余游戏时长还有60分钟"},
  };
  for (const auto& [seconds, tip] : cases) {
    SCOPED_TRACE(seconds);
    FacadeWorld w;
    StoreAccount(false);
    CHNGDPRManage::AddProtocol();
    w.sdk->LoginCallBack(LoginText({{"usableTime", seconds}}));
    w.Settle();
    auto views = ViewManage::ShareInstance().LogicalViews();
    ASSERT_EQ(views.size(), 1U);
    auto* tips = dynamic_cast<TipsView*>(views[0].get());
    ASSERT_NE(tips, nullptr);
    // Searches for the tip instead of comparing the full label, which leaves room for other text
    // around it.
    EXPECT_NE(tips->TopTipsLabel()->Text().find(tip), std::string::npos)
        << tips->TopTipsLabel()->Text();
  }
}

TEST(FacadePipelineTest, TheLastPanelHandsTheResultToTheGameOnce) {
  FacadeWorld w;
  StoreAccount(false);
  CHNGDPRManage::AddProtocol();
  const std::string text = LoginText({{"usableTime", "3600"}});
  w.sdk->LoginCallBack(text);
  w.Settle();
  auto* tips = dynamic_cast<TipsView*>(ViewManage::ShareInstance().LogicalViews().back().get());
  ASSERT_NE(tips, nullptr);
  // The login must still be held here. Without this check, a result delivered early and not
  // repeated on the click would pass the final comparison.
  EXPECT_TRUE(w.game.Texts("login").empty());
  tips->SureBtnClick();
  w.Settle();
  EXPECT_EQ(w.game.Texts("login"), std::vector<std::string>{text});
}

// Neither consent is stored, so both panels are due. The pop-up is made during Start and the
// agreement only when the login arrives, yet the later one has to go beneath.
TEST(FacadePipelineTest, TheAgreementStaysUnderTheStartUpPrivacyPopUp) {
  FacadeWorld w;
  StoreAccount(false);
  ASSERT_TRUE(w.Start());  // no consent yet: the start-up pop-up is held
  ASSERT_EQ(w.sdk->AllViews().size(), 1U);
  w.sdk->LoginCallBack(LoginText(Value::object()));
  w.Settle();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"ShowProtocolView", "ProtocolPrivacyPopView"}));
  // Start ordered the pop-up first, so the last recorded order is the agreement. It reports to the
  // facade, not to the game's delegate.
  const PanelOrder& agreement = w.panels.orders.back();
  EXPECT_EQ(agreement.from, 2);
  EXPECT_EQ(agreement.type, 3);
  EXPECT_EQ(agreement.text, "license");
  EXPECT_EQ(agreement.delegateCallback, w.sdk.get());
}

// With ISSETPWD at "3", the first four logins go straight through and the fifth is held behind the
// suggestion, hence four deliveries for five logins. One world serves the whole loop because the
// count has to survive from login to login.
TEST(FacadePipelineTest, TheFifthPasswordlessLoginSuggestsAPassword) {
  FacadeWorld w;
  StoreAccount(false);
  CHNGDPRManage::AddProtocol();
  UserDefaults::Standard().Set("ISSETPWD", "3");
  for (int login = 1; login <= 5; ++login) {
    SCOPED_TRACE(login);
    // Each login begins with an empty stack, so the final check sees only what the fifth one put
    // up.
    ViewManage::ShareInstance().PopAllViews();
    w.sdk->LoginCallBack(LoginText(Value::object()));
    w.Settle();
  }
  EXPECT_EQ(Stack(), std::vector<std::string>{"AskSetPwdView"});
  EXPECT_EQ(w.panels.orders.back().type, 1);
  EXPECT_EQ(w.game.Count("login"), 4U);
}

TEST(FacadePipelineTest, ABoundPhoneWithAnAreaShowsTheAreaAndKeepsTheNumber) {
  FacadeWorld w;
  StoreAccount(false);
  CHNGDPRManage::AddProtocol();
  // The reply must be in place before the login, since the bind status decides the order's type: 2
  // for this bound phone, 3 in the next test.
  w.world.server.On("member", "aes/phone/get_bind_status",
                    {.encryptData = Value{{"isBind", "1"}, {"phone", "(852)91234567"}}});
  w.sdk->LoginCallBack(LoginText({{"realNameAuth", "0"}}));
  w.Settle();
  ASSERT_EQ(Stack(), std::vector<std::string>{"RealNameViewV24"});
  const PanelOrder& order = w.panels.orders.back();
  EXPECT_EQ(order.type, 2);
  // "(852)91234567" is split in two: the area goes into the hint as "+852 " before the masked
  // number, and phoneNum keeps the bare, unmasked "91234567".
  EXPECT_EQ(order.text, "实名认证账号：+852 " + MobileUtil::GetMaskUserName("91234567"));
  EXPECT_EQ(order.phoneNum, "91234567");
  EXPECT_EQ(order.callBackStr, LoginText({{"realNameAuth", "0"}}));
}

TEST(FacadePipelineTest, ALimitedPhoneQueryIsNoBoundPhone) {
  // "70005" (too many queries) answers neither bound nor free: the real-name entry asks for the
  // phone (type 3), and the game hears "not bound".
  FacadeWorld w;
  StoreAccount(false);
  CHNGDPRManage::AddProtocol();
  w.world.server.On("member", "aes/phone/get_bind_status",
                    {.encryptData = Value::object(), .accountStatus = "70005", .times = 0});
  // Parsed before comparing, so the order of the keys in the message does not matter.
  EXPECT_EQ(Value::parse(w.sdk->GetPhoneBindMessage().value_or("")),
            (Value{{"bindPhone", "0"}, {"status", "2"}}));
  w.sdk->LoginCallBack(LoginText({{"realNameAuth", "0"}}));
  w.Settle();
  ASSERT_EQ(Stack(), std::vector<std::string>{"RealNameViewV24"});
  EXPECT_EQ(w.panels.orders.back().type, 3);
  EXPECT_EQ(w.panels.orders.back().phoneNum, "");
}

// No agreement has been accepted here either, yet the stack stays empty: text that does not parse
// ends the handling before any panel is considered.
TEST(FacadePipelineTest, AnUnreadableLoginOnlyToasts) {
  FacadeWorld w;
  w.sdk->LoginCallBack("{not json");
  w.Settle();
  EXPECT_TRUE(w.game.Texts("login").empty());
  EXPECT_TRUE(Stack().empty());
}

// Keeps the first three digits, puts four stars in place of the next four, and appends what
// follows. "1380000" has nothing left after the stars, "13800" still gets all four although only
// two digits remain, and "138" has nothing to hide and comes back unchanged.
TEST(FacadePipelineTest, MaskingAShortBoundPhoneStaysInsideIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"13800001234", "138****1234"}, {"1380000", "138****"}, {"13800", "138****"}, {"138", "138"}};
  for (const auto& [phone, masked] : cases) {
    EXPECT_EQ(QuorvelSDKImpl::MaskBoundPhone(phone), masked) << phone;
  }
}

// Every panel the facade can order is one the real factory makes: a missing branch would leave
// the order unanswered (the recording factory of the other tests makes a stub of any name).
TEST(FacadePipelineTest, TheRealFactoryMakesEveryPanelTheFacadeOrders) {
  FacadeWorld w;
  // Built after the world so that it takes the place of the world's recording panels; declared
  // later, it is also destroyed first.
  FacadePanelFactory real;
  StoreAccount(false);
  // This list is kept by hand, so a new PanelOrder name is covered only once it is added here.
  for (const char* name : {PanelOrder::kProtocolPrivacyPopView, PanelOrder::kShowProtocolView,
                           PanelOrder::kAskSetPwdView, PanelOrder::kRealNameGuideView,
                           PanelOrder::kRegisterAndRealNameView, PanelOrder::kRealNameViewV24,
                           PanelOrder::kBindIdentityView1, PanelOrder::kGuestAccountCenterView,
                           PanelOrder::kAccountCenterView, PanelOrder::kTemporaryAccountCenterView,
                           PanelOrder::kFBindView, PanelOrder::kFAccountCenterView,
                           PanelOrder::kPrivacyProtocolView}) {
    SCOPED_TRACE(name);
    PanelOrder order;
    order.name = name;
    order.delegateCallback = &w.game;
    const std::shared_ptr<QVBaseView> panel = FacadePanels::Current().Make(order);
    // A name the factory has no branch for answers nullptr, and the assertion stops the test
    // before ClassName is called on it.
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->ClassName(), name);
  }
}

}  // namespace
}  // namespace accountsdk

namespace accountsdk {
namespace {

// With the facade's own panels: the real-name panels the pipeline routes into, and the login
// result reaching the game once, from the last panel to close.
TEST(FacadePipelineTest, TheRealNamePanelsHandTheLoginOnFromTheLastPanelOnly) {
  // The first row runs like this: back on RealNameViewV24 uncovers TipsView:4 with nothing
  // delivered, then the tip's button closes the last panel and the game gets the original text.
  struct Case {
    const char* name;
    Value login;
    bool guest;
    std::vector<std::string> stack;
  };
  const std::vector<Case> cases = {
      {"not verified, with a play-time tip beneath",
       {{"realNameAuth", "0"}, {"usableTime", "3600"}},
       false,
       {"TipsView:4", "RealNameViewV24"}},
      {"a guest not verified", {{"realNameAuth", "0"}}, true, {"RealNameGuideView"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeWorld w;
    FacadePanelFactory real;
    StoreAccount(c.guest);
    CHNGDPRManage::AddProtocol();
    const std::string text = LoginText(c.login);
    w.sdk->LoginCallBack(text);
    w.Settle();
    ASSERT_EQ(Stack(), c.stack);
    // Each panel closes the way that lets the login go on; only the last one hands it on.
    while (!ViewManage::ShareInstance().LogicalViews().empty()) {
      // Checked before each close, so a lower panel still waiting proves that the one above it did
      // not hand the login on.
      EXPECT_TRUE(w.game.Texts("login").empty());
      // Copies the smart pointer, which keeps the panel alive while its own click takes it off the
      // stack.
      auto top = ViewManage::ShareInstance().LogicalViews().back();
      if (auto* entry = dynamic_cast<RealNameViewV24*>(top.get())) {
        EXPECT_EQ(entry->Type(), 3u);
        EXPECT_EQ(entry->AuthType(), 0u);
        entry->BackButtonClick();
      } else if (auto* guide = dynamic_cast<RealNameGuideView*>(top.get())) {
        EXPECT_EQ(guide->Type(), 0u);
        guide->NextBtnClick();
      } else if (auto* tips = dynamic_cast<TipsView*>(top.get())) {
        tips->SureBtnClick();
      } else {
        FAIL() << "an unexpected panel";
        break;
      }
      // Lets the close finish before the loop looks at the stack again; otherwise the same panel
      // could be clicked twice.
      w.Settle();
    }
    EXPECT_EQ(w.game.Texts("login"), std::vector<std::string>{text});
  }
}

// State "2" makes the back button mean something else than state "0" does above: the held login is
// dropped, the main login panel opens, and the game hears a logout.
TEST(FacadePipelineTest, ARequiredVerificationLogsOutOnBack) {
  FacadeWorld w;
  FacadePanelFactory real;
  StoreAccount(false);
  CHNGDPRManage::AddProtocol();
  w.sdk->LoginCallBack(LoginText({{"realNameAuth", "2"}}));
  w.Settle();
  ASSERT_EQ(Stack(), std::vector<std::string>{"RealNameViewV24"});
  auto* entry =
      dynamic_cast<RealNameViewV24*>(ViewManage::ShareInstance().LogicalViews().back().get());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->AuthType(), 2u);
  EXPECT_EQ(entry->HintLable()->Text(), "实名认证");
  entry->BackButtonClick();
  w.Settle();
  EXPECT_EQ(Stack(), std::vector<std::string>{"MainLoginView"});
  // Moves the clock on so that delayed work, be it the logout notice or a stray login, has run
  // before both are counted.
  platform::phone::MainRunLoop::Shared().AdvanceClock(1);
  w.Settle();
  EXPECT_TRUE(w.game.Texts("login").empty());
  EXPECT_EQ(w.game.Count("logout"), 1u);
}

}  // namespace
}  // namespace accountsdk
