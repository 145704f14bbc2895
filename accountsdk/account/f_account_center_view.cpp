#include "accountsdk/account/f_account_center_view.h"

#include <algorithm>
#include <cmath>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/f_bind_view.h"
#include "accountsdk/login/quickly_bind_account_service.h"
#include "accountsdk/login/quickly_login_service.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/ui/contact_gm_view.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/device.h"
#include "platform/phone/font.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::string L(const char* key) { return QVConnectAccount::Localized(key); }

bool IsPad() { return Device::Idiom() == "pad"; }

bool StatusBarLandscape() {
  const int32_t o = Application::Shared().StatusBarOrientation();
  return o == 3 || o == 4;
}

RelativeLayout::Rule At(double left, double top, double width, double height) {
  RelativeLayout::Rule r;
  r.width = Dimension::Fixed(width);
  r.height = Dimension::Fixed(height);
  r.left = Anchor{nullptr, Edge::Left, left};
  r.top = Anchor{nullptr, Edge::Top, top};
  return r;
}

std::string KeyText(const char* key) {
  const auto v = KeychainUtil::Load(key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

int64_t KeyNumber(const char* key) {
  const auto v = KeychainUtil::Load(key);
  return v && v->is_number_integer() ? v->get<int64_t>() : 0;
}

}  // namespace

std::shared_ptr<Button> FAccountCenterView::GetButton(const std::string& image,
                                                      void (FAccountCenterView::*action)()) {
  auto button = std::make_shared<Button>();
  button->SetIdentifier(ElementId(image));
  button->SetBackgroundColor(Color::Clear());
  // The icon is the button's image (its caption is a label below): a button that shows what it
  // does, for the eye and for a screen reader.
  button->SetImage(BundleImage(image), kControlStateNormal);
  button->SetTitleColor(Color::FromRgb255(81, 81, 81, 0.8), kControlStateNormal);
  std::weak_ptr<FAccountCenterView> self =
      std::static_pointer_cast<FAccountCenterView>(shared_from_this());
  button->AddTarget(kControlEventTouchUpInside, [self, action](Control&) {
    if (auto panel = self.lock()) ((*panel).*action)();
  });
  return button;
}

std::shared_ptr<Label> FAccountCenterView::GetLabel(const std::string& text, double fontSize) {
  auto label = std::make_shared<Label>();
  label->SetBackgroundColor(Color::Clear());
  label->SetText(text);
  label->SetTextColor(Color::FromRgb255(81, 81, 81, 0.8));
  label->SetFont(Font::System(fontSize));
  label->SetNumberOfLines(0);
  label->SetTextAlignment(TextAlignment::Center);
  return label;
}

void FAccountCenterView::CreateViews() {
  TitleLable()->SetText(L("QVAccountCenterTitle"));
  accountImageView_ = std::make_shared<ImageView>();
  accountImageView_->SetIdentifier(ElementId("accountImageView"));
  accountNameLabel_ = std::make_shared<Label>();
  accountNameLabel_->SetIdentifier(ElementId("accountNameLabel"));
  accountNameLabel_->SetFont(Font::System(13));
  accountNameLabel_->SetTextColor(Color::FromRgb255(62, 63, 65));
  userIdLabel_ = std::make_shared<Label>();
  userIdLabel_->SetIdentifier(ElementId("userIdLabel"));
  userIdLabel_->SetFont(Font::System(13));
  userIdLabel_->SetTextColor(Color::FromRgb255(82, 83, 83));
  userIdLabel_->SetText("ID: " + SqlUtil::GetForeignDataFromDb().userid.value_or(""));
  underLineView_ = std::make_shared<View>();
  underLineView_->SetBackgroundColor(Color::FromRgb255(79, 80, 81));
  for (const std::shared_ptr<View>& v : std::vector<std::shared_ptr<View>>{
           accountImageView_, accountNameLabel_, userIdLabel_, underLineView_}) {
    BaseLayout()->AddSubview(v);
  }
  struct Entry {
    const char* image;
    const char* caption;
    void (FAccountCenterView::*action)();
  };
  const bool service = QuorvelSDK::GetQuorvelGame() != kNoServiceGame;
  std::vector<Entry> entries = {
      {"change_account", "QVSDKLoginChangeNewAccount", &FAccountCenterView::ChangeAccountClick},
      {"bind_account", "QVAccountCenterBind", &FAccountCenterView::BindAccountClick}};
  if (service) {
    entries.push_back(
        {"custom_service", "QVContactGMTitle", &FAccountCenterView::CustomServiceClick});
  }
  entries.push_back(
      {"privacy_policy", "QVAccountCenterViewPrivacy", &FAccountCenterView::PrivacyPolicyClick});
  for (const Entry& e : entries) {
    buttons_.push_back(GetButton(e.image, e.action));
    captions_.push_back(GetLabel(L(e.caption), 11));
    captions_.back()->SetIdentifier(ElementId(std::string(e.image) + "Caption"));
    BaseLayout()->AddSubview(captions_.back());
    BaseLayout()->AddSubview(buttons_.back());
  }
  ShowAccount();
}

void FAccountCenterView::ShowAccount() {
  const LoginBean stored = SqlUtil::GetForeignDataFromDb();
  if (stored.bind == "0") {
    iconName_ = "face";
    accountImageView_->SetImage(BundleImage(iconName_));
    accountNameLabel_->SetText(L("QVAccountCenterGuest"));
    return;
  }
  std::string name;
  int64_t type = 0;
  if (UserDefaults::AsBool(UserDefaults::Standard().Get(QuicklyBindAccountService::kIsFastLogin))) {
    name = KeyText(QuicklyBindAccountService::kFirstFastNameKey);
    type = KeyNumber(QuicklyBindAccountService::kFirstFastTypeKey);
  } else {
    name = KeyText(QuicklyLoginService::kThirdNameKey);
    type = KeyNumber(QuicklyLoginService::kThirdTypeKey);
    if (name.empty()) {
      name = KeyText(QuicklyLoginService::kThirdNameTempKey);
      type = KeyNumber(QuicklyLoginService::kThirdTypeTempKey);
    }
  }
  accountNameLabel_->SetText("Hi, " + name);
  switch (type) {
    case 4:
      iconName_ = "facebook";
      break;
    case 8:
      iconName_ = "gamecenter";
      break;
    case 16:
      iconName_ = "twitter";
      break;
    case 4096:
      iconName_ = "apple";
      break;
    default:
      iconName_.clear();
      break;
  }
  accountImageView_->SetImage(iconName_.empty() ? nullptr : BundleImage(iconName_));
}

void FAccountCenterView::PanelShown() {
  ShowAccount();
  if (StatusBarLandscape()) {
    InterfacePortraitLandscape();
  } else {
    InterfacePortraitUpsideDown();
  }
}

void FAccountCenterView::PlaceRow(double w, double left, double u, double captionTop,
                                  bool landscape) {
  const auto n = static_cast<double>(buttons_.size());
  u_ = u;
  gap_ = (w - left - n * u) / (n + 1);
  const bool pad = IsPad();
  const double s = StatusBarLandscape() ? ScreenHeight() / 375 : ScreenHeight() / 937.5;
  const uint32_t language = LanguageManage::ShareInstance().GetLanguage();
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const bool privacy = i + 1 == buttons_.size();
    const double x = left + gap_ + static_cast<double>(i) * (u + gap_);
    double captionHeight = 30 * s;
    if (privacy && !landscape && language != 3 && language != 4) captionHeight = 38 * s;
    if (landscape) captionHeight = pad ? 20 : (privacy ? 42 * s : 30 * s);
    const double captionWidth = 20 * s + u + (privacy ? 50 : 0);
    double buttonTop;
    double top;
    if (landscape) {
      buttonTop = captionTop;
      top = buttonTop + u + (pad ? 5 : 10);
    } else {
      top = captionTop - captionHeight;
      buttonTop = top - 5 - u;
    }
    SetLayoutRule(captions_[i], At(x + u / 2 - captionWidth / 2, top, captionWidth, captionHeight));
    SetLayoutRule(buttons_[i], At(x, buttonTop, u, u));
  }
}

