/*
 * Builds the phone-binding panel and drives its two requests, the SMS code and the binding. Both
 * start from the same area and number entry but send it in different forms, and each runs its
 * checks first, so bad input is answered by a message without an exchange. The work closures hold
 * a copy of the bean, so typing during a request doesn't change what is sent.
 */
#include "accountsdk/account/bind_phone_view.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/bind_phone_service.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/gesture_recognizer.h"

namespace accountsdk {

using namespace platform::phone;

// The field and the area entry were given this panel as delegate and are shared objects that may
// outlive it, so both are detached. They are null if CreateViews never ran.
BindPhoneView::~BindPhoneView() {
  if (codeText_) codeText_->SetDelegate(nullptr);
  if (areaPhoneView_) areaPhoneView_->SetDelegate(nullptr);
}

void BindPhoneView::CreateViews() {
  if (TitleImg()) TitleImg()->SetHidden(true);
  SetBackgroundColor(Color::FromRgb255(248, 248, 248));
  TitleLable()->SetText(kTitle);

  helpBtn_ = AccountPanels::HelpLink(ElementId("help"), [this] { HelpBtnClick(); });
  AddSubview(helpBtn_);

  codeBackView_ = AccountPanels::EntryBack();
  AddSubview(codeBackView_);
  codeImageView_ = std::make_shared<ImageView>(BundleImage("light_password"));
  AddSubview(codeImageView_);

  codeText_ = AccountPanels::CodeField(ElementId("code"), "请输入验证码", this);
  AddSubview(codeText_);

  codeBtn_ = AccountPanels::CodeButton(ElementId("codeButton"), [this] { CodeBtnClick(); });
  AddSubview(codeBtn_);

  submitBtn_ = AccountPanels::MainButton("确定");
  submitBtn_->SetIdentifier(ElementId("sure"));
  submitBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { BindBtnClick(); });
  AddSubview(submitBtn_);

  AddKeyboardObserver();
  SetUserInteractionEnabled(true);
  AddGestureRecognizer(
      std::make_shared<GestureRecognizer>(GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) {
        // The area entry is created after this recognizer, hence the null check.
        if (areaPhoneView_) areaPhoneView_->HideAreaTable();
        EndEditing(true);
      }));

  // Added last, so it lies above the code row and the buttons.
  areaPhoneView_ = AreaPhoneView::Make({}, "", "请选择或手动输入地区/区号", areaRows_, true);
  areaPhoneView_->SetDelegate(this);
  AddSubview(areaPhoneView_);
}

void BindPhoneView::Layout(bool landscape) {
  if (!submitBtn_) return;  // the hook runs again once the content exists
  const double width = landscape ? 368 : 350;
  const double x = landscape ? 23 : 25;
  const double rowWidth = landscape ? 322 : 300;
  SetFrame({0, 0, width, landscape ? 280.0 : 290.0});
  helpBtn_->SetFrame(landscape ? Rect{275, 8, 100, 30} : Rect{260, 10, 80, 30});
  const double phone = landscape ? 96 : 104;
  const double code = landscape ? 152 : 162;
  areaPhoneView_->SetFrame({x, phone, rowWidth, 45});
  codeBackView_->SetFrame({x, code, rowWidth, 45});
  codeBackView_->GetLayer().cornerRadius = 22;
  codeImageView_->SetFrame({x + 15, code + 10, 25, 25});
  // The field is centred in the 45-point row: height 35 gives an offset of 5, so y is 152 + 5 =
  // 157. Only landscape uses the height a subclass passes in.
  if (landscape) {
    codeText_->SetFrame(
        {x + 50, code + (45 - landscapeCodeHeight_) / 2, 140, landscapeCodeHeight_});
  } else {
    codeText_->SetFrame({x + 50, code + 5, 200, 35});
  }
  // In portrait x is 25 + 225 - 25 = 225, so the 100-point button ends at 325, the right edge of
  // the row.
  codeBtn_->SetFrame({x + (landscape ? 240.0 : 225.0) - 25, code + 8, 100, 28});
  submitBtn_->SetFrame({x, landscape ? 210.0 : 220.0, rowWidth, 45});
  submitBtn_->GetLayer().cornerRadius = 22;
}

std::string BindPhoneView::Number() const {
  return AccountPanels::Lower(StringUtil::StringTrim(areaPhoneView_->Text()));
}

std::string BindPhoneView::RequestForm() const {
  return PhoneBean::PhoneFor(areaPhoneView_->CurrentArea(), Number());
}

// Area "+852" with "+9123456" typed gives "(852)+9123456": only the area loses its "+". An empty
// area or "+86" sends the bare number.
std::string BindPhoneView::BindingForm() const {
  const std::string area = areaPhoneView_->CurrentArea();
  if (area.empty() || area == "+86") return Number();
  return "(" + (area.starts_with("+") ? area.substr(1) : area) + ")" + Number();
}

// Virtual, and called by both buttons, so an override changes what the code request and the
// binding accept.
bool BindPhoneView::CheckPhone() {
  return AccountPanels::Passes(AccountPanels::PhoneProblem(areaPhoneView_->CurrentArea(), Number(),
                                                           kEmptyPhone, kBadPhone, kBadPhone));
}

bool BindPhoneView::CheckCode() {
  return AccountPanels::Passes(
      AccountPanels::CodeProblem(StringUtil::StringTrim(codeText_->Text()), kEmptyCode, kBadCode));
}

// The number goes out in its request form, and the area travels beside it because the service
// chooses the mainland or overseas path by it.
void BindPhoneView::CodeBtnClick() {
  if (!CheckPhone()) return;
  PhoneBean bean;
  bean.phone = RequestForm();
  bean.username = "";
  bean.timestamp = DateUtil::GetNowTimestamp();
  bean.area = areaPhoneView_->CurrentArea();
  AccountPanels::RequestCode(
      shared_from_this(), [bean] { return BindPhoneService().GetBindPhoneCode(bean); }, *codeText_,
      *codeBtn_, kCountdownSeconds);
}

void BindPhoneView::BindBtnClick() {
  // The phone is judged first and a failure skips the code check, so one click shows one message
  // at most.
  if (!CheckPhone() || !CheckCode()) return;
  PhoneBean bean;
  // The account name is read from the stored login record at the click, not kept by the panel.
  bean.username = SqlUtil::GetChnDataFromDb().username;
  bean.phoneActiveKey = Secret(AccountPanels::Lower(StringUtil::StringTrim(codeText_->Text())));
  bean.phone = BindingForm();
  LoginActionQueue::Run<bool>(
      shared_from_this(), [bean] { return BindPhoneService().BindPhone(bean); },
      [](View&, bool bound) {
        // On failure the panel stays open with its entries, so the user can correct the code and
        // try again.
        if (!bound) return;
        // The flag is written and synchronized before the panels close.
        LoginFlags::Set(LoginFlags::kBind, "1");
        LoginFlags::Synchronize();
        SdkNotice::Toast(kBound, 1.5);
        ViewManage::ShareInstance().PopAllViews();
      });
}

void BindPhoneView::HelpBtnClick() {
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(5);
  QuorvelSDK::GetInstance().Helper("");
}

}  // namespace accountsdk
