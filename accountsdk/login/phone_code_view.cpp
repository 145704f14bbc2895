#include "accountsdk/login/phone_code_view.h"

#include <spdlog/spdlog.h>

#include <optional>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/phone_bean.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "base/utf16.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"
#include "platform/phone/gesture_recognizer.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

const Color kPhoneCodeViewAccent = Color::FromRgb255(102, 69, 234);
const Color kTips = SdkTheme::kSecondaryText;
const Color kPhoneCodeViewGrey = SdkTheme::kGreyText;
const Color kPhoneCodeViewLightGrey = SdkTheme::kGreyText;

// The panel behind a weak handle, if it is still there.
std::shared_ptr<PhoneCodeView> Lock(const std::weak_ptr<View>& weak) {
  return std::static_pointer_cast<PhoneCodeView>(weak.lock());
}

}  // namespace

PhoneCodeView::PhoneCodeView(std::string area, std::string phone)
    : area_(std::move(area)), phone_(std::move(phone)) {}

PhoneCodeView::~PhoneCodeView() {
  if (textField_) textField_->SetDelegate(nullptr);
}

std::string PhoneCodeView::PhoneAsSent() const { return PhoneBean::PhoneFor(area_, phone_); }

void PhoneCodeView::CreateViews() {
  if (TitleImg()) TitleImg()->SetHidden(true);
  currentCode_.clear();

  helpBtn_ = Button::Make();
  helpBtn_->SetIdentifier(ElementId("help"));
  helpBtn_->TitleLabel()->SetFont(Font::System(14));
  helpBtn_->TitleLabel()->SetTextAlignment(TextAlignment::Center);
  helpBtn_->SetTitleColor(kPhoneCodeViewGrey, kControlStateNormal);
  AttributedString help("遇到问题");
  TextAttributes underlined;
  underlined.color = kPhoneCodeViewAccent;
  underlined.underline = true;
  help.AddAttributes({0, help.Length()}, underlined);
  helpBtn_->SetAttributedTitle(help, kControlStateNormal);
  helpBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { HelpBtnClick(); });
  AddSubview(helpBtn_);

  Label* title = TitleLable();
  title->SetBackgroundColor(Color::Clear());
  title->SetTextColor(Color::Black());
  title->SetTextAlignment(TextAlignment::Left);
  title->SetText("请输入短信验证码");
  title->SetFont(Font::Named("Helvetica-Bold", 20));

  tipsLabel_ = std::make_shared<Label>();
  tipsLabel_->SetIdentifier(ElementId("tips"));
  tipsLabel_->SetBackgroundColor(Color::Clear());
  tipsLabel_->SetTextColor(kTips);
  tipsLabel_->SetTextAlignment(TextAlignment::Left);
  tipsLabel_->SetFont(Font::System(16));
  const std::string masked = MobileUtil::GetMaskUserName(phone_);
  tipsLabel_->SetText(area_ == "+86" ? "发送至 " + masked : "发送至" + area_ + " " + masked);
  AddSubview(tipsLabel_);

  codeBtn_ = Button::Make();
  codeBtn_->SetIdentifier(ElementId("resend"));
  codeBtn_->SetTitle("获取验证码", kControlStateNormal);
  codeBtn_->TitleLabel()->SetFont(Font::System(12));
  codeBtn_->SetTitleColor(kPhoneCodeViewAccent, kControlStateNormal);
  codeBtn_->SetClipsToBounds(true);
  codeBtn_->GetLayer().borderWidth = 1;
  codeBtn_->GetLayer().borderColor = kPhoneCodeViewAccent;
  codeBtn_->GetLayer().cornerRadius = 13;
  codeBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { CodeBtnClick(); });
  AddSubview(codeBtn_);

  textField_ = QVTextField::Make();
  textField_->SetIdentifier(ElementId("input"));
  textField_->SetDelegate(this);
  textField_->SetKeyboardType(KeyboardType::NumberPad);
  // The keyboard offers the code of an arriving SMS.
  textField_->SetTextContentType(TextField::kOneTimeCode);
  textField_->AddTarget(kControlEventEditingChanged,
                        [this](Control&) { TextFieldDidChangeValue(); });
  AddSubview(textField_);

  maskView_ = Button::Make();
  maskView_->SetIdentifier(ElementId("mask"));
  maskView_->SetBackgroundColor(Color::WhiteColor());
  maskView_->SetAccessibilityLabel(kCodeBoxesLabel);
  maskView_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ClickMaskView(); });
  AddSubview(maskView_);

  for (int i = 0; i < kDigits; ++i) {
    auto digit = std::make_shared<Label>();
    digit->SetIdentifier(ElementId("digit" + std::to_string(i)));
    digit->SetTextAlignment(TextAlignment::Center);
    digit->SetTextColor(kPhoneCodeViewAccent);
    digit->SetFont(Font::Named("PingFangSC-Regular", 40));
    AddSubview(digit);
    labelArray_[Index(i)] = digit;
  }
  for (int i = 0; i < kDigits; ++i) {
    auto bar = std::make_shared<Label>();
    bar->SetIdentifier(ElementId("bar" + std::to_string(i)));
    bar->SetBackgroundColor(kPhoneCodeViewAccent);
    bar->SetClipsToBounds(true);
    bar->GetLayer().cornerRadius = 3;
    AddSubview(bar);
    lineArray_[Index(i)] = bar;
  }

  SetUserInteractionEnabled(true);
  AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) { HideKeyboard(); }));
  AddKeyboardObserver();
  StartTimer();
  textField_->BecomeFirstResponder();
}

