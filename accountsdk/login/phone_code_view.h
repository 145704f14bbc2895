#pragma once

// The SMS-code panel of the mainland SMS login: where the code went (the masked number), six
// digit boxes over a hidden number field, the count-down of the resend button and the help
// link. The sixth digit logs in half a second later (the code login also registers a number
// that has no account yet); a successful login empties the panel stack, shows the welcome-back
// banner and hands the result (isCodeLogin "1") to the delegate.
//
//   auto panel = QVBaseView::Create<PhoneCodeView>("+86", "13800000000");   // a code was sent
//   panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
//   stack.PushView(panel);
//
// The count-down runs 20 s for "+86", 90 s for any other calling code, as a chain of one-shot
// 1-second timers; a successful resend starts a new one. The code request and the login run on
// LoginActionQueue behind the loading indicator; their results come back on the main queue.
//
// Elements: PhoneCodeView.help, .tips, .resend, .input, .mask, .digit0 … .digit5, .bar0 … .bar5.

#include <array>
#include <memory>
#include <string>

#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/button.h"
#include "platform/phone/label.h"
#include "platform/phone/text_field.h"
#include "platform/phone/timer.h"

namespace accountsdk {

class PhoneCodeView : public QVBaseView, public platform::phone::TextFieldDelegate {
 public:
  static constexpr int kDigits = 6;
  // Seconds before a resend: for "+86", for any other calling code.
  static constexpr int kMainlandCountdown = 20;
  static constexpr int kOverseasCountdown = 90;
  // From the sixth digit to the login.
  static constexpr double kLoginDelaySeconds = 0.5;
  static constexpr const char* kEmptyCodeToast = "请输入验证码";
  static constexpr const char* kShortCodeToast = "请输入正确的验证码";
  static constexpr const char* kResendTitle = "重新获取";
  // What a screen reader says for the clear press area over the code boxes (it opens the
  // keyboard; the boxes themselves take no press).
  static constexpr const char* kCodeBoxesLabel = "输入短信验证码";

  // The calling code with its "+" and the number as typed.
  PhoneCodeView(std::string area, std::string phone);
  ~PhoneCodeView() override;
  const char* ClassName() const override { return "PhoneCodeView"; }

  // Not owned (the facade); receives the login result.
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  const std::string& Area() const { return area_; }
  const std::string& Phone() const { return phone_; }
  // The number as the service takes it: plain for "+86", else "(852)12345678".
  std::string PhoneAsSent() const;

  void CodeBtnClick();
  void HelpBtnClick();
  void ClickMaskView();
  void HideKeyboard();
  void TextFieldDidChangeValue();
  bool CheckCode();
  void RequestCode();
  void Login();
  void StartTimer();

  QVTextField* TextField() const { return textField_.get(); }
  platform::phone::Button* CodeBtn() const { return codeBtn_.get(); }
  platform::phone::Label* TipsLabel() const { return tipsLabel_.get(); }
  platform::phone::Label* DigitLabel(int i) const { return labelArray_.at(Index(i)).get(); }
  platform::phone::Label* Bar(int i) const { return lineArray_.at(Index(i)).get(); }
  int KeyCount() const { return keyCount_; }

  // TextFieldDelegate.
  bool ShouldBeginEditing(platform::phone::TextField& field) override;
  bool ShouldReturn(platform::phone::TextField& field) override;

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { InterfaceChange(); }
  void InterfacePortraitLandscape() override { InterfaceChange(); }

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  void InterfaceChange();
  void OnTimer(int secondsLeft);
  void ScheduleTick();
  void Recentre();
  void FinishLogin(LoginCallBackBean result);

  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::string area_;
  std::string phone_;
  std::shared_ptr<platform::phone::Label> tipsLabel_;
  std::shared_ptr<QVTextField> textField_;
  std::shared_ptr<platform::phone::Button> maskView_;
  std::array<std::shared_ptr<platform::phone::Label>, kDigits> labelArray_;
  std::array<std::shared_ptr<platform::phone::Label>, kDigits> lineArray_;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<platform::phone::Button> codeBtn_;
  std::string currentCode_;
  int keyCount_ = 0;
};

}  // namespace accountsdk
