#include "accountsdk/ui/hint_view.h"

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/view_manage.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

const Color kHintViolet = Color::FromRgb255(109, 63, 243);

}  // namespace

const std::string& HintView::HintText(uint32_t type) {
  static const std::string kType0 =
      "网游新规：\n       "
      "游客模式无法进行充值操作。为减少您在后续游戏过程中受到损失，避免后续游客模式可能无法登录游"
      "戏的情况，请尽快升级成Quorvel账号，保障自身权益。";
  static const std::string kType1 =
      "网游新规：\n       不允许使用游客模式，为保证您能正常登录体验游戏，请升级成Quorvel账号。";
  return type == 1 ? kType1 : kType0;
}

void HintView::CreateViews() {
  TitleLable()->SetText(kTitle);
  hintLable_ = std::make_shared<Label>();
  hintLable_->SetIdentifier(ElementId("hint"));
  hintLable_->SetNumberOfLines(0);
  hintLable_->SetUserInteractionEnabled(true);
  hintLable_->SetFont(Font::System(15));
  hintLable_->SetAttributedText(AttributedString(HintText(0)));
  AddSubview(hintLable_);

  unGoBtn_ = Button::Make(Button::Type::System);
  unGoBtn_->SetIdentifier(ElementId("guest"));
  unGoBtn_->SetTitle(kGuestTitle, kControlStateNormal);
  unGoBtn_->SetTitleColor(kHintViolet, kControlStateNormal);
  unGoBtn_->GetLayer().masksToBounds = true;
  unGoBtn_->GetLayer().borderWidth = 2;
  unGoBtn_->GetLayer().borderColor = kHintViolet;
  unGoBtn_->GetLayer().cornerRadius = 20;
  unGoBtn_->TitleLabel()->SetAdjustsFontSizeToFitWidth(true);
  unGoBtn_->TitleLabel()->SetFont(Font::System(14));
  unGoBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { UnGoBtnClick(); });
  AddSubview(unGoBtn_);

  goBtn_ = Button::Make(Button::Type::System);
  goBtn_->SetIdentifier(ElementId("upgrade"));
  goBtn_->SetTitle(kUpgradeTitle, kControlStateNormal);
  goBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  goBtn_->SetBackgroundColor(kHintViolet);
  goBtn_->GetLayer().cornerRadius = 20;
  goBtn_->TitleLabel()->SetFont(Font::System(14));
  goBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { GoBtnClick(); });
  AddSubview(goBtn_);

  if (BackButton() != nullptr) BackButton()->SetHidden(true);
  SetHintViewType(0);
}

void HintView::SetHintViewType(uint32_t type) {
  hintViewType_ = type;
  if (type == 1 && hintLable_) hintLable_->SetText(HintText(1));
  InterfacePortrait();
}

void HintView::InterfacePortrait() {
  if (!hintLable_) return;  // the hook runs again once the content exists
  SetFrame({0, 0, 350, 326});
  Rect t = TitleLable()->Frame();
  TitleLable()->SetFrame(t.Offset(0, -10));
  Rect l = TitleImg()->Frame();
  TitleImg()->SetFrame(l.Offset(0, -10));
  hintLable_->SetFrame({20, 80, 310, 130});
  unGoBtn_->SetFrame({30, 240, 125, 40});
  goBtn_->SetFrame({195, 240, 125, 40});
  if (hintViewType_ == 1) {
    SetFrame({0, 0, 350, 250});
    unGoBtn_->SetHidden(true);
    goBtn_->SetFrame({100, 190, 150, 40});
  }
}

void HintView::UnGoBtnClick() {
  if (ViewManageController() != nullptr) ViewManageController()->PopAllViews();
  if (delegateCallback_ != nullptr) delegateCallback_->LoginCallBack(callBackBean_);
}

void HintView::GoBtnClick() {
  auto centre = PanelFactory::Current().MakeTemporaryAccountCenterView();
  if (!centre || ViewManageController() == nullptr) return;
  ViewManageController()->SetViews({centre});
}

}  // namespace accountsdk
