/*
 * Asks the player to verify a real name and routes the answer. The content is built once, while
 * the layout can run before that and again at a turn of the screen, so it works from saved title
 * frames. Declining takes the panel off and offers the held login result to the game. Accepting
 * sends a guest to the account centre; for others it queries the phone binding, whose answer
 * decides how the identity panel is set up. The delegate and the held login string travel on to
 * that panel.
 */
#include "accountsdk/compliance/real_name_tips_view.h"

#include "accountsdk/compliance/bind_identity_view1.h"
#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/ui/held_login_result.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {
const Color kSay = Color::FromRgb255(109, 63, 243);
}  // namespace

void RealNameTipsView::CreateViews() {
  TitleLable()->SetText("温馨提示");
  if (BackButton() != nullptr) BackButton()->SetHidden(true);
  tipsLabel_ = std::make_shared<Label>();
  tipsLabel_->SetIdentifier(ElementId("tips"));
  tipsLabel_->SetBackgroundColor(Color::WhiteColor());
  tipsLabel_->SetFont(Font::System(16));
  tipsLabel_->SetTextColor(Color::Black());
  tipsLabel_->SetNumberOfLines(0);
  tipsLabel_->SetLineBreakMode(LineBreak::WordWrap);
  AddSubview(tipsLabel_);

  sayBtn_ = Button::Make();
  sayBtn_->SetIdentifier(ElementId("say"));
  sayBtn_->SetTitle("下次再说", kControlStateNormal);
  sayBtn_->TitleLabel()->SetFont(Font::System(16));
  sayBtn_->SetTitleColor(kSay, kControlStateNormal);
  sayBtn_->GetLayer().borderWidth = 2;
  sayBtn_->GetLayer().borderColor = kSay;
  sayBtn_->GetLayer().cornerRadius = 20;
  sayBtn_->GetLayer().masksToBounds = true;
  sayBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { SayBtnClick(); });
  AddSubview(sayBtn_);
  authBtn_ =
      MakeImageButton("auth", "开始认证", "custom_btn_login", 20, [this] { AuthBtnClick(); });
  // Stays the last element made: Layout takes forceBtn_ as the sign that all the others exist.
  forceBtn_ =
      MakeImageButton("force", "强制认证", "custom_btn_login", 0, [this] { AuthBtnClick(); });
}

void RealNameTipsView::SetTips(const std::string& tips) {
  tipsLabel_->SetText(tips);
  // Text and spacing are set before SizeToFit, so that the fitted size reflects both. The label is
  // used unchecked, so the view's content must exist before SetTips is called.
  tipsLabel_->SetLineSpacing(8);
  // Sized to its text below the origin the layout gave it.
  const Rect at = tipsLabel_->Frame();
  tipsLabel_->SizeToFit();
  const Rect fitted = tipsLabel_->Frame();
  tipsLabel_->SetFrame(Rect(at.origin, fitted.size));
}

void RealNameTipsView::Layout(bool landscape) {
  if (!forceBtn_) return;  // the hook runs again once the content exists
  SetFrame({0, 0, 350, 260});
  // Up from where the base placed them (once: a later layout starts from there again).
  if (!baseTitle_) baseTitle_ = TitleLable()->Frame();
  if (!baseTitleImg_ && TitleImg() != nullptr) baseTitleImg_ = TitleImg()->Frame();
  const double up = landscape ? 25 : 15;
  // With a base title at y 40, landscape puts it at 15 and a turn to portrait at 25. Offsetting
  // the current frame instead would give 0, and the title would creep up with each turn.
  TitleLable()->SetFrame(baseTitle_->Offset(0, -up));
  if (baseTitleImg_) TitleImg()->SetFrame(baseTitleImg_->Offset(0, -up));
  tipsLabel_->SetFrame({30, 70, 290, 60});
  // Type 2 shows the single button and any other type shows the pair. In the 350 width the pair
  // leaves 30 at either side (195 + 125 = 320), and the single button is centred (95 + 160 + 95).
  const bool forced = type_ == 2;
  sayBtn_->SetHidden(forced);
  authBtn_->SetHidden(forced);
  forceBtn_->SetHidden(!forced);
  sayBtn_->SetFrame({30, 190, 125, 40});
  authBtn_->SetFrame({195, 190, 125, 40});
  forceBtn_->SetFrame({95, 190, 160, 40});
}

void RealNameTipsView::SayBtnClick() {
  if (ViewManageController() != nullptr) ViewManageController()->PopView();
  HeldLoginResult::HandOnIfLast(delegateCallback_, callBackStr_);
}

void RealNameTipsView::AuthBtnClick() {
  if (AccountUtil::IsGuestAccount(userName_) || isFastGuest_) {
    auto centre = PanelFactory::Current().MakeTemporaryAccountCenterView();
    if (centre && ViewManageController() != nullptr) ViewManageController()->PushView(centre);
    return;
  }
  // The query captures nothing of the view, so no view state is read off the main thread; the
  // answer reaches the view through self.
  RunService<PhoneBean, RealNameTipsView>(
      [] { return QuorvelSDK::GetInstance().HasBindPhone(); },
      [](RealNameTipsView& self, PhoneBean bound) { self.OpenBinding(bound); });
}

void RealNameTipsView::OpenBinding(const PhoneBean& bound) {
  auto panel = QVBaseView::Create<BindIdentityView1>();
  panel->SetDelegateCallback(delegateCallback_);
  if (bound.isBindPhone && bound.phone) {
    // RealNameView::CreateViews reads this same key for its bound number, so the two must change
    // together.
    auto& defaults = UserDefaults::Standard();
    defaults.Set("phoneNum", *bound.phone);
    defaults.Synchronize();
    panel->HintLable()->SetText(RealNameRules::MaskBoundPhone(*bound.phone));
    panel->ShowBoundPhone(true);
    panel->SetType(2);
    // The panel gets the full number here, while its hint shows the masked one.
    panel->SetPhoneNum(*bound.phone);
  } else if (bound.isBindPhone) {
    return;  // the limit answer: the service has shown its message
  } else {
    panel->SetType(3);
    panel->ShowBoundPhone(false);
  }
  panel->SetLoginBackStr(callBackStr_);
  ViewManage::ShareInstance().PushView(panel);
}

}  // namespace accountsdk
