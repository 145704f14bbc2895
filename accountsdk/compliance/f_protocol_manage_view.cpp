/*
 * Runs the overseas panel where the player opens the two legal texts and accepts, withdraws or
 * leaves. CreateViews builds the controls once, and SetPType then gives the same two buttons their
 * titles and actions: type 0 offers reject or agree, type 1 withdraw or back, type 2 confirm the
 * withdrawal or back. Withdrawing under type 1 moves the panel to type 2, where confirming deletes
 * the consent record, logs out and ends the application. The two Interface methods size the panel
 * and place the controls for each orientation.
 */
#include "accountsdk/compliance/f_protocol_manage_view.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "accountsdk/compliance/privacy_protocol_view.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/services/gdpr_manage.h"
#include "accountsdk/ui/f_button.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/device.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::shared_ptr<spdlog::logger> FProtocolManageViewLog() {
  return base::GetLogger("FProtocolManageView");
}

bool IsPad() { return Device::Idiom() == "pad"; }

constexpr Color kLinkBlue = SdkTheme::kOverseasBlue;

}  // namespace

// Attaches an action to a button's tap and notes it in bindings_. A pair already noted is skipped,
// so SetPType can bind again freely without one tap running the action twice.
void FProtocolManageView::Bind(Button& button, Action action) {
  for (const Binding& b : bindings_) {
    if (b.button == &button && b.action == action) return;
  }
  // Weak, because the panel owns the button and the button owns this handler; a strong pointer
  // would keep the panel alive in a cycle. shared_from_this also requires that a shared_ptr
  // already owns the panel, so Bind cannot run in a constructor.
  std::weak_ptr<FProtocolManageView> self =
      std::static_pointer_cast<FProtocolManageView>(shared_from_this());
  const uint64_t token = button.AddTarget(kControlEventTouchUpInside, [self, action](Control&) {
    // The locked pointer keeps the panel alive until the action returns, even when the action
    // takes the panel off the stack.
    if (auto panel = self.lock()) ((*panel).*action)();
  });
  bindings_.push_back({&button, action, token});
}

// The stored token is what identifies the handler to the button, so it is looked up by button and
// action. A pair that was never bound is ignored.
void FProtocolManageView::Unbind(Button& button, Action action) {
  auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
    return b.button == &button && b.action == action;
  });
  if (it == bindings_.end()) return;
  button.RemoveTarget(it->token);
  bindings_.erase(it);
}

void FProtocolManageView::CreateViews() {
  Closebutton()->SetHidden(true);
  tipsLabel_ = std::make_shared<Label>();
  tipsLabel_->SetIdentifier(ElementId("tips"));
  tipsLabel_->SetBackgroundColor(Color::Clear());
  tipsLabel_->SetText(LocalizedText("QVProtocolReadQVGame"));
  tipsLabel_->SetTextColor(Color::FromRgb255(94, 95, 96));
  tipsLabel_->SetFont(Font::System(15));
  tipsLabel_->SetLineBreakMode(LineBreak::WordWrap);
  tipsLabel_->SetNumberOfLines(0);
  tipsLabel_->SetTextAlignment(LanguageManage::ShareInstance().GetLanguage() == 3
                                   ? TextAlignment::Left
                                   : TextAlignment::Center);
  btnUserPro_ = FButton::GetUnderLineButton(LocalizedText("QVProtocolUserTitle"), Font::System(16),
                                            kLinkBlue);
  btnUserPro_->SetIdentifier(ElementId("userProtocol"));
  btnPrivatePro_ =
      FButton::GetUnderLineButton(LocalizedText("QVProtocolPrivate"), Font::System(16), kLinkBlue);
  btnPrivatePro_->SetIdentifier(ElementId("privacy"));
  btnRejcet_ = FButton::GetBlueBackButton(LocalizedText("QVRejctAndExit"));
  btnRejcet_->SetIdentifier(ElementId("left"));
  btnBack_ = FButton::GetBlueBackButton(LocalizedText("QVProtocolBack"));
  btnBack_->SetIdentifier(ElementId("right"));
  for (const std::shared_ptr<View>& v : std::vector<std::shared_ptr<View>>{
           tipsLabel_, btnUserPro_, btnPrivatePro_, btnRejcet_, btnBack_}) {
    BaseLayout()->AddSubview(v);
  }
  // The left button gets no action here, since what it does depends on the type; SetPType supplies
  // it. The right one starts as a plain way back.
  Bind(*btnUserPro_, &FProtocolManageView::ClickUserProtocol);
  Bind(*btnPrivatePro_, &FProtocolManageView::ClickPrivateProtocol);
  Bind(*btnBack_, &FProtocolManageView::ClickBack);
  QvBackButton()->SetHidden(false);
}

