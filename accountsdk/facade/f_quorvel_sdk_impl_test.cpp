#include "accountsdk/facade/f_quorvel_sdk_impl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accountsdk/account/f_account_center_view.h"
#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/f_bind_view.h"
#include "accountsdk/ui/f_base_pop_up_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/secret.h"
#include "platform/vendors/facebook_client.h"
#include "platform/vendors/registry.h"
#include "testing/facade_fixture/facade_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
using testing_support::FacadeWorld;

void StoreOverseas(const char* bind) {
  LoginBean bean;
  bean.userid = "901";
  bean.username = "traveller";
  bean.bind = bind;
  ASSERT_TRUE(SqlUtil::SaveForeignLoginData(bean));
}

FQuorvelSDKImpl& Overseas() { return static_cast<FQuorvelSDKImpl&>(FQuorvelSDK::ShareInstance()); }

TEST(FQuorvelSDKTest, AGuestsSwitchWaitsForTheChoiceAndCancelKeepsTheAccount) {
  // The overseas alert is the SDK's pop-up; its buttons come in the order given.
  struct Case {
    const char* button;
    std::size_t index;
    const char* answer;
    bool kept;
  };
  const Case cases[] = {{"cancel", 0, FQuorvelSDKImpl::kSwitchCancelled, true},
                        {"ok", 1, FQuorvelSDKImpl::kSwitched, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    FacadeWorld w({.chn = false});
    StoreOverseas("0");
    std::vector<std::string> answers;
    Overseas().ChangeAccount([&answers](const std::string& r) { answers.push_back(r); });
    w.Settle();
    EXPECT_TRUE(answers.empty());
    auto* popUp = dynamic_cast<FBasePopUpView*>(ViewManage::ShareInstance().GetTopView());
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(popUp->ArrayBtn().size(), 2U);
    ASSERT_TRUE(platform::phone::testing_support::Tap(popUp->ArrayBtn()[c.index].get()));
    w.Settle();
    EXPECT_EQ(answers, std::vector<std::string>{c.answer});
    EXPECT_EQ(SqlUtil::GetForeignDataFromDb().userid.has_value(), c.kept);
  }
}

TEST(FQuorvelSDKTest, ABoundAccountSwitchesAtOnce) {
  FacadeWorld w({.chn = false});
  StoreOverseas("2");
  std::vector<std::string> answers;
  Overseas().ChangeAccount([&answers](const std::string& r) { answers.push_back(r); });
  EXPECT_EQ(answers, std::vector<std::string>{"{\"status\": \"1\"}"});
  EXPECT_FALSE(SqlUtil::GetForeignDataFromDb().userid);
}

TEST(FQuorvelSDKTest, ResultsReachTheFacadeOnTheMainQueueAndTheGameAfterIt) {
  FacadeWorld w({.chn = false});
  Overseas().LoginCallBack(R"({"status":"1","userId":"901"})");
  EXPECT_TRUE(w.game.Texts("login").empty());
  w.Settle();
  // Overseas the facade passes the result straight on, after its attribution event.
  EXPECT_EQ(w.game.Texts("login"), std::vector<std::string>{R"({"status":"1","userId":"901"})"});
}

TEST(FQuorvelSDKTest, AGameCenterSwitchSignsOutAndTellsTheGameOnce) {
  for (bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "a record" : "none");
    FacadeWorld w({.chn = false});
    if (stored) StoreOverseas("2");
    w.sdk->GcSwitchAccount();
    w.Settle();
    const auto logouts = w.game.Texts("logout");
    // Clearing nothing counts as cleared.
    ASSERT_EQ(logouts.size(), 1U);
    const Value json = Value::parse(logouts[0]);
    EXPECT_EQ(json["status"], "1");
    EXPECT_EQ(json["memo"], "GC切换账号");
    EXPECT_EQ(json["userId"], "");
  }
}

TEST(FQuorvelSDKTest, TheAccountCentreIsRefusedWhileALoginEndedUnsigned) {
  FacadeWorld w({.chn = false});
  UserDefaultManage::ShareInstance().SetValue("user-7", "USER_INFO_FOR_CUSTOMER");
  Overseas().AccountCenter();
  w.Settle();
  EXPECT_TRUE(w.panels.orders.empty());
  UserDefaultManage::ShareInstance().SetValue("", "USER_INFO_FOR_CUSTOMER");
  Overseas().AccountCenter();
  w.Settle();
  EXPECT_EQ(w.panels.Names(), std::vector<std::string>{"FAccountCenterView"});
}

