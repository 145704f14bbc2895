/*
 * Tells a player that the account lacks real-name verification and leads on from there.
 * CreateViews reads the account kind and the stored re-authentication tip once; those two and
 * type_ then decide the texts, the visible buttons and what a tap does. A guest goes on to the
 * registration panel; another account first has its phone binding looked up, and the answer
 * selects the verification panel. Leaving without verifying either passes on the login result held
 * for callBackStr_, opens the login again or reports a cancelled login.
 */
#include "accountsdk/compliance/real_name_guide_view.h"

#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/compliance/real_name_view_v24.h"
#include "accountsdk/compliance/register_and_real_name_view.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/held_login_result.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "base/utf16.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/device.h"
#include "platform/phone/font.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {
const Color kLabel = SdkTheme::kSecondaryText;
const Color kPink = SdkTheme::kHighlightText;
const Color kRed = SdkTheme::kWarningText;
const Color kGrey = Color::White(0.5);
const Color kLightGrey = Color::White(2.0 / 3.0);

// A text from the service: absent, "(null)" and "" all mean none.
std::string Usable(const std::optional<std::string>& text) {
  if (!text || *text == "(null)") return std::string();
  return *text;
}

// A stored value that is not a string counts as no text, the same as a missing one.
std::string StoredText(const char* key) {
  const auto value = UserDefaults::Standard().Get(key);
  return value && value->is_string() ? Usable(value->get<std::string>()) : std::string();
}

// Colours the text from fromUnit to its end, counted in UTF-16 units as attribute ranges are. For
// "ab，cd" and 3 the length is 5 and the range {3, 2} covers "cd". A start at or past the end
// leaves the text plain.
AttributedString ColouredFrom(const std::string& text, std::size_t fromUnit, Color colour) {
  AttributedString s(text);
  const std::size_t length = base::Utf16Length(text);
  if (fromUnit < length) {
    TextAttributes a;
    a.color = colour;
    s.AddAttributes({fromUnit, length - fromUnit}, a);
  }
  return s;
}

std::shared_ptr<Label> TipLabel(const std::string& id, double size, Color colour) {
  auto label = std::make_shared<Label>();
  label->SetIdentifier(id);
  label->SetBackgroundColor(Color::WhiteColor());
  label->SetFont(Font::System(size));
  label->SetTextColor(colour);
  label->SetNumberOfLines(0);
  label->SetLineBreakMode(LineBreak::WordWrap);
  return label;
}
}  // namespace

void RealNameGuideView::CreateViews() {
  if (TitleImg() != nullptr) TitleImg()->SetHidden(true);
  TitleLable()->SetText(kTitle);
  if (BackButton() != nullptr) BackButton()->SetHidden(true);

  tipsLabel1_ = TipLabel(ElementId("tips1"), 16, kLabel);
  AddSubview(tipsLabel1_);
  tipsLabel2_ = TipLabel(ElementId("tips2"), 14, kRed);
  tipsLabel2_->SetTextAlignment(TextAlignment::Center);
  AddSubview(tipsLabel2_);
  changeAccoutBtn_ = MakeLink("change", "切换账号", kLabel, 14, [this] { ChangeAccount(); });
  // Has to be known before FillTips and the caption of nextBtn_ below, which both depend on it.
  isGuest_ = AccountUtil::IsGuestAccount(SqlUtil::GetChnDataFromDb().username);
  // Read once while the views are built; a tip stored later does not reach an open panel.
  reAuthTip_ = StoredText("REAUTHTIP");
  FillTips();
  // The caption is set here and not in Layout, so type_ must have its value before the views are
  // built.
  nextBtn_ = MakeLink("next", isGuest_ && type_ == 2 ? "登录其他账号" : "下次再说", kLabel, 14,
                      [this] { NextBtnClick(); });
  registerBtn_ = Button::Make();
  registerBtn_->SetIdentifier(ElementId("register"));
  registerBtn_->TitleLabel()->SetFont(Font::System(16));
  registerBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  registerBtn_->GetLayer().cornerRadius = 20;
  registerBtn_->GetLayer().masksToBounds = true;
  // Grey mode uses a flat colour in place of the bundled button image.
  if (ImageExtension::GreyMode()) {
    registerBtn_->SetBackgroundColor(kGrey);
  } else {
    registerBtn_->SetBackgroundImage(BundleImage("custom_btn_login"), kControlStateNormal);
  }
  registerBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { RegisterBtnClick(); });
  AddSubview(registerBtn_);
}

// Works before and after the views exist: without a label FillTips returns at once, and
// CreateViews calls it again. The text shows for guests alone, since the other branches do not
// read tips_.
void RealNameGuideView::SetTips(std::string tips) {
  tips_ = Usable(tips);
  FillTips();
}