void FProtocolManageView::SetPType(uint64_t type) {
  pType_ = type;
  // Called before CreateViews, this only stores the type; the controls take their titles and
  // actions from a call made once they exist.
  if (!tipsLabel_) return;
  if (type == 0) {
    QvBackButton()->SetHidden(true);
    tipsLabel_->SetText(LocalizedText("QVProtocolReadQVGame"));
    btnRejcet_->SetTitle(LocalizedText("QVRejctAndExit"), kControlStateNormal);
    Bind(*btnRejcet_, &FProtocolManageView::ClickReject);
    btnBack_->SetTitle(LocalizedText("QVSDKAgree"), kControlStateNormal);
    // CreateViews has already bound ClickBack to this button. Left in place, one tap would run
    // both ClickBack and ClickAccept and pop the stack twice.
    Unbind(*btnBack_, &FProtocolManageView::ClickBack);
    Bind(*btnBack_, &FProtocolManageView::ClickAccept);
  }
  if (type == 1) {
    tipsLabel_->SetText(LocalizedText("QVProtocolReadQVGame"));
    btnRejcet_->SetTitle(LocalizedText("QVSDKUnagree"), kControlStateNormal);
    Bind(*btnRejcet_, &FProtocolManageView::ClickCancelAgree);
    btnBack_->SetTitle(LocalizedText("QVProtocolBack"), kControlStateNormal);
    Bind(*btnBack_, &FProtocolManageView::ClickBack);
  }
  if (type == 2) {
    tipsLabel_->SetText(LocalizedText("QVProtocolSureCancelQVGame"));
    btnRejcet_->SetTitle(LocalizedText("QVOK"), kControlStateNormal);
    // Under type 1 this button asked for the withdrawal. Without the removal, a tap on the
    // confirmation would run ClickCancelAgree as well as ClickReject.
    Unbind(*btnRejcet_, &FProtocolManageView::ClickCancelAgree);
    Bind(*btnRejcet_, &FProtocolManageView::ClickReject);
    btnBack_->SetTitle(LocalizedText("QVProtocolBack"), kControlStateNormal);
    Bind(*btnBack_, &FProtocolManageView::ClickBack);
  }
}

void FProtocolManageView::OpenText(const char* log, const char* htmlKey, const char* titleKey) {
  FProtocolManageViewLog()->info("{}", log);
  auto text = QVBaseView::Create<FPrivacyProtocolView>();
  text->HasBackBtn(true);
  text->SetNode("1");
  text->LoadHtml(LocalizedText(htmlKey));
  text->ReloadTitle(LocalizedText(titleKey));
  text->FromAccountCenter(true);
  // The panel's own stack is preferred, and the shared one is used only when there is none;
  // ClosePanel chooses the same way.
  ViewManage* stack = ViewManageController();
  (stack != nullptr ? *stack : ViewManage::ShareInstance()).PushView(text);
}

void FProtocolManageView::ClickUserProtocol() {
  OpenText("clickUserProtocol", "QVOverSeaProtocolViewHeadHtml", "QVOverSeaProtocolViewTitle");
}

void FProtocolManageView::ClickPrivateProtocol() {
  OpenText("clickPrivateProtocol", "QVPrivacyPolicyHtml", "QVProtocolPrivate");
}

void FProtocolManageView::ClosePanel() {
  ViewManage* stack = ViewManageController();
  (stack != nullptr ? *stack : ViewManage::ShareInstance()).PopView();
}

void FProtocolManageView::ClickAccept() {
  FProtocolManageViewLog()->info("clickAccept");
  // An unset node is recorded as an empty string.
  GDPRManage::AddCurrentGDPR(node_.value_or(""));
  ClosePanel();
}

// The consent record, the login and the panel are dealt with before Exit, since code after it
// cannot be relied on to run.
void FProtocolManageView::ClickReject() {
  GDPRManage::DeleteCurrentGDPR();
  QuorvelSDK::GetInstance().Logout();
  ClosePanel();
  // The host's exit path, so the game saves before the process ends.
  Application::Shared().Exit(1);
}

// Rejects nothing yet: it turns this same panel into the confirmation, and the player can still go
// back.
void FProtocolManageView::ClickCancelAgree() { SetPType(2); }

void FProtocolManageView::ClickBack() {
  FProtocolManageViewLog()->info("clickReturn");
  ClosePanel();
}

void FProtocolManageView::ClickClose() { ViewManage::ShareInstance().PopView(); }

