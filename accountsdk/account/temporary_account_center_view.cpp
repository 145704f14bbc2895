#include "accountsdk/account/temporary_account_center_view.h"

#include "accountsdk/account/bind_account_views.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/login_view.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/device.h"
#include "platform/phone/font.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::shared_ptr<Label> Memo(const std::string& text, Color color) {
  auto label = std::make_shared<Label>();
  label->SetText(text);
  label->SetTextColor(color);
  label->SetFont(Font::System(11));
  label->SetNumberOfLines(0);
  return label;
}

}  // namespace

std::shared_ptr<Button> TemporaryAccountCenterView::MainButton(
    const char* element, const char* title, const char* icon,
    void (TemporaryAccountCenterView::*action)()) {
  auto button = Button::Make();
  button->SetIdentifier(ElementId(element));
  button->SetBackgroundColor(Color::FromRgb255(109, 63, 243));
  button->SetTitle(title, kControlStateNormal);
  button->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  button->TitleLabel()->SetFont(Font::System(15));
  button->SetClipsToBounds(true);
  auto image = std::make_shared<ImageView>(BundleImage(icon));
  button->AddSubview(image);
  (action == &TemporaryAccountCenterView::UsePhoneBtnClick ? phoneImageView_ : userImageView_) =
      image;
  std::weak_ptr<TemporaryAccountCenterView> self =
      std::static_pointer_cast<TemporaryAccountCenterView>(shared_from_this());
  button->AddTarget(kControlEventTouchUpInside, [self, action](Control&) {
    if (auto panel = self.lock()) ((*panel).*action)();
  });
  AddSubview(button);
  return button;
}

std::shared_ptr<Button> TemporaryAccountCenterView::TextButton(
    const char* element, const char* title, void (TemporaryAccountCenterView::*action)()) {
  auto button = Button::Make();
  button->SetIdentifier(ElementId(element));
  button->SetTitle(title, kControlStateNormal);
  button->TitleLabel()->SetFont(Font::System(14));
  button->TitleLabel()->SetTextAlignment(TextAlignment::Center);
  button->SetTitleColor(Color::FromRgb255(106, 106, 106), kControlStateNormal);
  std::weak_ptr<TemporaryAccountCenterView> self =
      std::static_pointer_cast<TemporaryAccountCenterView>(shared_from_this());
  button->AddTarget(kControlEventTouchUpInside, [self, action](Control&) {
    if (auto panel = self.lock()) ((*panel).*action)();
  });
  AddSubview(button);
  return button;
}

void TemporaryAccountCenterView::CreateViews() {
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetHidden(true);
  if (BackButton()) BackButton()->SetImage(BundleImage("ic_back_white"), kControlStateNormal);
  logoImgView_ = std::make_shared<ImageView>();
  AddSubview(logoImgView_);

  std::string name;
  if (auto v = UserDefaults::Standard().Get(LoginFlags::kUserName); v && v->is_string()) {
    name = v->get<std::string>();
  }
  nowAccount_ = std::make_shared<Label>();
  nowAccount_->SetIdentifier(ElementId("account"));
  nowAccount_->SetFont(Font::Named("Helvetica-Bold", 17));
  nowAccount_->SetTextAlignment(TextAlignment::Center);
  nowAccount_->SetText("当前账号：" + name);
  AddSubview(nowAccount_);

  memeoLable1_ =
      Memo("此账号属临时试用账号，为确保您能体验到所有游戏内容，请使用以下方式完善账号。",
           SdkTheme::kWarningText);
  AddSubview(memeoLable1_);
  usePhoneBtn_ = MainButton("usePhone", "使用手机绑定账号", "ic_iphone_white",
                            &TemporaryAccountCenterView::UsePhoneBtnClick);
  useOldAccountBtn_ = MainButton("useOldAccount", "使用已有账号绑定", "ic_user_white",
                                 &TemporaryAccountCenterView::UseOldAccountBtnClick);
  changeAccountBtn_ =
      TextButton("changeAccount", "切换账号", &TemporaryAccountCenterView::ChangeAccountBtnClick);
  contactBtn_ = TextButton("contact", "联系客服", &TemporaryAccountCenterView::ContactBtnClick);
  memeoLable2_ = Memo("完善账号，即可获得多设备登录、支付功能", SdkTheme::kGreyText);
  memeoLable2_->SetTextAlignment(TextAlignment::Center);
  AddSubview(memeoLable2_);
}

void TemporaryAccountCenterView::Layout(bool landscape) {
  if (!memeoLable2_) return;
  if (landscape) {
    SetFrame({0, 0, 480, 245});
    logoImgView_->SetImage(BundleImage("temporary_side_landscape"));
    logoImgView_->SetFrame({0, 0, 165, 245});
    constexpr double x = 165;
    nowAccount_->SetFrame({x, 20, 315, 30});
    memeoLable1_->SetFrame({x + 20, 50, 275, 40});
    usePhoneBtn_->SetFrame({x + 49, 95, 217, 40});
    useOldAccountBtn_->SetFrame({x + 49, 145, 217, 40});
    for (Button* b : {usePhoneBtn_.get(), useOldAccountBtn_.get()}) b->GetLayer().cornerRadius = 20;
    phoneImageView_->SetFrame({13, 10, 20, 20});
    userImageView_->SetFrame({13, 10, 20, 20});
    memeoLable2_->SetFrame({x, 185, 315, 25});
    changeAccountBtn_->SetFrame({x + 90, 210, 60, 30});
    contactBtn_->SetFrame({x + 165, 210, 60, 30});
  } else {
    SetFrame({0, 0, 350, 470});
    logoImgView_->SetImage(BundleImage("temporary_logo_portrait"));
    logoImgView_->SetFrame({0, 0, 350, 180});
    nowAccount_->SetFrame({0, 195, 350, 40});
    memeoLable1_->SetFrame({35, 235, 280, 40});
    usePhoneBtn_->SetFrame({28, 280, 294, 46});
    useOldAccountBtn_->SetFrame({30, 335, 290, 46});
    for (Button* b : {usePhoneBtn_.get(), useOldAccountBtn_.get()}) b->GetLayer().cornerRadius = 23;
    phoneImageView_->SetFrame({20, 13, 20, 20});
    userImageView_->SetFrame({20, 13, 20, 20});
    memeoLable2_->SetFrame({0, 382, 350, 40});
    changeAccountBtn_->SetFrame({105, 405, 60, 60});
    contactBtn_->SetFrame({195, 405, 60, 60});
  }
  if (BackButton()) BringSubviewToFront(BackButton());
}

void TemporaryAccountCenterView::UsePhoneBtnClick() {
  if (!Device::SystemVersionAtLeast(8)) {
    SdkNotice::Toast("当前系统版本过低", 2);
    return;
  }
  if (auto panel = PanelFactory::Current().MakeUpgradeView("", "")) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void TemporaryAccountCenterView::UseOldAccountBtnClick() {
  ViewManage::ShareInstance().PushView(QVBaseView::Create<BindAccountView>());
}

void TemporaryAccountCenterView::ChangeAccountBtnClick() {
  auto& sdk = QuorvelSDK::GetInstance();
  sdk.SetIsNoCanCallLogin(true);
  sdk.LogoutNoTip();
  auto login = QVBaseView::Create<LoginView>();
  login->SetDelegateCallback(&sdk);
  ViewManage::ShareInstance().SetViews({login});
  SdkNotice::Toast(kSwitched, 1);
}

void TemporaryAccountCenterView::ContactBtnClick() {
  ZCCustomerManage::ShareInstance().CreateZCControllerWithCallback(nullptr);
}

}  // namespace accountsdk
