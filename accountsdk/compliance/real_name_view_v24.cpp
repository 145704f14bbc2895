/*
 * Collects a real name and an identity number, without asking for a phone itself. Confirming
 * either binds the two at once or carries them to a phone panel, depending on type_ and on whether
 * a re-authentication is pending. The box borders carry the state of the input: normal, editing or
 * failed. The held login string has one of several ends: a successful binding spends it, while
 * going back may hand it to the game or log the player out, as authType_ decides.
 */
#include "accountsdk/compliance/real_name_view_v24.h"

#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/held_login_result.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

namespace {
const Color kBackground = Color::FromRgb255(248, 248, 248);
const Color kBorder = Color::FromRgb255(154, 148, 202);
const Color kEditing = Color::FromRgb255(102, 69, 234);
const Color kFailure = Color::FromRgb255(255, 42, 207);
const Color kNoticeText = SdkTheme::kSecondaryText;
const Color kLink = Color::FromRgb255(102, 69, 234);
const Color kSystemGrey = Color::White(0.5);

// Functions rather than constants, so that grey mode is looked up at each use. In grey mode both
// give the same grey, and a failed field is then told by the toast alone.
Color Normal() { return ImageExtension::GreyMode() ? kSystemGrey : kBorder; }
Color Failed() { return ImageExtension::GreyMode() ? kSystemGrey : kFailure; }
}  // namespace

void RealNameViewV24::CreateViews() {
  SetBackgroundColor(kBackground);
  QVThinkingDataManage::ShareInstance().OpenCertificationWindow();
  TitleLable()->SetHidden(true);
  // The title image may be absent, unlike the title label, which is used unchecked.
  if (TitleImg() != nullptr) TitleImg()->SetHidden(true);

  helpBtn_ = MakeLink("help", kHelpTitle, kLink, 14, [this] { HelpBtnClick(); });

  hintLable_ = std::make_shared<Label>();
  hintLable_->SetIdentifier(ElementId("hint"));
  hintLable_->SetTextAlignment(TextAlignment::Left);
  hintLable_->SetNumberOfLines(0);
  hintLable_->SetLineBreakMode(LineBreak::CharWrap);
  hintLable_->SetFont(Font::Named("Helvetica-Bold", 21));
  AddSubview(hintLable_);

  tipsLabel_ = std::make_shared<Label>();
  tipsLabel_->SetIdentifier(ElementId("tips"));
  tipsLabel_->SetText(kNotice);
  tipsLabel_->SetTextColor(kNoticeText);
  tipsLabel_->SetFont(Font::System(15));
  tipsLabel_->SetTextAlignment(TextAlignment::Left);
  tipsLabel_->SetNumberOfLines(0);
  AddSubview(tipsLabel_);

  nameBackView_ = MakeBox(Normal());
  idcardBackView_ = MakeBox(Normal());
  nameImageView_ = MakeIcon("light_name");
  idcardImageView_ = MakeIcon("light_id");
  realNameText_ = MakeField("name", kNoName, KeyboardType::Default);
  idCardText_ = MakeField("idCard", kNoIdCard, KeyboardType::AsciiCapable);

  // The caption is chosen once, while the content is built: types 1 and 3 read "下一步" because
  // confirming leads them to the phone panel.
  bindBtn_ = MakeImageButton("bind", (type_ == 1 || type_ == 3) ? "下一步" : "确定",
                             "custom_btn_login", 22, [this] { RegisterBtnClick(); });

  sid_ = SqlUtil::GetChnDataFromDb().userid.value_or("");
  AddKeyboardObserver();
}

void RealNameViewV24::Layout(bool landscape) {
  if (!bindBtn_) return;  // the hook runs again once the content exists
  // The radius is half the height, for round ends: 21 for the landscape height of 42, and 22 for
  // the portrait button of 44. It replaces the radius the button was made with.
  const double radius = landscape ? 21 : 22;
  // The cast gives the braced list a single element type; with mixed pointer types the loop would
  // not compile.
  for (View* v : {nameBackView_.get(), idcardBackView_.get(), static_cast<View*>(bindBtn_.get())}) {
    v->GetLayer().cornerRadius = radius;
    v->GetLayer().masksToBounds = true;
  }
  if (landscape) {
    hintLable_->SetFont(Font::Named("Helvetica-Bold", 22));
    SetFrame({0, 0, 368, 316});
    // Boxes and button are 42 high with gaps of 12 (142, 196, 250). Icon and field are separate
    // views laid over their box, the field 4 below its top edge, so a box cannot be moved without
    // them.
    Place({{helpBtn_.get(), {275, 10, 80, 30}},
           {hintLable_.get(), {23, 40, 322, 60}},
           {tipsLabel_.get(), {23, 94, 322, 40}},
           {nameBackView_.get(), {23, 142, 322, 42}},
           {nameImageView_.get(), {38, 152, 24, 24}},
           {realNameText_.get(), {68, 146, 240, 34}},
           {idcardBackView_.get(), {23, 196, 322, 42}},
           {idcardImageView_.get(), {38, 206, 24, 24}},
           {idCardText_.get(), {68, 200, 240, 34}},
           {bindBtn_.get(), {23, 250, 322, 42}}});
  } else {
    SetFrame({0, 0, 350, 370});
    // The same order with more room: boxes 45 high at 184 and 242, and the button ending at 344
    // within 370. Fields start 5 below the top of their box.
    Place({{helpBtn_.get(), {260, 10, 80, 30}},
           {hintLable_.get(), {25, 56, 300, 60}},
           {tipsLabel_.get(), {25, 123, 300, 40}},
           {nameBackView_.get(), {25, 184, 300, 45}},
           {nameImageView_.get(), {38, 194, 25, 25}},
           {realNameText_.get(), {68, 189, 220, 35}},
           {idcardBackView_.get(), {25, 242, 300, 45}},
           {idcardImageView_.get(), {38, 253, 25, 25}},
           {idCardText_.get(), {68, 247, 220, 35}},
           {bindBtn_.get(), {25, 300, 300, 44}}});
  }
}

