/*
 * Shows an agreement as a web page with a refuse and an agree button under it. CreateViews makes
 * the views; the two orientation methods then size the panel, choose the text scale and place page
 * and buttons, and DidFinishNavigation applies that scale once a page has loaded. Agreeing stores
 * the consent, refusing deletes it, signs out and exits, and both close the panel through
 * ClosePanel. fromAccountCenter_ turns the panel into a reader: the answers are hidden,
 * PlaceAnswers leaves them alone and the page grows into their room.
 */
#include "accountsdk/compliance/privacy_protocol_view.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/services/gdpr_manage.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/device.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

// Between the answers and beside them.
constexpr double kAnswerGap = 15;
// Also feeds the page's bottom margin in both layouts, 8 + 40 + 8 = 56, so page and buttons move
// together when this changes.
constexpr double kAnswerHeight = 40;

}  // namespace

// The web view holds this panel as a plain delegate pointer and is shared, so it may outlive the
// panel; clearing the pointer keeps a late load from calling into a destroyed object. It is null
// if CreateViews has not run.
PrivacyProtocolView::~PrivacyProtocolView() {
  if (webView_) webView_->SetNavigationDelegate(nullptr);
}

void PrivacyProtocolView::CreateViews() {
  TitleLable()->SetText(LocalizedText("QVPrivacyPolicyViewTitle"));
  webView_ = std::make_shared<WebView>();
  webView_->SetIdentifier(ElementId("web"));
  webView_->SetBackgroundColor(Color::Clear());
  // Set before the load below, so that the end of the first load already reaches
  // DidFinishNavigation and the text gets its scale.
  webView_->SetNavigationDelegate(this);
  webView_->LoadHtml(LocalizedText("QVPrivacyPolicyHtml"));
  BaseLayout()->AddSubview(webView_);

  // The panel owns the buttons and the buttons own their handlers, so a strong pointer in a
  // handler would close a cycle and keep the panel alive for good. shared_from_this needs an
  // owning shared_ptr, which is why this cannot move into the constructor.
  std::weak_ptr<PrivacyProtocolView> self =
      std::static_pointer_cast<PrivacyProtocolView>(shared_from_this());
  buttonRefuse_ = Button::Make();
  buttonRefuse_->SetIdentifier(ElementId("refuse"));
  // Both buttons start on this same frame; the rules from PlaceAnswers later put them side by
  // side.
  buttonRefuse_->SetFrame({50, 125, 300, kAnswerHeight});
  buttonRefuse_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  buttonRefuse_->SetTitle(LocalizedText("QVRejctAndExit"), kControlStateNormal);
  buttonRefuse_->SetBackgroundColor(SdkTheme::kMutedFill);
  buttonRefuse_->AddTarget(kControlEventTouchUpInside, [self](Control&) {
    // The locked pointer also keeps the panel alive through the whole click, even when closing it
    // releases the view stack's reference.
    if (auto panel = self.lock()) panel->RefuseClick();
  });
  BaseLayout()->AddSubview(buttonRefuse_);

  buttonAgree_ = Button::Make();
  buttonAgree_->SetIdentifier(ElementId("agree"));
  buttonAgree_->SetFrame({50, 125, 300, kAnswerHeight});
  buttonAgree_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  buttonAgree_->SetTitle(LocalizedText("QVAgreeGrant"), kControlStateNormal);
  buttonAgree_->SetBackgroundImage(BundleImage("max_bar1.jpg"), kControlStateNormal);
  buttonAgree_->AddTarget(kControlEventTouchUpInside, [self](Control&) {
    if (auto panel = self.lock()) panel->AgreeClick();
  });
  BaseLayout()->AddSubview(buttonAgree_);

  QvBackButton()->SetHidden(false);
  Closebutton()->SetHidden(true);
}

// Changes the back button alone; whether the answers show is decided by FromAccountCenter.
void PrivacyProtocolView::HasBackBtn(bool shown) { QvBackButton()->SetHidden(!shown); }

// Replaces the text loaded by CreateViews and does nothing before the web view exists. The new
// page gets its scale through DidFinishNavigation as well.
void PrivacyProtocolView::LoadHtml(const std::string& html) {
  if (webView_) webView_->LoadHtml(html);
}

void PrivacyProtocolView::ReloadTitle(const std::string& title) { TitleLable()->SetText(title); }

// Works one way: passing false changes nothing and does not bring the answers back. It also does
// nothing before CreateViews has made the buttons, so call it after creation.
void PrivacyProtocolView::FromAccountCenter(bool fromCentre) {
  if (!fromCentre || !buttonRefuse_) return;
  fromAccountCenter_ = true;
  buttonRefuse_->SetTitle(LocalizedText("QVRevoke"), kControlStateNormal);
  // Read from the account centre the text is only read: its answers live on the management
  // panel underneath, which the back button returns to.
  buttonRefuse_->SetHidden(true);
  buttonAgree_->SetHidden(true);
  // Its place: centred, 20 above the bottom, should it be shown.
  RelativeLayout::Rule refuse = SizedRule(Dimension::Fixed(300), Dimension::Fixed(kAnswerHeight));
  refuse.centerX = Anchor{nullptr, Edge::CenterX, 0};
  refuse.bottom = Anchor{nullptr, Edge::Bottom, 20 - kAnswerHeight / 2};
  SetLayoutRule(buttonRefuse_, refuse);
  // Comes after the flag is set, since the layouts read it: the page's bottom margin shrinks from
  // 56 to 8.
  InterfaceOrientation();
}

// Runs once the page has loaded, because the script needs its body element. It uses the scale of
// the layout in force at that moment, such as '251%' in portrait.
void PrivacyProtocolView::DidFinishNavigation(WebView& web) {
  web.EvaluateScript("document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '" +
                     std::to_string(htmlFontSizeScale_) + "%'");
}

