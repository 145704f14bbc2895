/*
 * Shows how to reach customer service and reveals a hint after repeated taps on the icon.
 * CreateViews builds the icon and two labels, filling the contact text once from ServiceText, so a
 * later change of configuration does not reach a panel already built. Taps go through a counter
 * shared by all panels of the process, while the hint appears on the panel that took the tenth
 * tap.
 */
#include "accountsdk/ui/contact_gm_view.h"

#include <atomic>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "platform/phone/settings.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

int32_t& Taps() {
  static int32_t taps = 0;
  return taps;
}

}  // namespace

void ContactGMView::ResetTapsForTesting() { Taps() = 0; }

// The mail game is tested first, so for it an online phone number is never used. Other games take
// the online number, and an empty one counts as missing and falls back to the built-in setting.
std::string ContactGMView::ServiceText() {
  if (SdkSettings::IsGameOf(kServiceMailGameSetting, QuorvelSDK::GetQuorvelGame())) {
    return Settings::Get().String(kServiceMailSetting);
  }
  auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  if (config && config->servicePhone && !config->servicePhone->empty()) {
    return *config->servicePhone;
  }
  return Settings::Get().String(kServicePhoneSetting);
}

void ContactGMView::CreateViews() {
  // Without a translation the key itself becomes the title, so the panel is never left without
  // one.
  TitleLable()->SetText(LanguageManage::ShareInstance()
                            .LocalizedStringByKey("QVContactGMTitle", "Localizable")
                            .value_or("QVContactGMTitle"));
  img_ = std::make_shared<ImageView>(BundleImage("tel"));
  img_->SetIdentifier(ElementId("icon"));
  img_->SetFrame({60, 86, 40, 40});
  img_->SetUserInteractionEnabled(true);
  img_->AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) { TapGesture(); }));
  AddSubview(img_);
  phoneLabel_ = std::make_shared<Label>(Rect{106, 90, 210, 30});
  phoneLabel_->SetIdentifier(ElementId("phone"));
  phoneLabel_->SetFont(Font::System(22));
  phoneLabel_->SetText(ServiceText());
  AddSubview(phoneLabel_);
  hiddenLabel_ = std::make_shared<Label>(Rect{106, 140, 210, 30});
  hiddenLabel_->SetIdentifier(ElementId("hint"));
  hiddenLabel_->SetText(kHintText);
  hiddenLabel_->SetHidden(true);
  AddSubview(hiddenLabel_);
}

void ContactGMView::InterfacePortrait() {
  SetFrame({0, 0, 320, 230});
  // Before the views are built only the panel's own size can be set; the icon pointer stands in
  // for all three views here.
  if (!img_) return;
  img_->SetFrame({60, 86, 40, 40});
  phoneLabel_->SetFrame({70, 180, 210, 30});
  hiddenLabel_->SetFrame({106, 140, 210, 30});
}

void ContactGMView::TapGesture() {
  int32_t taken = Taps();
  if (taken < INT32_MAX) Taps() = taken + 1;
  // `taken` is the count before this tap, so 9 means the tenth. The counter then starts again from
  // 0, while the hint stays visible.
  if (taken >= 9) {
    hiddenLabel_->SetHidden(false);
    Taps() = 0;
  }
}

}  // namespace accountsdk