void PhoneCodeView::InterfaceChange() {
  if (!codeBtn_) return;  // the hook runs again once the content exists
  SetFrame({0, 0, 350, 243});
  helpBtn_->SetFrame({260, 10, 80, 30});
  TitleLable()->SetFrame({25, 55, 325, 50});
  tipsLabel_->SetFrame({25, 90, 325, 40});
  codeBtn_->SetFrame({239, 95, 86, 28});
  textField_->SetFrame({31, 150, 317, 60});
  maskView_->SetFrame({31, 150, 317, 60});
  for (int i = 0; i < kDigits; ++i) {
    const double x = 31 + 52.0 * i;
    labelArray_[Index(i)]->SetFrame({x, 150, 26, 50});
    lineArray_[Index(i)]->SetFrame({x, 190, 26, 5});
  }
}

bool PhoneCodeView::ShouldBeginEditing(platform::phone::TextField& field) {
  BeginEditingTextField(field);
  return true;
}

bool PhoneCodeView::ShouldReturn(platform::phone::TextField& field) {
  field.ResignFirstResponder();
  Recentre();
  return true;
}

void PhoneCodeView::Recentre() { SetCenter({ScreenWidth() / 2, ScreenHeight() / 2}); }

void PhoneCodeView::HideKeyboard() {
  EndEditing(true);
  Recentre();
}

void PhoneCodeView::ClickMaskView() { textField_->BecomeFirstResponder(); }

void PhoneCodeView::TextFieldDidChangeValue() {
  std::string text = textField_->Text();
  if (base::Utf16Length(text) > kDigits) {
    text = base::Utf16Truncate(text, kDigits);
    textField_->SetText(text);
  }
  if (text == currentCode_) return;
  const std::size_t length = base::Utf16Length(text);
  if (length == kDigits) {
    currentCode_ = text;
    EndEditing(true);
    std::weak_ptr<View> weak = shared_from_this();
    DispatchQueue::Main().After(kLoginDelaySeconds, [weak] {
      if (auto self = Lock(weak)) self->Login();
    });
  }
  currentCode_ = text;
  for (int i = 0; i < kDigits; ++i) {
    const auto unit = Index(i);
    labelArray_[unit]->SetText(unit < length ? base::Utf16Substr(text, unit, 1) : std::string());
    lineArray_[unit]->SetHidden(unit < length);
  }
}

void PhoneCodeView::StartTimer() {
  keyCount_ = area_ == "+86" ? kMainlandCountdown : kOverseasCountdown;
  codeBtn_->SetEnabled(false);
  codeBtn_->SetTitle(std::to_string(keyCount_) + "s" + kResendTitle, kControlStateNormal);
  codeBtn_->GetLayer().borderColor = kPhoneCodeViewLightGrey;
  codeBtn_->SetTitleColor(kPhoneCodeViewLightGrey, kControlStateNormal);
  ScheduleTick();
}

