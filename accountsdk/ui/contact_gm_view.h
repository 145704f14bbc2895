#pragma once

// The customer-service contact panel: the service phone number (or, for one other game, a
// service mail address) beside a phone icon; the tenth tap on the icon, counted across every
// contact panel of the process since the last reveal, shows a hint line. Elements
// ContactGMView.icon, ContactGMView.phone, ContactGMView.hint.
//
// The built-in number and the other game's code and mail address are deployment settings:
// "sdk.service_phone", "sdk.service_mail_game", "sdk.service_mail".

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class ContactGMView : public QVBaseView {
 public:
  static constexpr const char* kServicePhoneSetting = "sdk.service_phone";
  static constexpr const char* kServiceMailGameSetting = "sdk.service_mail_game";
  static constexpr const char* kServiceMailSetting = "sdk.service_mail";
  static constexpr const char* kHintText = "请拨打电话联系客服";

  const char* ClassName() const override { return "ContactGMView"; }

  platform::phone::ImageView* Img() const { return img_.get(); }
  platform::phone::Label* PhoneLabel() const { return phoneLabel_.get(); }
  platform::phone::Label* HiddenLabel() const { return hiddenLabel_.get(); }
  void TapGesture();
  // The shared counter back to 0 (between tests).
  static void ResetTapsForTesting();
  // What the phone label shows.
  static std::string ServiceText();

 protected:
  void CreateViews() override;
  void InterfacePortrait() override;

 private:
  std::shared_ptr<platform::phone::ImageView> img_;
  std::shared_ptr<platform::phone::Label> phoneLabel_;
  std::shared_ptr<platform::phone::Label> hiddenLabel_;
};

}  // namespace accountsdk
