#include "accountsdk/account/guest_account_center_view.h"

#include <algorithm>

#include "accountsdk/account/account_panels.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/help_view.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/device.h"
#include "platform/phone/font.h"
#include "platform/phone/text_measurer.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

constexpr const char* kComma = "，";

Color Grey() { return SdkTheme::kGreyText; }

}  // namespace

std::string GuestAccountCenterView::NoticeText() {
  const auto v = UserDefaults::Standard().Get(LoginFlags::kGuestTip);
  if (v && v->is_string()) {
    const std::string tip = v->get<std::string>();
    if (!tip.empty() && tip != "(null)") return tip;
  }
  return kBuiltInNotice;
}

void GuestAccountCenterView::CreateViews() {
  if (BackButton()) BackButton()->SetImage(BundleImage("light_off_nor"), kControlStateNormal);
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText("游客账号：" + SqlUtil::GetChnDataFromDb().username.value_or(""));
  titleFont_ = TitleLable()->GetFont();
  const bool grey = ImageExtension::GreyMode();

  helpBtn_ = AccountPanels::Link("遇到问题", SdkTheme::LinkText(), 14);
  helpBtn_->SetIdentifier(ElementId("help"));
  helpBtn_->SetTitleColor(Grey(), kControlStateNormal);
  helpBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { HelpBtnClick(); });
  AddSubview(helpBtn_);

  tipsLabel1_ = std::make_shared<Label>();
  tipsLabel1_->SetIdentifier(ElementId("tips"));
  tipsLabel1_->SetBackgroundColor(Color::WhiteColor());
  tipsLabel1_->SetFont(Font::System(16));
  tipsLabel1_->SetTextColor(SdkTheme::kSecondaryText);
  tipsLabel1_->SetNumberOfLines(0);
  tipsLabel1_->SetLineBreakMode(LineBreak::WordWrap);
  const std::string notice = NoticeText();
  tipsLabel1_->SetText(notice);
  const std::size_t comma = notice.find(kComma);
  if (comma != std::string::npos) {
    const std::string after = notice.substr(comma + std::string_view(kComma).size());
    const std::string piece = after.substr(0, after.find(kComma));
    AttributedString text(notice);
    const auto at = piece.empty() ? std::nullopt : text.RangeOf(piece);
    if (at) {
      TextAttributes coloured;
      coloured.color = grey ? Grey() : SdkTheme::kHighlightText;
      // From the piece, as long as everything after the first comma (AddAttributes refuses a
      // stretch past the end).
      text.AddAttributes({at->location, AttributedString(after).Length()}, coloured);
      tipsLabel1_->SetAttributedText(text);
    }
  }
  AddSubview(tipsLabel1_);

  nextBtn_ = Button::Make();
  nextBtn_->SetIdentifier(ElementId("next"));
  nextBtn_->SetTitle("注册并认证", kControlStateNormal);
  nextBtn_->TitleLabel()->SetFont(Font::System(16));
  nextBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  nextBtn_->SetBackgroundImage(BundleImage("custom_btn_login"), kControlStateNormal);
  nextBtn_->GetLayer().cornerRadius = 20;
  nextBtn_->GetLayer().masksToBounds = true;
  nextBtn_->SetClipsToBounds(true);
  nextBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { NextButtonClick(); });
  AddSubview(nextBtn_);

  showPrivacyButton_ =
      AccountPanels::Link("Quorvel用户协议与隐私政策", AccountPanels::Accent(), 13);
  showPrivacyButton_->SetIdentifier(ElementId("privacy"));
  showPrivacyButton_->AddTarget(kControlEventTouchUpInside,
                                [this](Control&) { PrivacyBtnClick(); });
  AddSubview(showPrivacyButton_);

  switchButton_ = AccountPanels::Link("切换账号", SdkTheme::kSecondaryText, 14);
  switchButton_->SetIdentifier(ElementId("switch"));
  switchButton_->AddTarget(kControlEventTouchUpInside, [this](Control&) { SwitchBtnClick(); });
  AddSubview(switchButton_);
}

void GuestAccountCenterView::Layout(bool landscape) {
  if (!switchButton_) return;
  SetFrame({0, 0, 350, landscape ? 290.0 : 300.0});
  if (BackButton()) BackButton()->SetFrame({0, 0, 50, 50});
  helpBtn_->SetFrame({260, 10, 80, 30});
  TitleLable()->SetFrame({25, 40, 300, 60});
  FitTitle();
  tipsLabel1_->SetFrame({30, 90, 290, 100});
  nextBtn_->SetFrame({25, landscape ? 200.0 : 210.0, 300, 40});
  const double links = landscape ? 250 : 260;
  // The policy's link is as wide as its title needs (it was cut short in 160).
  showPrivacyButton_->SetFrame({10, links, 200, 30});
  switchButton_->SetFrame({210, links, 130, 30});
}

// A generated guest name is long: at the base panel's size the title would wrap, and its second
// line would run into the notice that starts inside the title's box.
void GuestAccountCenterView::FitTitle() {
  Label* title = TitleLable();
  Font font = titleFont_;
  const double room = title->Frame().Width();
  while (font.pointSize > kTitleMinFont &&
         CurrentTextMeasurer().Measure(title->Text(), font, 0, LineBreak::Clip).width > room) {
    font.pointSize = std::max(kTitleMinFont, font.pointSize - 1);
  }
  title->SetFont(font);
}

void GuestAccountCenterView::HelpBtnClick() { QuorvelSDK::GetInstance().Helper(""); }

void GuestAccountCenterView::NextButtonClick() {
  QVThinkingDataManage::ShareInstance().VisitorWithEventType(1, "");
  if (!Device::SystemVersionAtLeast(8)) {
    SdkNotice::Toast(kSystemTooOld, 2);
    return;
  }
  // The register-and-verify panel reports to the facade; it opens the upgrade after it.
  if (auto panel = PanelFactory::Current().MakeRegisterAndVerifyView()) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void GuestAccountCenterView::PrivacyBtnClick() {
  ViewManage::ShareInstance().PushView(QVBaseView::Create<HelpView>(1));
}

void GuestAccountCenterView::SwitchBtnClick() {
  ViewManage::ShareInstance().PopView();
  QuorvelSDK::GetInstance().LogoutNoTip();
  JYManage::ShareInstance().PreLogin();
}

}  // namespace accountsdk
