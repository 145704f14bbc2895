#include "accountsdk/account/find_pwd_get_key_view.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/change_pwd_views.h"
#include "accountsdk/account/find_pwd_service.h"
#include "accountsdk/account/reset_pwd_view.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/gesture_recognizer.h"

namespace accountsdk {

using namespace platform::phone;

FindPwdGetKeyView::~FindPwdGetKeyView() {
  if (codeText_) codeText_->SetDelegate(nullptr);
  if (areaPhoneView_) areaPhoneView_->SetDelegate(nullptr);
}

void FindPwdGetKeyView::CreateViews() {
  SetBackgroundColor(Color::FromRgb255(248, 248, 248));
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText(change_ ? ChangePwdGetKeyView::kTitle : kTitle);

  helpBtn_ = AccountPanels::HelpLink(ElementId("help"), [this] { HelpBtnClick(); });
  AddSubview(helpBtn_);

  codeBackView_ = AccountPanels::EntryBack();
  AddSubview(codeBackView_);

  codeImageView_ = std::make_shared<ImageView>(BundleImage("light_password"));
  AddSubview(codeImageView_);

  codeText_ = AccountPanels::CodeField(ElementId("code"),
                                       change_ ? "请输入验证码" : "请输入短信验证码", this);
  codeText_->SetTag(1003);
  AddSubview(codeText_);

  codeBtn_ = AccountPanels::CodeButton(ElementId("codeButton"), [this] { CodeBtnClick(); });
  AddSubview(codeBtn_);

  submitBtn_ = AccountPanels::MainButton("下一步");
  submitBtn_->SetIdentifier(ElementId("next"));
  submitBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { NextBtnClick(); });
  AddSubview(submitBtn_);

  AddKeyboardObserver();
  SetUserInteractionEnabled(true);
  AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) { HideAreaTable(); }));

  areaPhoneView_ = AreaPhoneView::Make({}, currentArea_, "请选择或手动输入地区/区号", 3, change_);
  areaPhoneView_->SetDelegate(this);
  AddSubview(areaPhoneView_);
}

void FindPwdGetKeyView::Layout(bool landscape) {
  if (!submitBtn_) return;  // the hook runs again once the content exists
  const double width = landscape ? 368 : 350;
  const double rowWidth = landscape ? 322 : 300;
  const double x = (width - rowWidth) / 2;
  SetFrame({0, 0, width, landscape ? 280.0 : 290.0});
  helpBtn_->SetFrame({width - 90, 10, 80, 30});
  areaPhoneView_->SetFrame({x, 90, rowWidth, 45});
  codeBackView_->SetFrame({x, 150, rowWidth, 45});
  codeBackView_->GetLayer().cornerRadius = 22;
  codeImageView_->SetFrame({x + 15, 160, 25, 25});
  codeText_->SetFrame({x + 50, 155, rowWidth - 160, 35});
  codeBtn_->SetFrame({x + rowWidth - 105, 158, 100, 28});
  submitBtn_->SetFrame({x, 215, rowWidth, 45});
  submitBtn_->GetLayer().cornerRadius = 22;
}

void FindPwdGetKeyView::HideAreaTable() {
  if (areaPhoneView_) areaPhoneView_->HideAreaTable();
  EndEditing(true);
}

std::string FindPwdGetKeyView::Phone() const {
  return StringUtil::StringTrim(areaPhoneView_->Text());
}

bool FindPwdGetKeyView::CheckPhone() {
  return AccountPanels::Passes(AccountPanels::PhoneProblem(
      areaPhoneView_->CurrentArea(), Phone(), kEmptyPhone, kBadPhone, kBadOverseasPhone));
}

bool FindPwdGetKeyView::CheckCode() {
  return AccountPanels::Passes(
      AccountPanels::CodeProblem(StringUtil::StringTrim(codeText_->Text()), kEmptyCode, kBadCode));
}

void FindPwdGetKeyView::CodeBtnClick() {
  if (!CheckPhone()) return;
  const std::string area = areaPhoneView_->CurrentArea();
  PhoneBean bean;
  bean.username = change_ ? SqlUtil::GetChnDataFromDb().username.value_or("") : username_;
  // The request form carries no "+" at all, a typed one included.
  bean.phone = PhoneBean::PhoneFor(area, Phone());
  bean.timestamp = DateUtil::GetNowTimestamp();
  bean.area = area;
  AccountPanels::RequestCode(
      shared_from_this(), [bean] { return FindPwdService().GetFindPwdCode(bean); }, *codeText_,
      *codeBtn_, kCountdownSeconds);
}

void FindPwdGetKeyView::NextBtnClick() {
  if (!CheckPhone() || !CheckCode()) return;
  const std::string area = areaPhoneView_->CurrentArea();
  std::shared_ptr<ResetPwdView> reset;
  if (change_) {
    reset = QVBaseView::Create<ChangePwdView>();
  } else {
    QVThinkingDataManage::ShareInstance().PasscodeWithEventType(2, "");
    reset = QVBaseView::Create<ResetPwdView>();
    reset->SetUsername(username_);
  }
  reset->SetCode(StringUtil::StringTrim(codeText_->Text()));
  reset->SetArea(area);
  // Only the area loses its "+" here: a typed "+" stays with the number.
  reset->SetPhoneNum(area == "+86"
                         ? Phone()
                         : "(" + (area.starts_with("+") ? area.substr(1) : area) + ")" + Phone());
  if (ViewManageController()) ViewManageController()->PushView(reset);
}

void FindPwdGetKeyView::HelpBtnClick() {
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(change_ ? 5 : 4);
  QuorvelSDK::GetInstance().Helper("");
}

}  // namespace accountsdk