void RealNameViewV24::FieldBeganEditing() {
  // Both boxes change whichever field has the focus, so a failure colour left on either one is
  // cleared as well.
  SetBorder(nameBackView_.get(), kEditing);
  SetBorder(idcardBackView_.get(), kEditing);
}

void RealNameViewV24::RegisterBtnClick() {
  const std::string name = StringUtil::StringTrim(realNameText_->Text());
  const std::string typed = idCardText_->Text();
  const std::string idCard = StringUtil::StringTrim(typed);
  // The checks run from top to bottom and stop at the first failure, so the player sees one toast
  // and one marked box at a time. With both fields empty, just the name is reported.
  if (name.empty()) {
    SdkNotice::Toast(kNoName, 1.5);
    SetBorder(nameBackView_.get(), Failed());
    return;
  }
  if (idCard.empty()) {
    SdkNotice::Toast(kNoIdCard, 1.5);
    SetBorder(idcardBackView_.get(), Failed());
    return;
  }
  if (!MobileUtil::CheckIdentityCard(typed)) {
    SdkNotice::Toast(RealNameRules::kBadIdCard, 1.5);
    SetBorder(idcardBackView_.get(), Failed());
    return;
  }
  // Type 0 with nothing pending binds here; type 0 with a re-authentication pending goes on to the
  // phone panel, as type 1 does in either case.
  if (!BindIdentityService::ReAuthPending() && (type_ == 0 || type_ == 2)) {
    // Token and username are read at the tap, so they are those of the record stored now, while
    // sid_ dates from when the content was built.
    const LoginBean record = SqlUtil::GetChnDataFromDb();
    IdentityBean bean;
    bean.sid = sid_;
    bean.phoneNum = phoneNum_;
    bean.phoneActiveKey = "";
    bean.realName = name;
    bean.idCard = idCard;
    bean.token = record.token;
    bean.username = record.username;
    RunService<BindIdCardCallBackBean, RealNameViewV24>(
        [bean] { return BindIdentityService().BindIdentityWithNoVerifyCode(bean); },
        [](RealNameViewV24& self, BindIdCardCallBackBean result) { self.Bound(result); });
    return;
  }
  // The next panel receives the trimmed name and number, the same values that the direct binding
  // sends.
  auto next = PanelFactory::Current().MakeBindPhoneView2(name, idCard);
  if (next && ViewManageController() != nullptr) ViewManageController()->PushView(next);
}

void RealNameViewV24::Bound(const BindIdCardCallBackBean& result) {
  // A refusal returns before the held result is spent, so going back can still hand it on.
  if (!result.checkBool) return;
  QVThinkingDataManage::ShareInstance().RealNameCertificationResult(true, "");
  // The new login brings the game a fresh result: the held one is never handed on.
  HeldLoginResult::Spend(callBackStr_);
  CloseAllBound();
  QuorvelSDK::GetInstance().Login();
}

void RealNameViewV24::HelpBtnClick() {
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(6);
  QuorvelSDK::GetInstance().Helper("");
}

void RealNameViewV24::BackButtonClick() {
  // The base class handles the step back first; what follows settles the held login result.
  QVBaseView::BackButtonClick();
  // Opened from the tips, this panel neither logs out nor hands on the result.
  if (isFromTips_) return;
  // Going back from a panel with authType_ 2 ends the login instead of letting the player in
  // unverified.
  if (authType_ == 2) {
    LogOutToMainLogin(callBackStr_, kLoggedOut);
    return;
  }
  // With authType_ 0 the player may go on unverified, and the result is handed on if one is held.
  // Other values leave it untouched.
  if (authType_ == 0 && !callBackStr_.empty()) {
    HeldLoginResult::HandOnIfLast(delegateCallback_, callBackStr_);
  }
}

}  // namespace accountsdk
