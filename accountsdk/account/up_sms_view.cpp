#include "accountsdk/account/up_sms_view.h"

#include <algorithm>
#include <charconv>

#include "accountsdk/account/account_panels.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/phone_bean.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/alert_controller.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"
#include "platform/phone/gesture_recognizer.h"
#include "platform/phone/pasteboard.h"
#include "platform/phone/view_controller.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::shared_ptr<Label> MakeLabel(const std::string& text, double size, Color colour) {
  auto label = std::make_shared<Label>();
  label->SetText(text);
  label->SetFont(Font::System(size));
  label->SetTextColor(colour);
  return label;
}

double TextWidth(const Label& label) { return label.SizeThatFits({1000, 30}).width; }

}  // namespace

int UpSMSView::CountdownSeconds(const std::string& timeout) {
  const std::string text = StringUtil::StringTrim(timeout);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value that never ends the countdown, or none at all, gets the usual length.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return kDefaultSeconds;
  }
  return static_cast<int>(std::clamp<long long>(value, 1, kLongestSeconds));
}

std::string UpSMSView::TipText(const std::string& fromPhone) {
  return "请使用号码" + MobileUtil::MaskPhoneMiddle(fromPhone) + "发送短信验证码";
}

void UpSMSView::CreateViews() {
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText(kTitle);
  const Color accent = AccountPanels::Accent();

  helpBtn_ = AccountPanels::HelpLink(ElementId("help"), [this] { HelpBtnClick(); });
  AddSubview(helpBtn_);

  tip1Label_ = MakeLabel(TipText(fromPhone_), 15, Color::Black());
  AddSubview(tip1Label_);

  smsLabel_ = MakeLabel(smsContent_, 15, accent);
  smsLabel_->SetIdentifier(ElementId("sms"));
  smsLabel_->SetUserInteractionEnabled(true);
  smsLabel_->AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) { CopySmsBtnClick(); }));
  AddSubview(smsLabel_);

  tip2Label_ = MakeLabel("至", 15, Color::Black());
  AddSubview(tip2Label_);

  toPhoneLabel_ = MakeLabel(toPhone_, 16, accent);
  toPhoneLabel_->SetIdentifier(ElementId("toPhone"));
  toPhoneLabel_->SetUserInteractionEnabled(true);
  toPhoneLabel_->AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) { SendSmsBtnClick(); }));
  AddSubview(toPhoneLabel_);

  sendSmsBtn_ = Button::Make();
  sendSmsBtn_->SetIdentifier(ElementId("send"));
  sendSmsBtn_->SetImage(BundleImage("ic_sent"), kControlStateNormal);
  sendSmsBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { SendSmsBtnClick(); });
  AddSubview(sendSmsBtn_);

  tip3Label_ = MakeLabel("完成验证登录", 15, Color::Black());
  AddSubview(tip3Label_);

  tip4Label_ = MakeLabel(kFeeNotice, 15, SdkTheme::kGreyText);
  tip4Label_->SetNumberOfLines(0);
  AddSubview(tip4Label_);

  agreement_.Build(*this, agree_, Color::Black(), AgreementRow::Open::kPushed);

  refreshBtn_ = Button::Make();
  refreshBtn_->SetIdentifier(ElementId("refresh"));
  refreshBtn_->SetTitle(kRefresh, kControlStateNormal);
  refreshBtn_->TitleLabel()->SetFont(Font::System(14));
  refreshBtn_->SetTitleColor(accent, kControlStateNormal);
  refreshBtn_->GetLayer().borderWidth = 1;
  refreshBtn_->GetLayer().borderColor = accent;
  refreshBtn_->GetLayer().cornerRadius = 15;
  refreshBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { RefreshBtnClick(); });
  AddSubview(refreshBtn_);

  loginBtn_ = AccountPanels::MainButton(kSent);
  loginBtn_->SetIdentifier(ElementId("login"));
  loginBtn_->TitleLabel()->SetFont(Font::System(14));
  loginBtn_->GetLayer().cornerRadius = 15;
  loginBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { LoginBtnClick(); });
  AddSubview(loginBtn_);

  StartTimer();
}