void FAccountCenterView::InterfacePortraitUpsideDown() {
  const double w = std::trunc(IsPad() ? ScreenWidth() * 0.5 : ScreenWidth() - 40);
  SetFrame({0, 0, w, 350});
  SetBackgroundColor(Color::WhiteColor());
  if (buttons_.empty()) return;
  const auto wi = static_cast<int64_t>(w);
  const double u = static_cast<double>(wi / 10);
  // The captions end 15 above the bottom.
  PlaceRow(w, 0, u, 350 - 15, false);
  RelativeLayout::Rule icon;
  icon.width = Dimension::Fixed(30);
  icon.height = Dimension::Fixed(30);
  icon.left = Anchor{nullptr, Edge::Left, gap_};
  icon.top = Anchor{TitleLable(), Edge::Bottom, 10};
  SetLayoutRule(accountImageView_, icon);
  RelativeLayout::Rule name;
  name.width = Dimension::Fixed(w / 2);
  name.height = Dimension::Fixed(15);
  name.left = Anchor{accountImageView_.get(), Edge::Right, 10};
  name.top = Anchor{TitleLable(), Edge::Bottom, 10};
  SetLayoutRule(accountNameLabel_, name);
  RelativeLayout::Rule id = name;
  id.top = Anchor{accountNameLabel_.get(), Edge::Bottom, 3};
  SetLayoutRule(userIdLabel_, id);
  RelativeLayout::Rule line = name;
  line.height = Dimension::Fixed(0.5);
  line.top = Anchor{accountNameLabel_.get(), Edge::Bottom, 1.5};
  SetLayoutRule(underLineView_, line);
}

