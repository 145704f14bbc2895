// Binding a phone to the signed-in account on its panel, over HTTPS loopback: the code sent to
// the number with its countdown, the binding with it ("bind" "1", every panel closed), the
// checks, and an overseas number in its two forms.

#include "accountsdk/account/bind_phone_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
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
using platform::phone::testing_support::Type;
using ::testing::ElementsAre;
using ::testing::Pair;
using testing_support::LoginWorld;

// Signs "member9" in on the fake server and in the local database, since the panel takes the
// account name from the stored record.
class BindPhoneViewTest : public ::testing::Test {
 protected:
  BindPhoneViewTest() {
    world_.server.AddAccount({.username = "member9", .password = "pw1234", .sid = "61"});
    LoginBean record = LoginBean::Init();
    record.username = "member9";
    record.userid = "61";
    record.token = Secret("tk");
    SqlUtil::SaveChnLoginData(record);
  }
  // Pending work is drained before the view stack is reset, so a late callback doesn't reach the
  // next test's panels.
  ~BindPhoneViewTest() override {
    MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
  }
  std::shared_ptr<BindPhoneView> Open() {
    auto panel = QVBaseView::Create<BindPhoneView>();
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }
  // An ASSERT in a helper leaves only the helper: a timeout marks the test failed, but its body
  // runs on.
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  LoginWorld world_;
};

TEST_F(BindPhoneViewTest, APhoneIsBoundWithTheCodeSentToItAndEveryPanelCloses) {
  auto panel = Open();
  Type(panel->PhoneEntry()->PhoneText(), "13800005151");
  panel->CodeBtnClick();
  Settle();
  const auto sent = world_.server.Requests("member", "aes/message/send_phone_code");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["type"], "BIND");
  EXPECT_EQ(sent[0].fields["phone"], "13800005151");
  EXPECT_EQ(panel->CodeBtn()->CurrentTitle(), "120s重新获取");
  // The clock is moved by hand, so one second of countdown costs no real waiting.
  MainRunLoop::Shared().AdvanceClock(1);
  EXPECT_EQ(panel->CodeBtn()->CurrentTitle(), "119s重新获取");
  // If no code was issued, the empty text stops at the panel's own check and the expectations
  // below fail.
  Type(panel->CodeText(), world_.server.IssuedCode("13800005151", "BIND").value_or(""));
  panel->BindBtnClick();
  Settle();
  EXPECT_EQ(world_.server.BoundPhoneOf("member9"), "13800005151");
  EXPECT_EQ(UserDefaults::Standard().Get(LoginFlags::kBind), Value("1"));
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(BindPhoneView::kBound, 1.5)));
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  world_.server.ExpectNoProblems();
}

// Each row breaks one rule while its other values pass, so the toast shows which check answered.
// The duration tells the source: 1.5 seconds for the panel's checks, 2 for the service's refusal.
TEST_F(BindPhoneViewTest, TheChecksSendNothingAndAWrongCodeBindsNothing) {
  struct Case {
    const char* area;
    const char* phone;
    const char* code;
    const char* toast;
    double seconds;
  };
  // In order: no number, ten digits, eleven digits starting with 2, a number too short for its
  // area, a five-digit code, and a well-formed code the server rejects.
  const std::vector<Case> cases = {
      {"+86", "", "123456", BindPhoneView::kEmptyPhone, 1.5},
      {"+86", "1380000515", "123456", BindPhoneView::kBadPhone, 1.5},
      {"+86", "23800005151", "123456", BindPhoneView::kBadPhone, 1.5},
      {"+852", "123456", "123456", BindPhoneView::kBadPhone, 1.5},
      {"+86", "13800005151", "12345", BindPhoneView::kBadCode, 1.5},
      {"+86", "13800005151", "000000", "验证码错误", 2.0},
  };
  auto panel = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " " + c.phone + " " + c.code);
    // Cleared for each row, because ElementsAre demands exactly one toast.
    world_.notice->log.Clear();
    panel->PhoneEntry()->SetAreaAndPhone(c.area, c.phone);
    panel->PhoneEntry()->SetCurrentArea(c.area);
    panel->CodeText()->SetText(c.code);
    panel->BindBtnClick();
    Settle();
    EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(c.toast, c.seconds)));
  }
  // Five of the six rows stop in the panel; only "000000" reaches the server, and its refusal must
  // leave the account without a phone.
  EXPECT_EQ(world_.server.AttemptCount("member", "aes/phone/bind"), 1u);
  EXPECT_FALSE(world_.server.BoundPhoneOf("member9"));
  // An overseas number: the request form drops every "+", the binding form only the area's.
  panel->PhoneEntry()->SetAreaAndPhone("+852", "+9123456");
  panel->PhoneEntry()->SetCurrentArea("+852");
  EXPECT_EQ(panel->RequestForm(), "(852)9123456");
  EXPECT_EQ(panel->BindingForm(), "(852)+9123456");
}

}  // namespace
}  // namespace accountsdk