void UpSMSView::Layout(bool landscape) {
  if (!loginBtn_) return;  // the hook runs again once the content exists
  const double width = landscape ? 368 : 350;
  const double x = landscape ? 23 : 25;
  const double inner = width - 2 * x;
  SetFrame({0, 0, width, 280});
  helpBtn_->SetFrame({width - 90, landscape ? 8.0 : 10.0, 80, 30});
  tip1Label_->SetFrame({x, 70, inner, 22});
  const double line = 97;
  const double smsWidth = TextWidth(*smsLabel_);
  const double toWidth = TextWidth(*toPhoneLabel_);
  smsLabel_->SetFrame({x, line, smsWidth, 22});
  const double to = x + smsWidth + 5;
  tip2Label_->SetFrame({to, line, 16, 22});
  const double number = to + 20;
  toPhoneLabel_->SetFrame({number, line, toWidth, 22});
  sendSmsBtn_->SetFrame({number + toWidth + 5, line + 1, 20, 20});
  tip3Label_->SetFrame({number + toWidth + 30, line, 100, 22});
  tip4Label_->SetFrame({x, 124, inner, 50});
  agreement_.Layout(x, 182, 20, 290);
  const double buttons = landscape ? 230 : 232;
  refreshBtn_->SetFrame({width / 2 - 135, buttons, 125, 30});
  loginBtn_->SetFrame({width / 2 + 10, buttons, 125, 30});
}

void UpSMSView::HelpBtnClick() { QuorvelSDK::GetInstance().Helper(""); }

void UpSMSView::CopySmsBtnClick() {
  Pasteboard::General().SetString(smsContent_);
  SdkNotice::Toast(kCopied, 1);
}

void UpSMSView::SendSmsBtnClick() {
  ViewController* top = GameViewUtil::ActivityViewController();
  if (top == nullptr) return;
  if (!MessageComposeViewController::CanSendText()) {
    auto alert = AlertController::Make("提示信息", kNoSms, AlertController::Style::Alert);
    alert->AddAction({"确定", AlertAction::Style::Default, nullptr});
    top->Present(alert, true);
    return;
  }
  auto composer = std::make_shared<MessageComposeViewController>();
  composer->SetRecipients({toPhone_});
  composer->SetBody(smsContent_);
  composer->SetBarTintColor(Color::FromRgb255(255, 0, 0));
  std::weak_ptr<View> weak = shared_from_this();
  composer->SetFinishHandler([weak](MessageComposeViewController& c, MessageComposeResult r) {
    c.Dismiss(true);
    if (auto self = weak.lock()) static_cast<UpSMSView&>(*self).Finished(r);
  });
  if (top->Present(composer, true)) composer->SetNavigationTitle("title");
}

void UpSMSView::Finished(MessageComposeResult result) {
  if (result == MessageComposeResult::kFailed) SdkNotice::Toast(kSendFailed, 1);
  if (result == MessageComposeResult::kSent) StartSendTimer();
}

void UpSMSView::StartTimer() {
  const int seconds = CountdownSeconds(timeout_);
  auto format = [](int n) { return std::string(kRefresh) + "（" + std::to_string(n) + "s）"; };
  refreshBtn_->SetEnabled(false);
  refreshBtn_->SetTitle(format(seconds), kControlStateNormal);
  refreshBtn_->SetTitleColor(SdkTheme::kGreyText, kControlStateNormal);
  const unsigned chain = ++refreshChain_;
  AccountPanels::Countdown(shared_from_this(), seconds, [chain, format](View& view, int left) {
    auto& self = static_cast<UpSMSView&>(view);
    if (chain != self.refreshChain_) return false;
    Button& button = *self.refreshBtn_;
    if (left == 0) {
      button.SetEnabled(true);
      button.SetTitleColor(AccountPanels::Accent(), kControlStateNormal);
      button.SetBackgroundColor(Color::WhiteColor());
      button.SetTitle(kRefresh, kControlStateNormal);
      return false;
    }
    button.SetTitle(format(left), kControlStateNormal);
    return true;
  });
}

