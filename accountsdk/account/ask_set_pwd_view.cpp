/*
 * Shows a prompt that lets the user set a password now or put it off. Putting it off closes the
 * panels and hands the kept login result to the delegate, unless real-name verification is still
 * due. Setting it now opens the password panel with the same delegate. Where `type_` is not 0,
 * only the second choice is shown.
 */
#include "accountsdk/account/ask_set_pwd_view.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/set_pwd_view.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

// "realNameAuth" as a number (a number or its text); 0 when absent.
int64_t RealNameAuth() {
  const auto v = UserDefaults::Standard().Get("realNameAuth");
  if (!v) return 0;
  if (v->is_number_integer()) return v->get<int64_t>();
  // Text other than "1" or "2" counts as 0, while a stored integer is returned as it is: the text
  // "3" gives 0, the integer 3 gives 3.
  if (v->is_string()) return v->get<std::string>() == "2" ? 2 : v->get<std::string>() == "1";
  return 0;
}

}  // namespace

void AskSetPwdView::CreateViews() {
  TitleLable()->SetText("温馨提示");
  QvBaseBackBtn()->SetHidden(true);

  tipsLabel_ = std::make_shared<Label>();
  tipsLabel_->SetIdentifier(ElementId("tips"));
  tipsLabel_->SetText(kTips);
  tipsLabel_->SetTextColor(Color::Black());
  tipsLabel_->SetFont(Font::System(15));
  tipsLabel_->SetTextAlignment(TextAlignment::Left);
  tipsLabel_->SetNumberOfLines(0);
  AddSubview(tipsLabel_);

  const Color accent = AccountPanels::Accent();
  nextBtn_ = Button::Make();
  nextBtn_->SetIdentifier(ElementId("later"));
  nextBtn_->SetTitle("下次再说", kControlStateNormal);
  nextBtn_->TitleLabel()->SetFont(Font::System(16));
  nextBtn_->SetTitleColor(accent, kControlStateNormal);
  nextBtn_->GetLayer().borderWidth = 1;
  nextBtn_->GetLayer().borderColor = accent;
  // Half of the 40-point height set in Layout, which makes the ends round; a new height needs a
  // new radius.
  nextBtn_->GetLayer().cornerRadius = 20;
  nextBtn_->SetClipsToBounds(true);
  nextBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { NextBtnClick(); });
  AddSubview(nextBtn_);

  sureBtn_ = AccountPanels::MainButton("立即设置");
  sureBtn_->SetIdentifier(ElementId("setNow"));
  sureBtn_->GetLayer().borderWidth = 1;
  sureBtn_->GetLayer().borderColor = Color::FromRgb255(128, 128, 128);
  sureBtn_->GetLayer().cornerRadius = 20;
  // Grey mode drops the image MainButton may have set and gives the title the same grey as the
  // border.
  if (ImageExtension::GreyMode()) {
    sureBtn_->SetBackgroundImage(nullptr, kControlStateNormal);
    sureBtn_->SetTitleColor(Color::FromRgb255(128, 128, 128), kControlStateNormal);
  }
  sureBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { SureBtnClick(); });
  AddSubview(sureBtn_);
}

void AskSetPwdView::Layout() {
  if (!sureBtn_) return;  // the hook runs again once the content exists
  SetFrame({0, 0, 350, 250});
  tipsLabel_->SetFrame({30, 80, 290, 80});
  nextBtn_->SetHidden(type_ != 0);
  nextBtn_->SetFrame({30, 180, 125, 40});
  // With both buttons, they span 30 to 155 and 195 to 320, leaving 30 at each side of the 350
  // width. Alone, this one starts at 112, which centres it to within a point.
  sureBtn_->SetFrame({type_ == 0 ? 195.0 : 112.0, 180, 125, 40});
}

void AskSetPwdView::NextBtnClick() {
  ViewManage::ShareInstance().PopAllViews();
  // Verification still required: the real-name road, not this panel, hands the result on.
  if (RealNameAuth() == 2 || !delegateCallback_) return;
  // A false return is taken to mean that the delegate does not implement the callback, and is
  // logged.
  if (!delegateCallback_->LoginCallBack(callBackStr_)) {
    QuorvelCallBackDelegate::LogNotImplemented("loginCallBack");
  }
}

void AskSetPwdView::SureBtnClick() {
  QVThinkingDataManage::ShareInstance().PasscodeWithEventType(2, "");
  auto panel = QVBaseView::Create<SetPwdView>();
  // Set before the push, so the new panel already has its delegate when it is shown.
  panel->SetDelegateCallback(delegateCallback_);
  if (ViewManageController()) ViewManageController()->PushView(panel);
}

}  // namespace accountsdk
