/*
 * Builds and runs the panel that turns the stored account into a phone account. A tap on the code
 * button checks the number, passes through the captcha when the number is marked today, and ends
 * in the code request. A tap on the main button checks number, code and agreement in that order
 * before the upgrade is sent. Both requests take the number from Phone(), so the code is asked for
 * and spent under one spelling. Network work gets its values by copy and reaches the panel again
 * through shared ownership, so the panel must be held by a shared_ptr.
 */
#include "accountsdk/compliance/upgrade_view.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/bind_account_service.h"
#include "accountsdk/account/captcha_marks.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "platform/phone/gesture_recognizer.h"

namespace accountsdk {

using namespace platform::phone;

// The two entries hold this panel as their delegate and are shared objects that can outlive it, so
// the link is cut here. Both are null if CreateViews never ran.
UpgradeView::~UpgradeView() {
  if (codeText_) codeText_->SetDelegate(nullptr);
  if (areaPhoneView_) areaPhoneView_->SetDelegate(nullptr);
}

void UpgradeView::CreateViews() {
  SetBackgroundColor(Color::FromRgb255(248, 248, 248));
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText(kTitle);

  helpBtn_ = AccountPanels::HelpLink(ElementId("help"), [this] { HelpBtnClick(); });
  AddSubview(helpBtn_);

  areaPhoneView_ = AreaPhoneView::Make({}, "", "请选择或手动输入地区/区号", 4, true);
  areaPhoneView_->SetDelegate(this);
  AddSubview(areaPhoneView_);

  codeBackView_ = AccountPanels::EntryBack();
  AddSubview(codeBackView_);
  codeImageView_ = std::make_shared<ImageView>(BundleImage("light_password"));
  AddSubview(codeImageView_);
  codeText_ = AccountPanels::CodeField(ElementId("code"), "请输入验证码", this);
  AddSubview(codeText_);
  codeBtn_ = AccountPanels::CodeButton(ElementId("codeButton"), [this] { CodeBtnClick(); });
  AddSubview(codeBtn_);

  agreement_.Build(*this, false, Color::Black(), AgreementRow::Open::kLaidOver);

  nextBtn_ = AccountPanels::MainButton("确定");
  nextBtn_->SetIdentifier(ElementId("next"));
  nextBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { NextBtnClick(); });
  AddSubview(nextBtn_);

  AddKeyboardObserver();
  SetUserInteractionEnabled(true);
  // A tap on the panel itself closes the open area list and the keyboard together.
  AddGestureRecognizer(
      std::make_shared<GestureRecognizer>(GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) {
        if (areaPhoneView_) areaPhoneView_->HideAreaTable();
        EndEditing(true);
      }));
}

void UpgradeView::Layout(bool landscape) {
  // nextBtn_ is the last view CreateViews assigns, so this one test covers the other pointers used
  // below. A view created after it would need a test of its own.
  if (!nextBtn_) return;  // the hook runs again once the content exists
  const double x = landscape ? 23 : 25;
  const double rowWidth = landscape ? 322 : 300;
  SetFrame({0, 0, landscape ? 368.0 : 350.0, landscape ? 328.0 : 320.0});
  helpBtn_->SetFrame(landscape ? Rect{263, 8, 100, 30} : Rect{265, 10, 80, 30});
  const double phone = landscape ? 96 : 100;
  const double code = landscape ? 152 : 158;
  areaPhoneView_->SetFrame({x, phone, rowWidth, 45});
  codeBackView_->SetFrame({landscape ? x : 24.7, code, rowWidth, 45});
  codeBackView_->GetLayer().cornerRadius = 22;
  codeImageView_->SetFrame({x + 15, code + 10, 25, 25});
  codeText_->SetFrame({x + 50, code + 2.5, landscape ? 140.0 : 180.0, 40});
  // Both layouts put the button 105 in from the row's right end: 23 + 322 - 105 = 240 in
  // landscape, 25 + 300 - 105 = 220 in portrait. At a width of 100 that leaves a margin of 5.
  codeBtn_->SetFrame({landscape ? 240.0 : x + rowWidth - 105, code + 8.5, 100, 28});
  agreement_.Layout(landscape ? x + 12 : 37, landscape ? 205 : 215, 20, 290);
  nextBtn_->SetFrame({x, landscape ? 240.0 : 255.0, rowWidth, 45});
  nextBtn_->GetLayer().cornerRadius = 22;
}