TEST(FQuorvelSDKTest, AnOverseasStartSignsInWithTheQuickRecordAndTellsTheGameOnce) {
  FacadeWorld w({.chn = false});
  w.world.server.AddOverseasAccount({.username = "q1", .password = "qp", .sid = "402"});
  LoginBean quick = LoginBean::Init();
  quick.username = "q1";
  quick.userid = "402";
  quick.userpwd = platform::phone::Secret("qp");
  quick.bind = "0";
  ASSERT_TRUE(SqlUtil::SaveForeignFastUserData(quick));
  ASSERT_TRUE(w.Start());
  w.sdk->Login();
  ASSERT_TRUE(w.Until([&] { return w.game.Count("login") > 0; }));
  w.Settle();
  // No panel on the way: the stored quick account signs in by itself.
  EXPECT_TRUE(w.panels.orders.empty());
  const auto logins = w.game.Texts("login");
  ASSERT_EQ(logins.size(), 1U);
  const Value json = Value::parse(logins[0]);
  EXPECT_EQ(json["status"], "1");
  EXPECT_EQ(json["userName"], "q1");
  EXPECT_EQ(w.world.server.Requests("login", "login/mobileLogin.do").size(), 1U);
  EXPECT_EQ(SqlUtil::GetForeignDataFromDb().username, "q1");
}

TEST(FQuorvelSDKTest, TheBindingPageAndTheAccountCentreOpenTheRealPanels) {
  struct Case {
    const char* what;
    void (FQuorvelSDKImpl::*open)();
    const char* panel;
  };
  const Case cases[] = {{"binding page", &FQuorvelSDKImpl::ShowBindAccountPage, "FBindView"},
                        {"account centre", &FQuorvelSDKImpl::AccountCenter, "FAccountCenterView"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FacadeWorld w({.chn = false});
    FacadePanelFactory real;
    StoreOverseas("2");
    (Overseas().*c.open)();
    w.Settle();
    auto* top = dynamic_cast<QVBaseView*>(ViewManage::ShareInstance().GetTopView());
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->ClassName(), c.panel);
    if (auto* bind = dynamic_cast<FBindView*>(top)) {
      // Opened from the game: binding mode, no way back.
      EXPECT_EQ(bind->BindType(), 1U);
      EXPECT_TRUE(bind->IsHideBackBtn());
    }
  }
  // The layers below reach the same centre through the kit's outlet.
  FacadeWorld w({.chn = false});
  FacadePanelFactory real;
  EXPECT_NE(
      dynamic_cast<FAccountCenterView*>(PanelFactory::Current().MakeFAccountCenterView().get()),
      nullptr);
}

}  // namespace
}  // namespace accountsdk

namespace accountsdk {
namespace {

TEST(FQuorvelSDKTest, DisconnectEndsOnlyAFacebookSignIn) {
  struct Case {
    const char* what;
    uint32_t type;
    bool signedIn;
    std::size_t logOuts;
  };
  const Case cases[] = {{"Facebook, signed in", 4, true, 1},
                        {"Facebook, not signed in", 4, false, 0},
                        {"another type", 1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::phone::Value token = nullptr;
    if (c.signedIn) token = platform::phone::Value{{"userId", "fb-1"}, {"token", "t"}};
    testing_support::FacadeWorld w({.chn = false,
                                    .settings = platform::phone::Value{
                                        {"vendors", {{"facebook", {{"currentToken", token}}}}}}});
    auto* facebook = dynamic_cast<platform::vendors::RecordingFacebookClient*>(
        &platform::vendors::Registry::Get().Facebook());
    ASSERT_NE(facebook, nullptr);
    facebook->ClearCalls();
    FQuorvelSDK::ShareInstance().DisConnect(c.type);
    EXPECT_EQ(facebook->Calls("logOut").size(), c.logOuts);
  }
}

}  // namespace
}  // namespace accountsdk