void RealNameGuideView::FillTips() {
  if (!tipsLabel1_) return;
  if (isGuest_) {
    const std::string text =
        !tips_.empty() ? tips_ : std::string(type_ == 2 ? kGuestOutOfTime : kGuestUnverified);
    // Searched as UTF-16 so that the comma's index can serve directly as an attribute position; a
    // byte offset in the UTF-8 text would start the colour too far along.
    const std::u16string units = base::ToUtf16(text);
    const std::size_t comma = units.find(u'，');
    // Without a full-width comma there is no second clause to stress, and the whole text keeps the
    // label's colour.
    if (comma == std::u16string::npos) {
      tipsLabel1_->SetText(text);
    } else {
      tipsLabel1_->SetAttributedText(
          ColouredFrom(text, comma + 1, ImageExtension::GreyMode() ? SdkTheme::kGreyText : kPink));
    }
    return;
  }
  // A stored tip takes the place of the standard text and swaps the roles of the labels: the tip
  // turns red and the rule under it grey.
  if (!reAuthTip_.empty()) {
    tipsLabel1_->SetText(reAuthTip_);
    tipsLabel1_->SetTextColor(kRed);
    tipsLabel2_->SetText(kReAuthRule);
    tipsLabel2_->SetTextColor(SdkTheme::kGreyText);
    return;
  }
  const std::string text = kUnverified;
  // Colours the closing phrase by length, not by search, so kUnverified has to end with exactly
  // these six characters. A text of 30 units would be coloured from 24.
  const std::size_t tail = base::Utf16Length(text) - base::Utf16Length("无法登录游戏");
  tipsLabel1_->SetAttributedText(ColouredFrom(text, tail, kRed));
  tipsLabel2_->SetText(kUnverifiedReminder);
}

// Orientation matters for guests alone; other accounts get the same frames both ways.
void RealNameGuideView::Layout(bool landscape) {
  if (!registerBtn_) return;  // the hook runs again once the content exists
  registerBtn_->SetTitle(isGuest_ ? "注册并认证" : "立即认证", kControlStateNormal);
  if (isGuest_) {
    tipsLabel2_->SetHidden(true);
    changeAccoutBtn_->SetHidden(true);
    if (BackButton() != nullptr) BackButton()->SetHidden(true);
    nextBtn_->SetHidden(false);
    const bool two = type_ == 2;
    if (landscape) {
      SetFrame({0, 0, 350, two ? 290.0 : 280.0});
      // Type 2 gives the guest text 120 points instead of 100 and moves the buttons down to suit:
      // the text ends at 180, the main button runs from 200 to 240 and the lower one from 250 to
      // 290.
      TitleLable()->SetFrame({25, 20, 300, 60});
      tipsLabel1_->SetFrame(two ? Rect{30, 60, 290, 120} : Rect{30, 70, 290, 100});
      nextBtn_->SetFrame(two ? Rect{95, 250, 160, 40} : Rect{95, 235, 160, 40});
    } else {
      SetFrame({0, 0, 350, 290});
      TitleLable()->SetFrame({30, 10, 300, 60});
      tipsLabel1_->SetFrame(two ? Rect{30, 60, 290, 120} : Rect{30, 60, 290, 100});
      nextBtn_->SetFrame(two ? Rect{95, 250, 160, 40} : Rect{95, 240, 160, 40});
    }
    registerBtn_->SetFrame(two ? Rect{25, 200, 300, 40} : Rect{25, 190, 300, 40});
    return;
  }
  SetFrame({0, 0, 350, 280});
  TitleLable()->SetFrame({30, 30, 300, 60});
  tipsLabel2_->SetHidden(false);
  // Both splits end at 190, ten points above the button; the stored tip needs less room for itself
  // and more for the rule.
  if (!reAuthTip_.empty()) {
    tipsLabel1_->SetFrame({30, 80, 290, 50});
    tipsLabel2_->SetFrame({30, 130, 290, 60});
  } else {
    tipsLabel1_->SetFrame({30, 80, 290, 80});
    tipsLabel2_->SetFrame({0, 160, 350, 30});
  }
  registerBtn_->SetFrame({25, 200, 300, 40});
  // nextBtn_ and changeAccoutBtn_ share one frame, so their conditions must stay opposite, or the
  // two would cover each other or both be missing. Type 2 offers the change of account, the other
  // types the way past.
  nextBtn_->SetHidden(type_ == 2);
  nextBtn_->SetFrame({95, 240, 160, 40});
  changeAccoutBtn_->SetHidden(type_ != 2);
  changeAccoutBtn_->SetFrame({95, 240, 160, 40});
  if (BackButton() != nullptr) BackButton()->SetHidden(type_ != 2);
}

