#pragma once

// The overseas account centre: who is signed in (the external account's name and icon, or the
// guest caption, and the account's id) above one row of buttons: change account, bind account,
// customer service (not for the game "15") and the privacy policy. Name and icon are read again
// from the stored record and the keychain each time the panel shows, so a link made in the
// binding panel shows on the way back.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<FAccountCenterView>());
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class FAccountCenterView : public QVBaseView {
 public:
  // The game code that offers no customer-service button.
  static constexpr const char* kNoServiceGame = "15";

  FAccountCenterView() = default;
  const char* ClassName() const override { return "FAccountCenterView"; }

  void ChangeAccountClick();
  void BindAccountClick();
  void CustomServiceClick();
  void PrivacyPolicyClick();
  void PanelShown() override;

  platform::phone::ImageView* AccountImageView() const { return accountImageView_.get(); }
  // The icon's image name ("" for none).
  const std::string& IconName() const { return iconName_; }
  platform::phone::Label* AccountNameLabel() const { return accountNameLabel_.get(); }
  platform::phone::Label* UserIdLabel() const { return userIdLabel_.get(); }
  // The row's buttons, in order (3 or 4).
  const std::vector<std::shared_ptr<platform::phone::Button>>& Buttons() const { return buttons_; }
  double ButtonSize() const { return u_; }
  double Gap() const { return gap_; }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override;
  void InterfacePortraitLandscape() override;

 private:
  std::shared_ptr<platform::phone::Button> GetButton(const std::string& image,
                                                     void (FAccountCenterView::*action)());
  std::shared_ptr<platform::phone::Label> GetLabel(const std::string& text, double fontSize);
  void ShowAccount();
  void PlaceRow(double w, double left, double u, double captionTop, bool landscape);
  void PushBindView(uint32_t type);

  std::shared_ptr<platform::phone::ImageView> accountImageView_;
  std::string iconName_;
  std::shared_ptr<platform::phone::Label> accountNameLabel_;
  std::shared_ptr<platform::phone::Label> userIdLabel_;
  std::shared_ptr<platform::phone::View> underLineView_;
  std::vector<std::shared_ptr<platform::phone::Button>> buttons_;
  std::vector<std::shared_ptr<platform::phone::Label>> captions_;
  double u_ = 0;
  double gap_ = 0;
};

}  // namespace accountsdk
