#pragma once

// Three small panels of the kit.
//
// HelpView: two or three icon buttons, contact the service, the user agreement, the privacy
// policy; `from` 1 (an account centre) leaves the service button out. Elements HelpView.help,
// HelpView.license, HelpView.privacy.
//
//   auto help = HelpView::Make(2);   // from the login panel: all three
//   ViewManage::ShareInstance().PushView(help);
//
// The agreement buttons open the agreement panel through the panel factory; the service button
// opens the customer-service pages (ZCCustomerManage).

#include <cstdint>
#include <memory>

#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class HelpView : public QVBaseView {
 public:
  static std::shared_ptr<HelpView> Make(int32_t from);
  explicit HelpView(int32_t from) : from_(from) {}
  const char* ClassName() const override { return "HelpView"; }

  int32_t From() const { return from_; }
  platform::phone::Button* HelpBtn() const { return helpBtn_.get(); }
  platform::phone::Button* LicenseBtn() const { return licenseBtn_.get(); }
  platform::phone::Button* PrivacyBtn() const { return privacyBtn_.get(); }

  void HelpBtnClick();
  void ProtocolBtnClick();
  void PrivacyBtnClick();

 protected:
  void CreateViews() override;
  void InterfacePortrait() override;

 private:
  std::shared_ptr<platform::phone::Button> GetButton(const std::string& title,
                                                     const std::string& image,
                                                     const std::string& element,
                                                     void (HelpView::*action)());
  void OpenProtocol(int32_t type, const std::string& name);

  int32_t from_;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<platform::phone::Button> licenseBtn_;
  std::shared_ptr<platform::phone::Button> privacyBtn_;
};

}  // namespace accountsdk
