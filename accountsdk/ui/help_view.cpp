#include "accountsdk/ui/help_view.h"

#include <spdlog/spdlog.h>

#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/device.h"

namespace accountsdk {

using namespace platform::phone;

std::shared_ptr<HelpView> HelpView::Make(int32_t from) { return Create<HelpView>(from); }

std::shared_ptr<Button> HelpView::GetButton(const std::string& title, const std::string& image,
                                            const std::string& element,
                                            void (HelpView::*action)()) {
  auto b = Button::Make(Button::Type::Custom);
  b->SetIdentifier(ElementId(element));
  b->SetImage(BundleImage(image), kControlStateNormal);
  b->SetImageEdgeInsets({0, 5, 22, 5});
  b->SetTitle(title, kControlStateNormal);
  b->TitleLabel()->SetFont(Font::System(12));
  b->TitleLabel()->SetTextAlignment(TextAlignment::Center);
  b->SetTitleColor(Color::Black(), kControlStateNormal);
  if (Device::SystemVersionAtLeast(13)) {
    b->SetTitleEdgeInsets({50, -60, -5, -5});
  } else {
    b->SetTitleEdgeInsets({50, -75, 0, -5});
  }
  b->AddTarget(kControlEventTouchUpInside, [this, action](Control&) { (this->*action)(); });
  return b;
}

void HelpView::CreateViews() {
  TitleImg()->SetHidden(true);
  TitleLable()->SetHidden(true);
  helpBtn_ = GetButton("联系客服", "light_contact", "help", &HelpView::HelpBtnClick);
  licenseBtn_ = GetButton("用户协议", "light_license", "license", &HelpView::ProtocolBtnClick);
  privacyBtn_ = GetButton("隐私政策", "light_privac", "privacy", &HelpView::PrivacyBtnClick);
  AddSubview(helpBtn_);
  AddSubview(licenseBtn_);
  AddSubview(privacyBtn_);
}

void HelpView::InterfacePortrait() {
  SetFrame({0, 0, 350, 200});
  if (!helpBtn_) return;
  if (from_ == 1) {
    helpBtn_->SetHidden(true);
    licenseBtn_->SetFrame({73, 80, 65, 77});
    privacyBtn_->SetFrame({211, 80, 65, 77});
  } else {
    helpBtn_->SetHidden(false);
    helpBtn_->SetFrame({46, 80, 65, 77});
    licenseBtn_->SetFrame({150, 80, 65, 77});
    privacyBtn_->SetFrame({253, 80, 65, 77});
  }
}

void HelpView::HelpBtnClick() {
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(8);
  if (!Device::SystemVersionAtLeast(9)) {
    QVAlertView::ShowAlter("当前系统版本过低", 2);
    return;
  }
  ZCCustomerManage::ShareInstance().CreateZCControllerWithCallback(nullptr);
}

void HelpView::OpenProtocol(int32_t type, const std::string& name) {
  auto panel = PanelFactory::Current().MakeShowProtocolView(1, type, name);
  if (panel) ViewManage::ShareInstance().PushView(panel);
}

void HelpView::ProtocolBtnClick() { OpenProtocol(3, "license"); }

void HelpView::PrivacyBtnClick() { OpenProtocol(2, "privacy"); }

}  // namespace accountsdk
