// The local tests of the five real-name forms, one table with a column per form: what each
// refuses (its toast) and what it lets through ("" — the form goes on: a hand-over, a binding
// request, or its close). The name rules differ by form (two only refuse an empty name), the
// identity rules are the same everywhere: 18 characters, region and date patterns and the
// MOD 11-2 check character.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "accountsdk/compliance/bind_identity_view1.h"
#include "accountsdk/compliance/re_eenter_real_name_view.h"
#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/compliance/real_name_view.h"
#include "accountsdk/compliance/real_name_view_v24.h"
#include "accountsdk/compliance/register_and_real_name_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/recording_panel_factory.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using testing_support::LoginWorld;
using testing_support::RecordingPanelFactory;

// Valid numbers: the check character is the MOD 11-2 one of the first 17 digits.
constexpr const char* kChecksValidId = "11010519491231002X";
// 29 February exists in 2000 because the year divides by 400. The weighted sum of the first 17
// digits is 150, 150 mod 11 is 7, and remainder 7 stands for the check character 5.
constexpr const char* kLeapDayId = "110105200002291235";

// Works on whole UTF-8 strings: 20 copies of a three-byte ideograph make 60 bytes but 20
// characters, so the length cases show that the limit counts characters.
std::string Repeat(const std::string& unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

class RealNameChecksTest : public ::testing::Test {
 protected:
  // The width of every row. A further form needs this raised, a run call in Submit and a value in
  // each case.
  static constexpr std::size_t kForms = 5;
  using Column = std::array<std::string, kForms>;

  // The first toast of each form for (name, identity number); "" when the form went on.
  Column Submit(const std::string& name, const std::string& idCard) {
    // Starts as five empty strings, so a form that shows no toast reads the same as the ""
    // expected for going on.
    Column out;
    auto first = [this]() -> std::string {
      const auto toasts = world_.notice->Toasts();
      return toasts.empty() ? std::string() : toasts.front().first;
    };
    // Runs one form from fill to clean-up. It is a lambda without a result because ASSERT_TRUE
    // returns from the function it stands in, which Submit, with its Column result, would not
    // allow; a failed assertion therefore ends this form's run, not the whole row.
    auto run = [&](std::size_t column, auto panel, auto submit) {
      // Cleared after the panel was pushed, so a toast shown while it opened is not taken for the
      // answer to the submission.
      world_.notice->log.Clear();
      panel->RealNameText()->SetText(name);
      panel->IdCardText()->SetText(idCard);
      submit(*panel);
      // Read directly after the tap and before the run loop turns, so the column holds the local
      // refusal and not a message that a later service reply might bring.
      out[column] = first();
      // Work started by the submission runs out here, and the stack is emptied after it, so that
      // neither reaches the next form.
      ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20));
      ViewManage::ShareInstance().PopAllViews();
      world_.stage.Pump();
    };
    // The entry panel without a bound phone hands over; the code panels show their phone.
    run(0, Push(QVBaseView::Create<RealNameViewV24>(3)), [](auto& p) { p.RegisterBtnClick(); });
    auto older = Push(QVBaseView::Create<RealNameView>(0));
    // A well-formed code, so that this form gets past its own code test and on to the name and the
    // number. The binding form below needs the same, and a bound phone besides.
    older->CodeText()->SetText("123456");
    run(1, older, [](auto& p) { p.RegisterBtnClick(); });
    auto binding = Push(QVBaseView::Create<BindIdentityView1>());
    binding->SetType(2);
    binding->ShowBoundPhone(true);
    binding->SetPhoneNum("13812345678");
    binding->CodeText()->SetText("123456");
    run(2, binding, [](auto& p) { p.RegisterBtnClick(); });
    run(3, Push(QVBaseView::Create<RegisterAndRealNameView>()), [](auto& p) { p.NextBtnClick(); });
    run(4, Push(QVBaseView::Create<ReEenterRealNameView>()), [](auto& p) { p.SubmitBtnClick(); });
    return out;
  }

  // Keeps the concrete panel type, which lets the caller go on to the form's own fields and button
  // method.
  template <typename T>
  std::shared_ptr<T> Push(std::shared_ptr<T> panel) {
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }

  // Declared first, so it is built before the panel factory and destroyed after it.
  LoginWorld world_;
  RecordingPanelFactory factory_;
};