void UpSMSView::StartSendTimer() {
  auto format = [](int n) { return std::string(kSent) + "（" + std::to_string(n) + "s）"; };
  loginBtn_->SetEnabled(false);
  loginBtn_->SetTitle(format(kSendLockSeconds), kControlStateNormal);
  loginBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  loginBtn_->SetBackgroundColor(SdkTheme::kMutedFill);
  const unsigned chain = ++sendChain_;
  AccountPanels::Countdown(shared_from_this(), kSendLockSeconds,
                           [chain, format](View& view, int left) {
                             auto& self = static_cast<UpSMSView&>(view);
                             if (chain != self.sendChain_) return false;
                             Button& button = *self.loginBtn_;
                             if (left == 0) {
                               button.SetEnabled(true);
                               button.SetTitleColor(Color::WhiteColor(), kControlStateNormal);
                               button.SetBackgroundColor(AccountPanels::Accent());
                               button.SetTitle(kSent, kControlStateNormal);
                               return false;
                             }
                             button.SetTitle(format(left), kControlStateNormal);
                             return true;
                           });
}

void UpSMSView::RefreshBtnClick() {
  QVThinkingDataManage::ShareInstance().LoginWithEventType(7, "");
  PhoneBean bean;
  bean.phone = fromPhone_;
  bean.username = "";
  bean.area = "+86";
  LoginActionQueue::Run<std::optional<Value>>(
      shared_from_this(), [bean]() mutable { return LoginService().GetSMSLoginCode(bean); },
      [](View& view, std::optional<Value> reply) {
        if (reply) static_cast<UpSMSView&>(view).Refreshed(*reply);
      });
}

void UpSMSView::Refreshed(const Value& reply) {
  const std::string status = ReplyText::Format(reply, "status");
  if (status == "70023") {
    const auto sms = LoginPanels::ReadUpstreamSms(reply);
    if (!sms) {
      SdkNotice::Toast("数据解析失败！", 2);
      return;
    }
    smsContent_ = sms->code;
    toPhone_ = sms->moPhone;
    timeout_ = sms->timeout;
    smsLabel_->SetText(smsContent_);
    toPhoneLabel_->SetText(toPhone_);
    Layout(IsLandscapeGame());
  } else if (status != "0") {
    return;
  }
  StartTimer();
}

void UpSMSView::LoginBtnClick() {
  QVThinkingDataManage::ShareInstance().LoginWithEventType(8, "");
  if (!agreement_.Ticked()) {
    SdkNotice::Toast(AgreementRow::kAgree, 1.5);
    return;
  }
  LoginBean bean = LoginBean::Init();
  bean.username = fromPhone_;
  bean.type = "mo";
  bean.area = "+86";
  const std::string code = StringUtil::StringTrim(smsContent_);
  LoginActionQueue::Run<LoginCallBackBean>(
      shared_from_this(),
      [bean, code]() mutable { return LoginService().CaptchaLoginAndRegister(bean, code); },
      [](View& view, LoginCallBackBean result) {
        static_cast<UpSMSView&>(view).LoggedIn(std::move(result));
      });
}

void UpSMSView::LoggedIn(LoginCallBackBean result) {
  // A refusal was shown by the service; the panel stays.
  if (!result.checkBool) return;
  ViewManage::ShareInstance().PopAllViews();
  if (result.status != "1") {
    Report(std::move(result), delegateCallback_);
    return;
  }
  JYManage& oneTap = JYManage::ShareInstance();
  if (oneTap.AuthIsPullup()) {
    // The panel is off the stack: the completion must not need it.
    QuorvelCallBackDelegate* delegate = delegateCallback_;
    oneTap.Close([result, delegate]() mutable {
      DispatchQueue::Main().Async([result, delegate]() mutable {
        LoginPanels::ShowBanner(result);
        Report(std::move(result), delegate);
      });
    });
    return;
  }
  LoginPanels::ShowBanner(result);
  Report(std::move(result), delegateCallback_);
}

void UpSMSView::Report(LoginCallBackBean result, QuorvelCallBackDelegate* delegate) {
  result.isCodeLogin = "1";
  QuorvelCallBackDelegate::HandLogin(delegate, result);
}

}  // namespace accountsdk
