// The facade's panels on their roads: a first overseas sign-in on a new device
// asks for the consent with node "2" (accepting records it once, for that account), the
// overseas account centre's privacy entry opens the review of it, and the mainland centre
// fits the stored record.

#include <gtest/gtest.h>

#include <string>

#include "accountsdk/account/f_account_center_view.h"
#include "accountsdk/compliance/f_protocol_manage_view.h"
#include "accountsdk/compliance/privacy_protocol_view.h"
#include "accountsdk/compliance/protocol_privacy_pop_view.h"
#include "accountsdk/compliance/show_protocol_view.h"
#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/services/gdpr_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/secret.h"
#include "platform/phone/user_defaults.h"
#include "testing/facade_fixture/facade_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::testing_support::Find;
using platform::phone::testing_support::Tap;
using testing_support::FacadeWorld;

FProtocolManageView* TopConsent() {
  return dynamic_cast<FProtocolManageView*>(ViewManage::ShareInstance().GetTopView());
}

TEST(OverseasConsentRoadTest, AFirstSignInOnANewDeviceAsksForConsentWithNodeTwo) {
  FacadeWorld w({.chn = false});
  FacadePanelFactory real;
  ASSERT_TRUE(w.Start());
  w.sdk->Login();
  ASSERT_TRUE(w.Until([] { return TopConsent() != nullptr; }));
  w.Settle();
  FProtocolManageView* consent = TopConsent();
  ASSERT_NE(consent, nullptr);
  EXPECT_EQ(consent->PType(), 0U);
  EXPECT_EQ(consent->Node(), "2");
  EXPECT_TRUE(consent->QvBackButton()->Hidden());
  ASSERT_TRUE(GDPRManage::NeedShowPrivacyProtocolView());
  ASSERT_TRUE(Tap(consent->BtnBack()));
  w.Settle();
  EXPECT_FALSE(GDPRManage::NeedShowPrivacyProtocolView());
  EXPECT_EQ(TopConsent(), nullptr);
}

TEST(OverseasConsentRoadTest, TheAccountCentresPrivacyEntryOpensTheReview) {
  FacadeWorld w({.chn = false});
  FacadePanelFactory real;
  LoginBean bean;
  bean.userid = "901";
  bean.username = "traveller";
  bean.bind = "0";
  ASSERT_TRUE(SqlUtil::SaveForeignLoginData(bean));
  auto centre = PanelFactory::Current().MakeFAccountCenterView();
  ViewManage::ShareInstance().PushView(centre);
  w.Settle();
  static_cast<FAccountCenterView&>(*centre).PrivacyPolicyClick();
  w.Settle();
  FProtocolManageView* review = TopConsent();
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->PType(), 1U);
  EXPECT_FALSE(review->Node().has_value());
  // After a binding the text panel asks with no way back and offers both answers.
  auto after = PanelFactory::Current().MakePrivacyProtocolView();
  auto* text = dynamic_cast<PrivacyProtocolView*>(after.get());
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->QvBackButton()->Hidden());
  EXPECT_EQ(text->Node(), "1");
  ViewManage::ShareInstance().PopAllViews();
  w.Settle();
}

}  // namespace
}  // namespace accountsdk

namespace accountsdk {
namespace {

TEST(AccountCentreRoadTest, TheFacadeOpensTheCentreOfTheStoredRecordsKind) {
  struct Case {
    const char* name;
    bool temporary;
    const char* panel;
  };
  const Case cases[] = {{"13812345678", false, "AccountCenterView"},
                        {"guest_1", false, "GuestAccountCenterView"},
                        {"guest_1", true, "TemporaryAccountCenterView"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    FacadeWorld w;
    FacadePanelFactory real;
    platform::phone::UserDefaults::Standard().Set("templetUsername", "guest_1");
    LoginBean record = LoginBean::Init();
    record.username = c.name;
    record.userid = "61";
    ASSERT_TRUE(SqlUtil::SaveChnLoginData(record));
    if (c.temporary) {
      w.sdk->TemporaryAccountCenterView();
    } else {
      w.sdk->AccountCenter();
    }
    w.Settle();
    auto* top = ViewManage::ShareInstance().GetTopView();
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->ClassName(), c.panel);
    ViewManage::ShareInstance().PopAllViews();
    w.Settle();
  }
}

}  // namespace
}  // namespace accountsdk

namespace accountsdk {
namespace {

TEST(ConsentRoadTest, TheStartUpPromptCompletesTheStartOnceAgreed) {
  FacadeWorld w;
  FacadePanelFactory real;
  ASSERT_TRUE(w.Start());
  auto* prompt = dynamic_cast<ProtocolPrivacyPopView*>(ViewManage::ShareInstance().GetTopView());
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(w.game.Count("agreePrivacy"), 0U);
  EXPECT_EQ(w.sdk->AllViews().size(), 1U);
  prompt->AgreeBtnClick();
  w.Settle();
  EXPECT_EQ(w.game.Count("agreePrivacy"), 1U);
  EXPECT_TRUE(w.sdk->AllViews().empty());
  EXPECT_FALSE(CHNGDPRManage::NeedShowPrivacyProtocolView());
}

}  // namespace
}  // namespace accountsdk

namespace accountsdk {
namespace {

TEST(ConsentRoadTest, TheAgreementHoldsTheLoginUntilAgreedAndHandsItOnOnce) {
  FacadeWorld w;
  FacadePanelFactory real;
  platform::phone::NetworkConditions::SetOffline();
  LoginBean bean;
  bean.userid = "501";
  bean.username = "player1";
  bean.token = platform::phone::Secret("t");
  ASSERT_TRUE(SqlUtil::SaveChnLoginData(bean));
  CHNGDPRManage::AddPrivacy();
  const std::string text = R"({"status":"1","userId":"501","realNameAuth":"1"})";
  w.sdk->LoginCallBack(text);
  w.Settle();
  auto* agreement = dynamic_cast<ShowProtocolView*>(ViewManage::ShareInstance().GetTopView());
  ASSERT_NE(agreement, nullptr);
  EXPECT_EQ(agreement->From(), 2);
  EXPECT_TRUE(agreement->BackButton()->Hidden());
  EXPECT_TRUE(w.game.Texts("login").empty());
  agreement->AgreeBtnClick();
  w.Settle();
  EXPECT_FALSE(CHNGDPRManage::NeedShowUserProtocolView());
  EXPECT_EQ(w.game.Texts("login"), std::vector<std::string>{text});
}

}  // namespace
}  // namespace accountsdk
