// Where the real-name panels lead against the local member server: the entry panel's direct
// binding and its hand-over, its back control by authType, the guidance panel's ways forward
// and back, the identity binding's result for the game, the tips panel's two roads, and the
// held login result reaching the game once, from the last panel.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/compliance/bind_identity_view1.h"
#include "accountsdk/compliance/real_name_guide_view.h"
#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/compliance/real_name_tips_view.h"
#include "accountsdk/compliance/real_name_view_v24.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/ui/held_login_result.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/recording_panel_factory.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;
using testing_support::RecordingPanelFactory;

constexpr const char* kRoutingValidId = "11010519491231002X";
constexpr const char* kHeld = R"({"status":"1","userId":"501","realNameAuth":"0"})";

// The game's side of the panels: each result recorded.
struct RoutingGame : QuorvelCallBackDelegate {
  bool LoginCallBack(const std::string& t) override {
    logins.push_back(t);
    return true;
  }
  bool BindIdCardCallBack(const std::string& t) override {
    bindings.push_back(t);
    return true;
  }
  std::vector<std::string> logins;
  std::vector<std::string> bindings;
};

class RealNameRoutingTest : public ::testing::Test {
 protected:
  // "player1" signed in against the server: its record holds the token the server issued.
  RealNameRoutingTest() {
    world_.server.AddAccount({.username = "player1", .password = "secret1", .sid = "501"});
    LoginBean bean = LoginBean::Init();
    bean.username = "player1";
    bean.userpwd = Secret(LoginWorld::DesPassword("secret1"));
    bean.area = "+86";
    EXPECT_TRUE(LoginService().SdkLogin(bean).checkBool);
    // No re-verification pending unless a test asks for one.
    UserDefaults::Standard().Set("REAUTHTIP", std::string());
  }
  template <typename T>
  std::shared_ptr<T> Push(std::shared_ptr<T> panel) {
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }
  std::shared_ptr<RealNameViewV24> Entry(uint64_t type, uint64_t authType) {
    auto panel = QVBaseView::Create<RealNameViewV24>(type);
    panel->SetAuthType(authType);
    panel->SetDelegateCallback(&game_);
    panel->SetCallBackStr(kHeld);
    panel->SetPhoneNum("13812345678");
    panel->RealNameText()->SetText(" 张三 ");
    panel->IdCardText()->SetText(std::string(" ") + kRoutingValidId + " ");
    return panel;
  }
  void Settle() {
    ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20));
    world_.stage.Pump();
  }
  std::vector<std::string> FacadeOps() { return world_.stage.Facade().log.Operations(); }
  std::size_t Stack() { return ViewManage::ShareInstance().LogicalViews().size(); }

  LoginWorld world_;
  RecordingPanelFactory factory_;
  RoutingGame game_;
};

TEST_F(RealNameRoutingTest, ABoundPhoneWithoutAReverificationBindsAtOnceAndLogsInAgain) {
  Push(Entry(2, 0))->RegisterBtnClick();
  Settle();
  const auto requests = world_.server.Requests("member", "aes/id_card/bind");
  ASSERT_EQ(requests.size(), 1u);
  const Value& f = requests[0].fields;
  EXPECT_EQ(f.value("username", ""), "player1");
  EXPECT_EQ(f.value("realName", ""), "张三");
  EXPECT_EQ(f.value("idCard", ""), kRoutingValidId);
  EXPECT_EQ(f.value("sid", ""), "501");
  EXPECT_EQ(f.value("token", ""), SqlUtil::GetChnDataFromDb().Token().Reveal());
  EXPECT_EQ(Stack(), 0u);
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(RealNameRules::kBound, 1.5)));
  EXPECT_THAT(FacadeOps(), ::testing::Contains("login"));
  // The game hears of it through that login, not through a binding callback.
  EXPECT_THAT(game_.bindings, IsEmpty());
  EXPECT_THAT(game_.logins, IsEmpty());
}

TEST_F(RealNameRoutingTest, TheOtherCasesHandTheCheckedInputsToTheBindPhoneStep) {
  struct Case {
    uint64_t type;
    const char* reAuthTip;
  };
  for (const Case c :
       {Case{2, "请重新认证"}, Case{0, "请重新认证"}, Case{1, ""}, Case{3, "(null)"}}) {
    SCOPED_TRACE(c.type);
    UserDefaults::Standard().Set("REAUTHTIP", std::string(c.reAuthTip));
    factory_.made.clear();
    factory_.arguments.clear();
    auto panel = Push(Entry(c.type, 0));
    EXPECT_EQ(panel->BindBtn()->CurrentTitle(), (c.type == 1 || c.type == 3) ? "下一步" : "确定");
    panel->RegisterBtnClick();
    Settle();
    EXPECT_THAT(factory_.made, ElementsAre("MakeBindPhoneView2"));
    EXPECT_EQ(factory_.arguments[0], (Value{"张三", kRoutingValidId}));
    EXPECT_EQ(Stack(), 2u);  // the entry panel stays beneath
    ViewManage::ShareInstance().PopAllViews();
    world_.stage.Pump();
  }
  EXPECT_EQ(world_.server.AttemptCount("member", "aes/id_card/*"), 0u);
}