// Two buttons of width c and three gaps of width g fill the panel. On a phone 390 wide, w = 350, c
// = (350 - 90) / 2 = 130 and g = (350 - 260) / 3 = 30.
void FProtocolManageView::InterfacePortraitUpsideDown() {
  const double w = std::trunc(IsPad() ? ScreenWidth() * 0.5 : ScreenWidth() - 40);
  constexpr double h = 350;
  SetFrame({0, 0, w, h});
  SetBackgroundColor(Color::WhiteColor());
  // The frame and colour are set even before the controls exist; only the placing needs them.
  if (!tipsLabel_) return;
  const auto wi = static_cast<int64_t>(w);
  const double c = static_cast<double>((wi - 90) / 2);
  const double g = (w - 2 * c) / 3;
  RelativeLayout::Rule tips = SizedRule({}, Dimension::Fixed(60));
  tips.top = Anchor{BackView(), Edge::Bottom, 20};
  tips.left = Anchor{nullptr, Edge::Left, g};
  tips.right = Anchor{nullptr, Edge::Right, g};
  SetLayoutRule(tipsLabel_, tips);
  RelativeLayout::Rule left = SizedRule(Dimension::Fixed(c), Dimension::Fixed(40));
  left.left = Anchor{nullptr, Edge::Left, g};
  // Leaves room for the row of links between the text and the buttons: 28 above, 0.053 * 350 =
  // 18.55 for the links, 28 below, 74.55 in all.
  left.top = Anchor{tipsLabel_.get(), Edge::Bottom, 28 + 0.053 * h + 28};
  // The links are placed after the buttons they centre on; the container lays out in the
  // order rules are first set, so the buttons' rules go first.
  SetLayoutRule(btnRejcet_, left);
  RelativeLayout::Rule right = left;
  right.left = Anchor{btnRejcet_.get(), Edge::Right, g};
  SetLayoutRule(btnBack_, right);
  RelativeLayout::Rule user = SizedRule(Dimension::Fraction(0.4), Dimension::Fraction(0.053));
  user.centerX = Anchor{btnRejcet_.get(), Edge::CenterX, 0};
  user.top = Anchor{tipsLabel_.get(), Edge::Bottom, 28};
  SetLayoutRule(btnUserPro_, user);
  RelativeLayout::Rule privacy = SizedRule(Dimension::Fraction(0.3), Dimension::Fraction(0.053));
  privacy.centerX = Anchor{btnBack_.get(), Edge::CenterX, 0};
  privacy.top = Anchor{tipsLabel_.get(), Edge::Bottom, 28};
  SetLayoutRule(btnPrivatePro_, privacy);
}

// The strip on the left takes three tenths, and the buttons share the rest. With a screen 800 wide
// on a phone, w = 600, strip = 180, b = 150 and g = (600 - 180 - 300) / 3 = 40.
void FProtocolManageView::InterfacePortraitLandscape() {
  const double w = std::trunc(IsPad() ? ScreenWidth() * 0.5 : ScreenWidth() * 3 * 0.25);
  constexpr double h = 260;
  SetFrame({0, 0, w, h});
  SetBackgroundColor(Color::WhiteColor());
  if (!tipsLabel_) return;
  const auto wi = static_cast<int64_t>(w);
  const double strip = static_cast<double>((wi * 3) / 10);
  LayoutLandscapeStrip(strip);
  const double b = static_cast<double>(wi / 4);
  const double g = (w - strip - 2 * b) / 3;
  RelativeLayout::Rule tips = SizedRule({}, Dimension::Fixed(60));
  tips.top = Anchor{nullptr, Edge::Top, 60};
  tips.left = Anchor{nullptr, Edge::Left, strip + 38};
  tips.right = Anchor{nullptr, Edge::Right, 38};
  SetLayoutRule(tipsLabel_, tips);
  RelativeLayout::Rule left = SizedRule(Dimension::Fixed(b), Dimension::Fixed(b * 0.25));
  left.left = Anchor{nullptr, Edge::Left, strip + g};
  // The same reserve for the links as in portrait, here 30 + 0.053 * 260 + 30 = 73.78.
  left.top = Anchor{tipsLabel_.get(), Edge::Bottom, 30 + 0.053 * h + 30};
  // Both buttons get their rules before the links here too, because the links centre on them.
  SetLayoutRule(btnRejcet_, left);
  RelativeLayout::Rule right = left;
  right.left = Anchor{btnRejcet_.get(), Edge::Right, g};
  SetLayoutRule(btnBack_, right);
  RelativeLayout::Rule user = SizedRule(Dimension::Fraction(0.2), Dimension::Fraction(0.053));
  user.centerX = Anchor{btnRejcet_.get(), Edge::CenterX, 0};
  user.top = Anchor{tipsLabel_.get(), Edge::Bottom, 30};
  SetLayoutRule(btnUserPro_, user);
  RelativeLayout::Rule privacy = user;
  privacy.centerX = Anchor{btnBack_.get(), Edge::CenterX, 0};
  SetLayoutRule(btnPrivatePro_, privacy);
}

}  // namespace accountsdk
