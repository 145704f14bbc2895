#pragma once

// The overseas sheet that asks, from the account centre, whether to create a new account
// instead of going on with the current one. Cancel closes it. OK registers a new quick account;
// once the service has made it, the device's quick account becomes the new one, the game hears
// of the login, the banner greets it and the account centre opens again for it. A refused
// registration is toasted and changes nothing.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<FCreateAccountTipsView>());
//
// Main thread only; the replies reach the sheet through a weak reference.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/foundation/exchange/qv_user_info_model.h"
#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class FCreateAccountTipsView : public QVBaseView {
 public:
  FCreateAccountTipsView() = default;
  const char* ClassName() const override { return "FCreateAccountTipsView"; }

  void CancelBtnClick();
  void SureBtnClick();
  void RegisterInResult(const QVUserInfoModel& reply);
  void FastAccoutEnter(const std::string& userName);
  void WelcomBackView(const std::string& name);
  void HiddenUserInfo(bool hidden);

  platform::phone::ImageView* AccountImageView() const { return accountImageView_.get(); }
  platform::phone::Label* AccountNameLabel() const { return accountNameLabel_.get(); }
  platform::phone::Label* UserIdLabel() const { return userIdLabel_.get(); }
  platform::phone::Label* TipsLabel() const { return tipsLabel_.get(); }
  platform::phone::Button* CancelBtn() const { return cancelBtn_.get(); }
  platform::phone::Button* SureBtn() const { return sureBtn_.get(); }
  // The button width and the gap of the last layout.
  double ButtonWidth() const { return bw_; }
  double Gap() const { return gap_; }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override;
  void InterfacePortraitLandscape() override;

 private:
  std::shared_ptr<platform::phone::Button> GetButton(const std::string& title,
                                                     void (FCreateAccountTipsView::*action)());
  std::shared_ptr<platform::phone::Label> GetLabel(const std::string& text);
  void Place(double f, double s, double bw, double buttonHeight, double g, bool landscape);
  std::weak_ptr<FCreateAccountTipsView> Weak();

  std::shared_ptr<platform::phone::ImageView> accountImageView_;
  std::shared_ptr<platform::phone::Label> accountNameLabel_;
  std::shared_ptr<platform::phone::Label> userIdLabel_;
  std::shared_ptr<platform::phone::View> underLineView_;
  std::shared_ptr<platform::phone::Label> tipsLabel_;
  std::shared_ptr<platform::phone::Button> cancelBtn_;
  std::shared_ptr<platform::phone::Button> sureBtn_;
  double bw_ = 0;
  double gap_ = 0;
};

}  // namespace accountsdk