TEST_F(RealNameRoutingTest, TheEntryPanelsBackFollowsItsAuthType) {
  struct Case {
    const char* what;
    uint64_t authType;
    bool fromTips;
    std::size_t logins;
    bool loggedOut;
  };
  const std::vector<Case> cases = {
      {"0: the held result goes on", 0, false, 1, false},
      {"0 from a tips panel: only closes", 0, true, 0, false},
      {"2: logged out to the main login panel", 2, false, 0, true},
      {"another value: only closes", 1, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game_.logins.clear();
    factory_.made.clear();
    world_.stage.Facade().log.Clear();
    world_.notice->log.Clear();
    HeldLoginResult::Hold(kHeld);
    auto panel = Entry(3, c.authType);
    panel->SetIsFromTips(c.fromTips);
    Push(panel)->BackButtonClick();
    Settle();
    EXPECT_EQ(game_.logins.size(), c.logins);
    if (c.loggedOut) {
      EXPECT_THAT(FacadeOps(), ::testing::Contains("logoutNoTip"));
      EXPECT_TRUE(world_.stage.Facade().IsNoCanCallLogin());
      EXPECT_THAT(factory_.made, ElementsAre("MakeMainLoginView"));
      EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(RealNameViewV24::kLoggedOut, 1.0)));
      EXPECT_EQ(Stack(), 1u);
    } else {
      EXPECT_EQ(Stack(), 0u);
    }
    ViewManage::ShareInstance().PopAllViews();
    world_.stage.Pump();
  }
}

TEST_F(RealNameRoutingTest, TheHeldResultReachesTheGameOnceFromTheLastPanel) {
  // The guidance panel opens the entry panel above itself; backing out of both hands the
  // login result on exactly once, when the guidance panel (the last) closes.
  HeldLoginResult::Hold(kHeld);
  auto guide = QVBaseView::Create<RealNameGuideView>(0);
  guide->SetDelegateCallback(&game_);
  guide->SetCallBackStr(kHeld);
  ViewManage::ShareInstance().SetViews({guide});
  world_.stage.Pump();
  Push(Entry(3, 0))->BackButtonClick();
  Settle();
  EXPECT_THAT(game_.logins, IsEmpty());
  guide->NextBtnClick();
  Settle();
  EXPECT_THAT(game_.logins, ElementsAre(kHeld));
  // A second close of a panel holding the spent result sends nothing.
  Push(Entry(3, 0))->BackButtonClick();
  Settle();
  EXPECT_EQ(game_.logins.size(), 1u);
}

TEST_F(RealNameRoutingTest, TheGuidancePanelsBackCancelsTheVerification) {
  UserDefaults::Standard().Set("REAUTHTIP", std::string("您的账号需要重新认证"));
  HeldLoginResult::Hold(kHeld);
  auto guide = QVBaseView::Create<RealNameGuideView>(2);
  guide->SetDelegateCallback(&game_);
  guide->SetCallBackStr(kHeld);
  Push(guide);
  EXPECT_EQ(guide->TipsLabel1()->Text(), "您的账号需要重新认证");
  EXPECT_FALSE(guide->ChangeAccoutBtn()->Hidden());
  EXPECT_TRUE(guide->NextBtn()->Hidden());
  guide->BackButtonClick();
  Settle();
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(RealNameGuideView::kCancelled, 2.0)));
  const auto calls = world_.stage.Facade().log.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().operation, "loginCallBack");
  const Value cancel = Value::parse(calls.back().arguments.get<std::string>());
  EXPECT_EQ(cancel.value("status", ""), "2");
  EXPECT_EQ(cancel.value("memo", ""), RealNameGuideView::kCancelled);
  EXPECT_EQ(cancel.value("userId", "x"), "");
  // The held result is not handed on after the cancel.
  EXPECT_FALSE(HeldLoginResult::Pending(kHeld));
  EXPECT_THAT(game_.logins, IsEmpty());
}