void RealNameGuideView::RegisterBtnClick() {
  if (isGuest_) {
    // Checked for guests before anything is counted or opened, so on an older system the toast is
    // all that happens.
    if (!Device::SystemVersionAtLeast(8)) {
      SdkNotice::Toast(kOldSystem, 2);
      return;
    }
    QVThinkingDataManage::ShareInstance().VisitorWithEventType(1, "");
    auto next = QVBaseView::Create<RegisterAndRealNameView>();
    // The registration panel reports to the SDK object itself, whereas the verification panels
    // opened below get this panel's own delegate.
    next->SetDelegateCallback(&QuorvelSDK::GetInstance());
    next->SetCallBackStr(callBackStr_);
    if (ViewManageController() != nullptr) ViewManageController()->PushView(next);
    return;
  }
  // The lookup captures nothing of the panel; the panel comes back as the self argument when the
  // answer is handled.
  RunService<PhoneBean, RealNameGuideView>(
      [] { return QuorvelSDK::GetInstance().HasBindPhone(); },
      [](RealNameGuideView& self, PhoneBean bound) { self.OpenVerification(bound); });
}

void RealNameGuideView::OpenVerification(const PhoneBean& bound) {
  ViewManage* stack = ViewManageController();
  if (stack == nullptr) return;
  // Both the flag and the number are needed here. A binding reported without a number falls
  // through to the tests below.
  if (bound.isBindPhone && bound.phone) {
    // Used when the number has no area part: "13812345678" is shown after "+86 ". A number with a
    // bracket is split, and both values are replaced.
    std::string area = "86";
    std::string number = *bound.phone;
    if (number.find('(') != std::string::npos) {
      const AreaAndPhone split = DataUtil::GetAreaAndPhone(number);
      area = split.area;
      number = split.phone;
    }
    auto panel = QVBaseView::Create<RealNameViewV24>(2);
    panel->HintLable()->SetText("实名认证账号：+" + area + " " +
                                MobileUtil::GetMaskUserName(number));
    // The label shows the masked number, but the panel receives the full one.
    panel->SetPhoneNum(number);
    panel->SetDelegateCallback(delegateCallback_);
    panel->SetCallBackStr(callBackStr_);
    panel->SetIsFromTips(true);
    stack->PushView(panel);
    return;
  }
  if (bound.isLimit) return;  // the service has shown its message
  auto panel = QVBaseView::Create<RealNameViewV24>(3);
  panel->HintLable()->SetText("实名认证");
  panel->SetDelegateCallback(delegateCallback_);
  panel->SetCallBackStr(callBackStr_);
  stack->PushView(panel);
}

void RealNameGuideView::NextBtnClick() {
  ViewManage* stack = ViewManageController();
  // This guest can't go on unverified, so the button leads to a login with another account and
  // hands no result on.
  if (isGuest_ && type_ == 2) {
    // The pop comes before the login panel is pushed, because it takes whatever lies on top.
    if (stack != nullptr) stack->PopView();
    JYManage::ShareInstance().PreLogin();
    if (auto login = PanelFactory::Current().MakeMainLoginView(false)) {
      ViewManage::ShareInstance().PushView(login);
    }
    return;
  }
  // With panels beneath, they hand the result on.
  const auto& views = ViewManage::ShareInstance().LogicalViews();
  // Worked out before the pop, since views refers to the live list and this panel may be gone from
  // it afterwards. Being the single entry is not enough; it must be this panel.
  const bool last = views.size() == 1 && views.back().get() == this;
  if (stack != nullptr) stack->PopView();
  // Reached with last set when no other panel is left to deliver the held result.
  if (last) HeldLoginResult::HandOn(delegateCallback_, callBackStr_);
}

void RealNameGuideView::ChangeAccount() {
  // Closed first: a panel opened by the logout would otherwise be on top and be popped in its
  // place.
  if (ViewManageController() != nullptr) ViewManageController()->PopView();
  LogOutToMainLogin(callBackStr_, kLoggedOut);
}

void RealNameGuideView::BackButtonClick() {
  QVBaseView::BackButtonClick();
  SdkNotice::Toast(kCancelled, 2);
  // The cancel is the login's result: the held one is never handed on after it.
  HeldLoginResult::Spend(callBackStr_);
  // The host hears of the cancel through the SDK's login callback, as a failed login with status
  // "2" and the same text that the toast shows.
  LoginCallBackBean cancel;
  cancel.checkBool = false;
  cancel.status = "2";
  cancel.memo = kCancelled;
  cancel.game = QuorvelSDK::GetGameName();
  cancel.channelNo = QuorvelSDK::GetChannelNo();
  QuorvelSDK::GetInstance().LoginCallBack(cancel.CreateJson());
}

}  // namespace accountsdk
