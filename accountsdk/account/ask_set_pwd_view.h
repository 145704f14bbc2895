#pragma once

// The suggestion to set a password, shown now and then by the post-login pipeline to an account
// that has none ("ISSETPWD" "2": both buttons; "3": only "立即设置"). "下次再说" closes every panel
// and hands the login result on, unless real-name verification is still required
// ("realNameAuth" 2); "立即设置" opens the set-password panel above it.
//
//   auto ask = QVBaseView::Create<AskSetPwdView>(isSetPwd == "3" ? 1 : 0);
//   ask->SetDelegateCallback(game);
//   ask->SetCallBackStr(resultJson);
//
// Elements: AskSetPwdView.tips, .later, .setNow.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/button.h"
#include "platform/phone/label.h"

namespace accountsdk {

class AskSetPwdView : public QVBaseView {
 public:
  static constexpr const char* kTips =
      "您的账户安全性较低，建议您现在设置安全密码，以提高账户安全。";

  explicit AskSetPwdView(uint32_t type = 0) : type_(type) {}
  const char* ClassName() const override { return "AskSetPwdView"; }

  // Not owned.
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  void SetCallBackStr(std::string text) { callBackStr_ = std::move(text); }

  void NextBtnClick();
  void SureBtnClick();

  platform::phone::Button* NextBtn() const { return nextBtn_.get(); }
  platform::phone::Button* SureBtn() const { return sureBtn_.get(); }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(); }
  void InterfacePortraitLandscape() override { Layout(); }

 private:
  void Layout();

  uint32_t type_;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::string callBackStr_;
  std::shared_ptr<platform::phone::Label> tipsLabel_;
  std::shared_ptr<platform::phone::Button> nextBtn_;
  std::shared_ptr<platform::phone::Button> sureBtn_;
};

}  // namespace accountsdk