TEST_F(RealNameRoutingTest, TheGuidancePanelVerifiesABoundPhoneOnItsOwnEntryPanel) {
  world_.stage.Facade().hasBindPhoneAnswer.isBindPhone = true;
  world_.stage.Facade().hasBindPhoneAnswer.phone = "(852)61234567";
  auto guide = QVBaseView::Create<RealNameGuideView>(0);
  guide->SetDelegateCallback(&game_);
  guide->SetCallBackStr(kHeld);
  Push(guide)->RegisterBtnClick();
  Settle();
  ASSERT_EQ(Stack(), 2u);
  auto entry =
      std::dynamic_pointer_cast<RealNameViewV24>(ViewManage::ShareInstance().LogicalViews().back());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Type(), 2u);
  EXPECT_EQ(entry->HintLable()->Text(), "实名认证账号：+852 61****67");
  EXPECT_EQ(entry->PhoneNum(), "61234567");
  EXPECT_TRUE(entry->IsFromTips());
  EXPECT_EQ(entry->CallBackStr(), kHeld);
}

TEST_F(RealNameRoutingTest, TheIdentityBindingGivesTheGameTheResultMarkedVerified) {
  for (uint64_t type : {0u, 2u}) {
    SCOPED_TRACE(type);
    // Each binding for an account of its own (an account binds one identity card).
    LoginBean stored = LoginBean::Init();
    stored.username = "player" + std::to_string(type + 10);
    stored.userid = "501";
    ASSERT_TRUE(SqlUtil::SaveChnLoginData(stored));
    game_.logins.clear();
    game_.bindings.clear();
    HeldLoginResult::Hold(kHeld);
    auto panel = QVBaseView::Create<BindIdentityView1>();
    panel->SetDelegateCallback(&game_);
    panel->SetType(type);
    panel->ShowBoundPhone(true);
    panel->SetPhoneNum("13812345678");
    if (type == 2) panel->SetLoginBackStr(kHeld);
    Push(panel)->CodeBtnClick();
    Settle();
    const auto code = world_.server.IssuedCode("13812345678", "BIND_ID_CARD");
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(panel->CodeBtn()->CurrentTitle(), "120");  // the countdown runs
    panel->CodeText()->SetText(*code);
    panel->RealNameText()->SetText("张三");
    panel->IdCardText()->SetText(kRoutingValidId);
    panel->RegisterBtnClick();
    Settle();
    EXPECT_THAT(game_.bindings, ElementsAre(R"({"status":"0","message":"","adult":""})"));
    if (type == 2) {
      ASSERT_EQ(game_.logins.size(), 1u);
      const Value login = Value::parse(game_.logins[0]);
      EXPECT_EQ(login.value("realNameAuth", ""), "1");
      EXPECT_EQ(login.value("adult", ""), "0");
      EXPECT_EQ(login.value("userId", ""), "501");
    } else {
      EXPECT_THAT(game_.logins, IsEmpty());
    }
  }
  const auto requests = world_.server.Requests("member", "aes/id_card/code_bind");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].fields.value("phone", ""), "13812345678");
  world_.server.ExpectNoProblems();
}

TEST_F(RealNameRoutingTest, TheTipsPanelVerifiesAFormalAccountAndSendsAGuestToTheCentre) {
  // A guest (the stored guest name) goes to the temporary account centre.
  UserDefaults::Standard().Set("templetUsername", std::string("guest9"));
  auto tips = QVBaseView::Create<RealNameTipsView>(2);
  tips->SetUserName("guest9");
  tips->SetTips("您今日的游戏时间已用完，请完成实名认证后继续游戏");
  // The tip's lines stand 8 points apart.
  EXPECT_EQ(tips->TipsLabel()->LineSpacing(), 8);
  Push(tips);
  EXPECT_TRUE(tips->SayBtn()->Hidden());
  EXPECT_FALSE(tips->ForceBtn()->Hidden());
  tips->AuthBtnClick();
  Settle();
  EXPECT_THAT(factory_.made, ElementsAre("MakeTemporaryAccountCenterView"));
  ViewManage::ShareInstance().PopAllViews();
  world_.stage.Pump();

  // A formal account with a bound phone: the binding panel with the masked phone.
  world_.stage.Facade().hasBindPhoneAnswer.isBindPhone = true;
  world_.stage.Facade().hasBindPhoneAnswer.phone = "13812345678";
  auto formal = QVBaseView::Create<RealNameTipsView>(0);
  formal->SetUserName("player1");
  formal->SetDelegateCallback(&game_);
  formal->SetCallBackStr(kHeld);
  Push(formal)->AuthBtnClick();
  Settle();
  auto binding = std::dynamic_pointer_cast<BindIdentityView1>(
      ViewManage::ShareInstance().LogicalViews().back());
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->Type(), 2u);
  EXPECT_EQ(binding->HintLable()->Text(), "138****5678");
  EXPECT_FALSE(binding->HintLable()->Hidden());
  EXPECT_TRUE(binding->PhoneTextField()->Hidden());
  EXPECT_EQ(UserDefaults::Standard().Get("phoneNum"), Value("13812345678"));
  EXPECT_EQ(binding->LoginBackStr(), kHeld);
}

}  // namespace
}  // namespace accountsdk
