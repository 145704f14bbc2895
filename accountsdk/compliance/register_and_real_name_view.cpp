#include "accountsdk/compliance/register_and_real_name_view.h"

#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"

namespace accountsdk {

using namespace platform::phone;

namespace {
const Color kRegisterBackground = Color::FromRgb255(248, 248, 248);
const Color kRegisterHelp = SdkTheme::kLinkText;
const Color kRegisterAccountLink = SdkTheme::kSecondaryText;
const Color kRegisterBorder = Color::FromRgb255(154, 148, 202);
const Color kRegisterEditing = Color::FromRgb255(102, 69, 234);
const Color kRegisterFailure = Color::FromRgb255(255, 42, 207);
const Color kRegisterSystemGrey = Color::White(0.5);

Color Grey(Color c) { return ImageExtension::GreyMode() ? kRegisterSystemGrey : c; }
}  // namespace

void RegisterAndRealNameView::CreateViews() {
  if (TitleImg() != nullptr) TitleImg()->SetHidden(true);
  TitleLable()->SetText("注册并认证");
  SetBackgroundColor(kRegisterBackground);
  helpBtn_ = MakeLink("help", kHelpTitle, SdkTheme::LinkText(), 14, [this] { HelpBtnClick(); });
  haveAccountBtn_ = MakeLink("haveAccount", "使用已有Quorvel账号绑定", kRegisterAccountLink, 14,
                             [this] { HaveAccountBtnClick(); });
  nameBackView_ = MakeBox(Grey(kRegisterBorder));
  idcardBackView_ = MakeBox(Grey(kRegisterBorder));
  nameImageView_ = MakeIcon("light_name");
  idcardImageView_ = MakeIcon("light_id");
  realNameText_ = MakeField("name", kNoName, KeyboardType::Default);
  idCardText_ = MakeField("idCard", kNoIdCard, KeyboardType::AsciiCapable);
  sureBtn_ = MakeImageButton("next", "下一步", "custom_btn_login", 22, [this] { NextBtnClick(); });
  sid_ = SqlUtil::GetChnDataFromDb().userid.value_or("");
  AddKeyboardObserver();
}

void RegisterAndRealNameView::Layout(bool landscape) {
  if (!sureBtn_) return;  // the hook runs again once the content exists
  const double radius = landscape ? 21 : 22;
  for (View* v : {nameBackView_.get(), idcardBackView_.get(), static_cast<View*>(sureBtn_.get())}) {
    v->GetLayer().cornerRadius = radius;
    v->GetLayer().masksToBounds = true;
  }
  if (landscape) {
    SetFrame({0, 0, 368, 300});
    Place({{TitleLable(), {23, 40, 322, 60}},
           {helpBtn_.get(), {280, 10, 80, 30}},
           {nameBackView_.get(), {23, 100, 322, 42}},
           {nameImageView_.get(), {40, 108, 25, 25}},
           {realNameText_.get(), {70, 103, 250, 35}},
           {idcardBackView_.get(), {23, 155, 322, 42}},
           {idcardImageView_.get(), {40, 164, 25, 25}},
           {idCardText_.get(), {70, 158, 250, 35}},
           {sureBtn_.get(), {23, 210, 322, 42}},
           {haveAccountBtn_.get(), {23, 260, 322, 30}}});
  } else {
    SetFrame({0, 0, 350, 320});
    Place({{TitleLable(), {25, 40, 300, 60}},
           {helpBtn_.get(), {260, 10, 80, 30}},
           {nameBackView_.get(), {25, 104, 300, 45}},
           {nameImageView_.get(), {38, 114, 25, 25}},
           {realNameText_.get(), {68, 109, 220, 35}},
           {idcardBackView_.get(), {25, 162, 300, 45}},
           {idcardImageView_.get(), {38, 173, 25, 25}},
           {idCardText_.get(), {68, 167, 200, 35}},
           {sureBtn_.get(), {25, 220, 300, 45}},
           {haveAccountBtn_.get(), {75, 280, 200, 30}}});
  }
}

void RegisterAndRealNameView::FieldBeganEditing() {
  SetBorder(nameBackView_.get(), kRegisterEditing);
  SetBorder(idcardBackView_.get(), kRegisterEditing);
}

void RegisterAndRealNameView::NextBtnClick() {
  const std::string name = StringUtil::StringTrim(realNameText_->Text());
  const std::string idCard = StringUtil::StringTrim(idCardText_->Text());
  auto refuse = [](const char* text, View* box) {
    SdkNotice::Toast(text, 1.5);
    SetBorder(box, Grey(kRegisterFailure));
  };
  if (name.empty()) return refuse(kNoName, nameBackView_.get());
  if (RealNameRules::TooLong(name)) return refuse(RealNameRules::kTooLong, nameBackView_.get());
  if (!RealNameRules::NameMatches(name)) {
    return refuse(RealNameRules::kNoMatch, nameBackView_.get());
  }
  if (idCard.empty()) return refuse(kNoIdCard, idcardBackView_.get());
  if (!MobileUtil::CheckIdentityCard(idCard)) {
    return refuse(RealNameRules::kBadIdCard, idcardBackView_.get());
  }
  auto upgrade =
      PanelFactory::Current().MakeUpgradeView(realNameText_->Text(), idCardText_->Text());
  if (upgrade && ViewManageController() != nullptr) ViewManageController()->PushView(upgrade);
}

void RegisterAndRealNameView::HaveAccountBtnClick() {
  QVThinkingDataManage::ShareInstance().VisitorWithEventType(5, "");
  auto bind = PanelFactory::Current().MakeUseAccountBindView();
  if (bind && ViewManageController() != nullptr) ViewManageController()->PushView(bind);
}

void RegisterAndRealNameView::HelpBtnClick() {
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(7);
  QuorvelSDK::GetInstance().Helper("");
}

}  // namespace accountsdk