std::string UpgradeView::Number() const {
  return AccountPanels::Lower(StringUtil::StringTrim(areaPhoneView_->Text()));
}

std::string UpgradeView::Phone() const {
  return PhoneBean::PhoneFor(areaPhoneView_->CurrentArea(), Number());
}

// The check takes the bare number beside its area, not Phone(), whose result can already carry the
// area prefix.
bool UpgradeView::CheckPhone() {
  return AccountPanels::Passes(AccountPanels::PhoneProblem(
      areaPhoneView_->CurrentArea(), Number(), kEmptyPhone, kBadPhone, kBadOverseasPhone));
}

void UpgradeView::HelpBtnClick() {
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(7);
  QuorvelSDK::GetInstance().Helper("");
}

void UpgradeView::CodeBtnClick() {
  if (!CheckPhone()) return;
  // One key for the mark the service writes and this look-up.
  if (CaptchaMarks::DueToday(CaptchaMarks::kRegister, Phone())) {
    // The gate continues with RequestCode, not CodeBtnClick, which would look the mark up again
    // and could reopen the captcha. The cast holds because the gate is opened on this very panel.
    captcha_.Open(*this, [](QVBaseView& panel) { static_cast<UpgradeView&>(panel).RequestCode(); });
    return;
  }
  RequestCode();
}

void UpgradeView::RequestCode() {
  PhoneBean bean;
  bean.phone = Phone();
  bean.username = bean.phone;
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.timestamp = DateUtil::GetNowTimestamp();
  bean.area = areaPhoneView_->CurrentArea();
  bean.captchaMode = "0";
  // Reached with or without the captcha page, so the mark decides again whether the gate fills in
  // the bean. An unmarked number keeps mode "0".
  if (CaptchaMarks::DueToday(CaptchaMarks::kRegister, *bean.phone)) captcha_.Apply(bean);
  // The bean is captured by value: what is typed after the tap does not change the request under
  // way.
  AccountPanels::RequestCode(
      shared_from_this(),
      [bean] { return BindAccountService().GetRegisterAndRealCodeDynamic(bean); }, *codeText_,
      *codeBtn_, kCountdownSeconds);
}

void UpgradeView::NextBtnClick() {
  // The first check that fails ends the tap, so nothing is reported or sent until number, code and
  // agreement have all passed.
  if (!CheckPhone()) return;
  const std::string code = AccountPanels::Lower(StringUtil::StringTrim(codeText_->Text()));
  if (!AccountPanels::Passes(AccountPanels::CodeProblem(code, kEmptyCode, kBadCode))) return;
  if (!agreement_.Ticked()) {
    SdkNotice::Toast(AgreementRow::kAgree, 1.5);
    return;
  }
  QVThinkingDataManage::ShareInstance().VisitorWithEventType(2, "");
  UpgradePhoneBean bean;
  bean.username = Phone();
  bean.sid = SqlUtil::GetChnDataFromDb().userid;
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.serial = MobileUtil::GetPhoneSerial();
  bean.code = Secret(code);
  bean.realName = name_;
  bean.idCard = idCard_;
  // The completion gets the panel as an argument instead of capturing this. delegateCallback_ is
  // read only then, so a delegate set while the request runs is the one that gets the login.
  LoginActionQueue::Run<LoginCallBackBean>(
      shared_from_this(), [bean] { return BindAccountService().QuickUpgrade(bean); },
      [](View& view, LoginCallBackBean result) {
        AccountPanels::FinishAccountLogin(result, static_cast<UpgradeView&>(view).delegateCallback_,
                                          kLogInAgain);
      });
}

}  // namespace accountsdk