void PrivacyProtocolView::ClosePanel() {
  if (ViewManageController() != nullptr) {
    ViewManageController()->PopView();
  } else {
    ViewManage::ShareInstance().PopView();
  }
}

// The callback runs before the consent is stored, so code in it that asks for the consent still
// sees the old state. An unset node is logged as (null) and stored as an empty string.
void PrivacyProtocolView::AgreeClick() {
  base::GetLogger("PrivacyProtocolView")->info("node : {}", node_.value_or("(null)"));
  if (agreeClick_) agreeClick_();
  GDPRManage::AddCurrentGDPR(node_.value_or(""));
  ClosePanel();
}

// The order matters: the consent belongs to the signed-in account, so it is deleted before the
// logout, and the exit comes last because nothing after it can be relied on to run.
void PrivacyProtocolView::RefuseClick() {
  GDPRManage::DeleteCurrentGDPR();
  QuorvelSDK::GetInstance().Logout();
  ClosePanel();
  // The host's exit path, so the game saves before the process ends.
  Application::Shared().Exit(1);
}

// The tablet half applies in both orientations and wins over the other widths. Results are cut to
// whole points: half of 375 is 187, and three quarters of 667 is 500.
double PrivacyProtocolView::PanelWidth(bool landscape) const {
  if (HalfWidthOnPad() && Device::Idiom() == "pad") return std::trunc(ScreenWidth() * 0.5);
  return std::trunc(landscape ? ScreenWidth() * 3 * 0.25 : ScreenWidth() - 40);
}

// Splits the width right of left into two equal buttons with three gaps. For w = 335, h = 450 and
// left = 0 each is (335 - 45) / 2 = 145 wide with its top at 402: refuse spans 15 to 160 and agree
// 175 to 320.
void PrivacyProtocolView::PlaceAnswers(double w, double h, double left) {
  if (!buttonRefuse_ || fromAccountCenter_) return;
  const double width = (w - left - 3 * kAnswerGap) / 2;
  const double top = h - 8 - kAnswerHeight;
  RelativeLayout::Rule refuse = SizedRule(Dimension::Fixed(width), Dimension::Fixed(kAnswerHeight));
  refuse.left = Anchor{nullptr, Edge::Left, left + kAnswerGap};
  refuse.top = Anchor{nullptr, Edge::Top, top};
  SetLayoutRule(buttonRefuse_, refuse);
  // Copies size and top from refuse and replaces the left anchor, so agree follows the right edge
  // of refuse.
  RelativeLayout::Rule agree = refuse;
  agree.left = Anchor{buttonRefuse_.get(), Edge::Right, kAnswerGap};
  SetLayoutRule(buttonAgree_, agree);
}

void PrivacyProtocolView::InterfacePortrait() {
  const double w = PanelWidth(false);
  constexpr double h = 450;
  SetFrame({0, 0, w, h});
  htmlFontSizeScale_ = kPortraitTextScale;
  // Before CreateViews there is nothing to place, but the frame and the text scale above are
  // already set.
  if (!webView_) return;
  // Room under the page for the answers while they show.
  const double bottom = fromAccountCenter_ ? 8 : 8 + kAnswerHeight + 8;
  RelativeLayout::Rule web;
  web.top = Anchor{TitleLable(), Edge::Bottom, 10};
  web.left = Anchor{nullptr, Edge::Left, 15};
  web.right = Anchor{nullptr, Edge::Right, 15};
  // With the answers showing the page ends at 450 - 56 = 394, 8 above the buttons.
  web.bottom = Anchor{nullptr, Edge::Bottom, bottom};
  SetLayoutRule(webView_, web);
  PlaceAnswers(w, h, 0);
}

void PrivacyProtocolView::InterfacePortraitLandscape() {
  const double w = PanelWidth(true);
  constexpr double h = 260;
  SetFrame({0, 0, w, h});
  htmlFontSizeScale_ = kLandscapeTextScale;
  if (!webView_) return;
  const auto wi = static_cast<int64_t>(w);
  // Integer arithmetic keeps the left strip at a whole width, about three tenths of the panel: 500
  // gives 150, and 333 gives 999 / 10 = 99.
  const double c = static_cast<double>((wi * 3) / 10);
  RelativeLayout::Rule back = SizedRule(Dimension::Fixed(18), Dimension::Fixed(18));
  back.top = Anchor{nullptr, Edge::Top, 18};
  back.left = Anchor{nullptr, Edge::Left, 18};
  SetLayoutRule(Shared(QvBackButton()), back);
  LayoutLandscapeStrip(c);
  RelativeLayout::Rule title = SizedRule(Dimension{}, Dimension::Fixed(20));
  // The width is left open and follows from the two side anchors: with w = 500 and c = 150 the
  // title runs from 170 to 480.
  title.top = Anchor{nullptr, Edge::Top, 10};
  title.left = Anchor{nullptr, Edge::Left, c + 20};
  title.right = Anchor{nullptr, Edge::Right, 20};
  SetLayoutRule(Shared(TitleLable()), title);
  const double bottom = fromAccountCenter_ ? 8 : 8 + kAnswerHeight + 8;
  RelativeLayout::Rule web;
  web.top = Anchor{TitleLable(), Edge::Bottom, 10};
  web.left = Anchor{nullptr, Edge::Left, c + 15};
  web.right = Anchor{nullptr, Edge::Right, 15};
  web.bottom = Anchor{nullptr, Edge::Bottom, bottom};
  SetLayoutRule(webView_, web);
  // Passing the strip's width keeps the answers to its right: for w = 500 each is (500 - 150 - 45)
  // / 2 = 152.5 wide.
  PlaceAnswers(w, h, c);
}

}  // namespace accountsdk