TEST_F(RealNameChecksTest, EachFormRefusesWhatItsRulesRefuse) {
  // Left empty on purpose: it is what Submit returns for a form without a toast.
  const std::string ok;
  const std::string tooLong = RealNameRules::kTooLong;
  const std::string noMatch = RealNameRules::kNoMatch;
  const std::string badId = RealNameRules::kBadIdCard;
  // Two wordings for an empty name, by form. For an empty number the forms with the longer wording
  // have a text of their own too, while the other three give the bad-number text.
  const std::string noName = "请输入姓名";
  const std::string noYourName = "请输入您的姓名";
  const std::string noYourId = "请输入您的身份证号";
  struct Case {
    const char* what;
    std::string name;
    std::string idCard;
    // RealNameViewV24, RealNameView, BindIdentityView1, RegisterAndRealNameView,
    // ReEenterRealNameView.
    Column toasts;
  };
  // Each row breaks one thing, so the toast names the rule that caught it. The numbers with the
  // unknown region and with 30 February carry correct check characters (sums 158 and 203,
  // remainders 4 and 5, characters 8 and 7), which leaves region and date as the reason. The
  // length rows stand on both sides of the limit: 20 passes, 21 does not.
  const std::vector<Case> cases = {
      {"a name of spaces", "   ", kChecksValidId, {noYourName, noName, noName, noYourName, noName}},
      {"20 ideographs once trimmed",
       "  " + Repeat("张", 20) + "\t",
       kChecksValidId,
       {ok, ok, ok, ok, ok}},
      {"21 ideographs", Repeat("张", 21), kChecksValidId, {ok, ok, tooLong, tooLong, tooLong}},
      {"21 digits: too long before the pattern",
       Repeat("1", 21),
       kChecksValidId,
       {ok, ok, tooLong, tooLong, tooLong}},
      {"\"ss\": the pattern as written", "ss", kChecksValidId, {ok, ok, ok, ok, ok}},
      {"two Latin letters", "ab", kChecksValidId, {ok, ok, noMatch, noMatch, noMatch}},
      {"three Latin letters", "abc", kChecksValidId, {ok, ok, ok, ok, ok}},
      {"two Latin words", "ab  cd", kChecksValidId, {ok, ok, ok, ok, ok}},
      {"one-letter words", "a b", kChecksValidId, {ok, ok, noMatch, noMatch, noMatch}},
      {"a middle dot", "张三·李四", kChecksValidId, {ok, ok, ok, ok, ok}},
      {"a bullet", "张三•李四", kChecksValidId, {ok, ok, ok, ok, ok}},
      {"one ideograph", "张", kChecksValidId, {ok, ok, noMatch, noMatch, noMatch}},
      {"digits", "张三1", kChecksValidId, {ok, ok, noMatch, noMatch, noMatch}},
      {"an identity number of spaces", "张三", "   ", {noYourId, badId, badId, noYourId, badId}},
      {"17 characters", "张三", "11010519491231002", {badId, badId, badId, badId, badId}},
      {"a wrong check character",
       "张三",
       "110105194912310021",
       {badId, badId, badId, badId, badId}},
      {"no such region", "张三", "100105194912310028", {badId, badId, badId, badId, badId}},
      {"no 30 February", "张三", "110105199902301237", {badId, badId, badId, badId, badId}},
      {"29 February of 2000", "张三", kLeapDayId, {ok, ok, ok, ok, ok}},
      {"spaces and a small x", "张三", " 11010519491231002x ", {ok, ok, ok, ok, ok}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Submit(c.name, c.idCard), c.toasts);
  }
}

// Name and identity number stay blank throughout. They would be refused as well, so a toast about
// the phone or the code proves that those two are tested earlier.
TEST_F(RealNameChecksTest, TheCodePanelsTestThePhoneAndTheCodeFirst) {
  struct Case {
    const char* phone;
    const char* code;
    const char* toast;
  };
  // The first two rows pair a bad phone with a good code, the last two a good phone with a bad
  // code. The code in the last row has five digits between spaces.
  const std::vector<Case> cases = {
      {"", "123456", "请输入手机号码"},
      {"2381234567", "123456", "请输入正确的手机号码"},
      {"13812345678", "", "请输入验证码"},
      {"13812345678", " 12345 ", "请输入正确的验证码"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.phone) + "/" + c.code);
    auto older = Push(QVBaseView::Create<RealNameView>(1));
    auto binding = Push(QVBaseView::Create<BindIdentityView1>());
    binding->SetType(3);
    // The same two fields of either panel, phone first and code second, so one loop fills both.
    for (const auto& fields : {std::array{older->PhoneTextField(), older->CodeText()},
                               std::array{binding->PhoneTextField(), binding->CodeText()}}) {
      fields[0]->SetText(c.phone);
      fields[1]->SetText(c.code);
    }
    world_.notice->log.Clear();
    older->RegisterBtnClick();
    binding->RegisterBtnClick();
    // Exactly two toasts, one for each button and both for 1.5 seconds: a panel that went on to
    // complain about the blank name would add a third.
    EXPECT_THAT(world_.notice->Toasts(), ::testing::ElementsAre(::testing::Pair(c.toast, 1.5),
                                                                ::testing::Pair(c.toast, 1.5)));
    ViewManage::ShareInstance().PopAllViews();
    world_.stage.Pump();
  }
  // Counted over all the rows: a refusal on the device must not send anything to the member
  // service.
  EXPECT_EQ(world_.server.Requests("member").size(), 0u);
}

TEST(RealNameRulesTest, BoundPhonesAreMaskedWithinTheirLength) {
  // The first three digits stay, four stars follow, then whatever comes after the seventh digit.
  // "13812" therefore gets four stars for two hidden digits, and "138", with nothing to hide, gets
  // none.
  const std::vector<std::pair<std::string, std::string>> cases = {{"13812345678", "138****5678"},
                                                                  {"1381234", "138****"},
                                                                  {"13812", "138****"},
                                                                  {"138", "138"},
                                                                  {"", ""}};
  for (const auto& [phone, masked] : cases) {
    EXPECT_EQ(RealNameRules::MaskBoundPhone(phone), masked) << phone;
  }
}

}  // namespace
}  // namespace accountsdk
