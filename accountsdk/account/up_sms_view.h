#pragma once

// Upstream-SMS verification, for a number that has no downstream SMS left today: the player
// sends the shown text from that phone to the shown service number (copied, or filled into the
// system's message composer), then taps "我已发送", which signs in with that text as the code.
// After a countdown the player may ask for a fresh text and number.
//
//   auto panel = QVBaseView::Create<UpSMSView>("QV8812", "13800000000", "10690000", false, "60");
//   panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
//   ViewManage::ShareInstance().PushView(panel);
//
// The refresh countdown is the reply's `timeout` in seconds, clamped to [1, 600] (120 when it
// is empty or not a number); a message the composer reports sent locks the login button for 5 s.
// Both countdowns hold the panel weakly. The refresh and the login run on LoginActionQueue
// behind the loading indicator.
//
// Elements: UpSMSView.help, .sms, .toPhone, .send, .check, .protocol, .privacy, .refresh, .login.

#include <memory>
#include <string>

#include "accountsdk/account/agreement_row.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/button.h"
#include "platform/phone/label.h"
#include "platform/phone/message_composer.h"

namespace accountsdk {

class UpSMSView : public QVBaseView {
 public:
  static constexpr const char* kTitle = "短信验证";
  static constexpr const char* kCopied = "复制成功";
  static constexpr const char* kSendFailed = "发送短信失败";
  static constexpr const char* kNoSms = "该设备不支持短信功能";
  static constexpr const char* kSent = "我已发送";
  static constexpr const char* kRefresh = "重新获取";
  static constexpr const char* kFeeNotice =
      "说明：今日免费短信验证码已用尽，发送短信运营商可能收取费用，Quorvel游戏不额外收费";
  static constexpr int kDefaultSeconds = 120;
  static constexpr int kLongestSeconds = 600;
  static constexpr int kSendLockSeconds = 5;

  UpSMSView(std::string smsContent, std::string fromPhone, std::string toPhone, bool agree,
            std::string timeout)
      : smsContent_(std::move(smsContent)),
        fromPhone_(std::move(fromPhone)),
        toPhone_(std::move(toPhone)),
        timeout_(std::move(timeout)),
        agree_(agree) {}
  const char* ClassName() const override { return "UpSMSView"; }

  // Not owned.
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }

  void HelpBtnClick();
  void CopySmsBtnClick();
  void SendSmsBtnClick();
  void RefreshBtnClick();
  void LoginBtnClick();
  void StartTimer();
  void StartSendTimer();

  // The refresh countdown for a `timeout` text.
  static int CountdownSeconds(const std::string& timeout);
  // "请使用号码%@发送短信验证码" with the number masked.
  static std::string TipText(const std::string& fromPhone);

  const std::string& SmsContent() const { return smsContent_; }
  const std::string& ToPhone() const { return toPhone_; }
  const std::string& Timeout() const { return timeout_; }
  platform::phone::Label* Tip1Label() const { return tip1Label_.get(); }
  platform::phone::Label* SmsLabel() const { return smsLabel_.get(); }
  platform::phone::Label* ToPhoneLabel() const { return toPhoneLabel_.get(); }
  platform::phone::Button* RefreshBtn() const { return refreshBtn_.get(); }
  platform::phone::Button* LoginBtn() const { return loginBtn_.get(); }
  AgreementRow& Agreement() { return agreement_; }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void Finished(platform::phone::MessageComposeResult result);
  void Refreshed(const platform::phone::Value& reply);
  void LoggedIn(LoginCallBackBean result);
  // Hands the login over as a code login.
  static void Report(LoginCallBackBean result, QuorvelCallBackDelegate* delegate);

  std::string smsContent_;
  std::string fromPhone_;
  std::string toPhone_;
  std::string timeout_;
  bool agree_ = false;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  // Each countdown start begins a new chain; older chains stop.
  unsigned refreshChain_ = 0;
  unsigned sendChain_ = 0;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<platform::phone::Label> tip1Label_;
  std::shared_ptr<platform::phone::Label> smsLabel_;
  std::shared_ptr<platform::phone::Label> tip2Label_;
  std::shared_ptr<platform::phone::Label> toPhoneLabel_;
  std::shared_ptr<platform::phone::Button> sendSmsBtn_;
  std::shared_ptr<platform::phone::Label> tip3Label_;
  std::shared_ptr<platform::phone::Label> tip4Label_;
  AgreementRow agreement_;
  std::shared_ptr<platform::phone::Button> refreshBtn_;
  std::shared_ptr<platform::phone::Button> loginBtn_;
};

}  // namespace accountsdk