void PhoneCodeView::ScheduleTick() {
  // A panel that is gone has nothing left to count down.
  std::weak_ptr<View> weak = shared_from_this();
  Timer::Schedule(
      1, false,
      [weak](Timer& timer) {
        const Value& left = timer.UserInfo();
        if (auto self = Lock(weak); self && left.is_number_integer()) {
          self->OnTimer(left.get<int>());
        }
      },
      Value(keyCount_));
}

void PhoneCodeView::OnTimer(int secondsLeft) {
  if (secondsLeft <= 1) {
    codeBtn_->SetEnabled(true);
    codeBtn_->GetLayer().borderColor = kPhoneCodeViewAccent;
    codeBtn_->SetTitleColor(kPhoneCodeViewAccent, kControlStateNormal);
    codeBtn_->SetBackgroundColor(Color::WhiteColor());
    codeBtn_->SetTitle(kResendTitle, kControlStateNormal);
    return;
  }
  keyCount_ = secondsLeft - 1;
  codeBtn_->SetTitle(std::to_string(keyCount_) + "s" + kResendTitle, kControlStateNormal);
  ScheduleTick();
}

bool PhoneCodeView::CheckCode() {
  std::string code = StringUtil::StringTrim(textField_->Text());
  if (code.empty()) {
    SdkNotice::Toast(kEmptyCodeToast, 1.5);
    return false;
  }
  if (base::Utf16Length(code) < kDigits) {
    SdkNotice::Toast(kShortCodeToast, 1.5);
    return false;
  }
  return true;
}

void PhoneCodeView::Login() {
  if (!CheckCode()) return;
  const std::string code = StringUtil::StringTrim(textField_->Text());
  LoginBean bean = LoginBean::Init();
  bean.type = "mt";
  bean.area = area_;
  bean.username = PhoneAsSent();
  LoginActionQueue::Run<LoginCallBackBean>(
      shared_from_this(),
      [bean, code]() mutable { return LoginService().CaptchaLoginAndRegister(bean, code); },
      [](View& view, LoginCallBackBean result) {
        // A refusal was shown by the service; the code stays for the player to correct.
        if (!result.checkBool) return;
        auto self = std::static_pointer_cast<PhoneCodeView>(view.shared_from_this());
        LoginPanels::AfterOneTapPage([self, result] { self->FinishLogin(result); });
      });
}

void PhoneCodeView::FinishLogin(LoginCallBackBean result) {
  if (ViewManageController()) ViewManageController()->PopAllViews();
  LoginPanels::ShowBanner(result);
  if (delegateCallback_) {
    result.isCodeLogin = "1";
    if (!delegateCallback_->LoginCallBack(result.CreateJson())) {
      QuorvelCallBackDelegate::LogNotImplemented("loginCallBack");
    }
  }
}

void PhoneCodeView::CodeBtnClick() { RequestCode(); }

void PhoneCodeView::RequestCode() {
  PhoneBean bean;
  bean.phone = PhoneAsSent();
  // The number as typed, so that a number that must sign in with its password ("10004")
  // reaches the password panel with it.
  bean.tempPhone = phone_;
  bean.username = "";
  bean.area = area_;
  const std::string phone = *bean.phone;
  LoginActionQueue::Run<std::optional<Value>>(
      shared_from_this(), [bean]() mutable { return LoginService().GetSMSLoginCode(bean); },
      [phone](View& view, std::optional<Value> reply) {
        auto& self = static_cast<PhoneCodeView&>(view);
        if (!reply) return;
        const std::string status = ReplyText::Format(*reply, "status");
        if (status == "0") {
          self.textField_->BecomeFirstResponder();
          self.StartTimer();
          return;
        }
        // The player ticked the agreement before this panel: the box starts ticked.
        if (status == "70023") LoginPanels::OpenUpstreamSms(*reply, phone, true);
      });
}

void PhoneCodeView::HelpBtnClick() {
  EndEditing(true);
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(3);
  QuorvelSDK::GetInstance().Helper("");
}

}  // namespace accountsdk
