#pragma once

// The security check for an account that has not signed in for more than 180 days: the real
// name and the identity number again, both masked as typed, tested with the rules of the other
// real-name panels. The member service has no request for it: a submission that passes closes
// the panel.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<ReEenterRealNameView>());
//
// Elements: ReEenterRealNameView.tips, .name, .idCard, .submit.

#include <memory>

#include "accountsdk/compliance/real_name_panel.h"

namespace accountsdk {

class ReEenterRealNameView : public RealNamePanel {
 public:
  static constexpr const char* kTips =
      "您的Quorvel账号已超过180天未登录，为保障账户信息安全，需要对您的账号进行安全验证。如验证失败"
      "，"
      "将封存旧的账户信息。";

  const char* ClassName() const override { return "ReEenterRealNameView"; }

  QVTextField* RealNameText() const { return realNameText_.get(); }
  QVTextField* IdCardText() const { return idCardText_.get(); }

  void SubmitBtnClick();

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);

  std::shared_ptr<platform::phone::Label> tipsLabel_;
  std::shared_ptr<platform::phone::ImageView> nameImageView_;
  std::shared_ptr<platform::phone::ImageView> idcardImageView_;
  std::shared_ptr<QVTextField> realNameText_;
  std::shared_ptr<QVTextField> idCardText_;
  std::shared_ptr<platform::phone::Label> line1_;
  std::shared_ptr<platform::phone::Label> line2_;
  std::shared_ptr<platform::phone::Button> submitBtn_;
};

}  // namespace accountsdk