void FAccountCenterView::InterfacePortraitLandscape() {
  const double w = std::trunc(IsPad() ? ScreenWidth() * 0.5 : ScreenWidth() * 3 / 4);
  SetFrame({0, 0, w, 260});
  SetBackgroundColor(Color::Clear());
  GetLayer().cornerRadius = 12;
  if (buttons_.empty()) return;
  const auto wi = static_cast<int64_t>(w);
  const double strip = static_cast<double>((3 * wi) / 10);
  LayoutLandscapeStrip(strip);
  Closebutton()->SetImage(BundleImage("close_landscap"), kControlStateNormal);
  RelativeLayout::Rule close;
  close.width = Dimension::Fixed(18);
  close.height = Dimension::Fixed(18);
  close.top = Anchor{nullptr, Edge::Top, 15};
  close.right = Anchor{nullptr, Edge::Right, 20};
  SetLayoutRule(Shared(Closebutton()), close);
  TitleLable()->SetFont(Font::BoldSystem(20));
  TitleLable()->SetTextAlignment(TextAlignment::Center);
  SetLayoutRule(Shared(TitleLable()), At(strip, 30, w - strip, 25));
  const double u = static_cast<double>(wi / 16);
  // The buttons' centre 40 below the panel's (60 on a pad).
  const double buttonTop = 130 + (IsPad() ? 60 : 40) - u / 2;
  PlaceRow(w, strip, u, buttonTop, true);
  SetLayoutRule(accountImageView_, At(strip + 37, 30 + 25 + 15, 28, 28));
  SetLayoutRule(accountNameLabel_, At(strip + 37 + 28 + 10, 30 + 25 + 15, w / 2, 14));
  SetLayoutRule(userIdLabel_, At(strip + 37 + 28 + 10, 30 + 25 + 15 + 14, w / 2, 14));
  SetLayoutRule(underLineView_, At(strip + 37 + 28 + 10, 30 + 25 + 15 + 14, w / 2, 0.5));
}

void FAccountCenterView::PushBindView(uint32_t type) {
  auto panel = QVBaseView::Create<FBindView>();
  panel->SetBindType(type);
  if (ViewManageController()) {
    ViewManageController()->PushView(panel);
  } else {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void FAccountCenterView::ChangeAccountClick() { PushBindView(2); }

void FAccountCenterView::BindAccountClick() { PushBindView(1); }

void FAccountCenterView::CustomServiceClick() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  if (config->overseaService != "3") return;
  ViewManage::ShareInstance().PushView(QVBaseView::Create<ContactGMView>());
}

void FAccountCenterView::PrivacyPolicyClick() {
  if (auto panel = PanelFactory::Current().MakeOverseasConsentView("", 1)) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

}  // namespace accountsdk
