/*
 * Shows a notice with a refusing and an agreeing button and passes the choice on as a bool. Both
 * buttons come from one builder and meet in one private method, which closes the top panel and
 * then runs the callback. The two layout hooks place the same three views: a column under the
 * header in the upright form, and a column beside a strip at the left in the landscape form. Each
 * view is anchored to the one above it, so a change of one height moves those below.
 */
#include "accountsdk/compliance/qv_education_notice_alert_view.h"

#include <cmath>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/device.h"

namespace accountsdk {

using namespace platform::phone;

// Builds one answer button, adds it to the base layout and binds its tap to the fixed value in
// agreed. It calls shared_from_this, so the panel must already be owned by a shared_ptr: it can't
// run from the constructor.
std::shared_ptr<Button> QVEducationNoticeAlertView::MakeAnswer(const char* element, const char* key,
                                                               Color background, bool agreed) {
  auto b = Button::Make();
  b->SetIdentifier(ElementId(element));
  b->SetBackgroundColor(background);
  b->SetTitle(LocalizedText(key), kControlStateNormal);
  b->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  b->TitleLabel()->SetFont(Font::System(15));
  b->TitleLabel()->SetTextAlignment(TextAlignment::Center);
  b->GetLayer().cornerRadius = 5;
  b->GetLayer().masksToBounds = true;
  b->SetClipsToBounds(true);
  // Weak, because the panel owns the button and the button owns this handler; a strong pointer
  // would close a cycle and neither would be freed.
  std::weak_ptr<QVEducationNoticeAlertView> self =
      std::static_pointer_cast<QVEducationNoticeAlertView>(shared_from_this());
  // The locked pointer lives until Answer returns, which keeps the panel alive while it is popped.
  // Code that calls RefuseBtn or AgreeBtn directly has to hold the panel itself.
  b->AddTarget(kControlEventTouchUpInside, [self, agreed](Control&) {
    if (auto panel = self.lock()) panel->Answer(agreed);
  });
  BaseLayout()->AddSubview(b);
  return b;
}

void QVEducationNoticeAlertView::CreateViews() {
  Closebutton()->SetHidden(true);
  tipsLabel_ = std::make_shared<Label>();
  tipsLabel_->SetIdentifier(ElementId("tips"));
  tipsLabel_->SetText(LocalizedText("QVNoticeForios14IDFA_INFO"));
  tipsLabel_->SetTextAlignment(TextAlignment::Left);
  tipsLabel_->SetTextColor(SdkTheme::kGreyText);
  tipsLabel_->SetFont(Font::System(14));
  tipsLabel_->SetNumberOfLines(0);
  BaseLayout()->AddSubview(tipsLabel_);
  noBtn_ = MakeAnswer("no", "QVNoticeForios14IDFA_NO", SdkTheme::kMutedFill, false);
  yesBtn_ = MakeAnswer("yes", "QVNoticeForios14IDFA_YES", Color::FromRgb255(102, 69, 234), true);
}

void QVEducationNoticeAlertView::Answer(bool agreed) {
  // Popped before the callback runs: PopView takes the top panel, so a panel pushed by the
  // callback would otherwise be the one closed.
  ViewManage::ShareInstance().PopView();
  // A copy: the answer may release the panel.
  auto callback = callback_;
  if (callback) callback(agreed);
}

void QVEducationNoticeAlertView::RefuseBtn() { Answer(false); }

void QVEducationNoticeAlertView::AgreeBtn() { Answer(true); }

void QVEducationNoticeAlertView::InterfacePortrait() {
  SetFrame({0, 0, 350, 380});
  // Without content the hook sets just the frame. The label stands for the buttons too, as
  // CreateViews makes all three in one run.
  if (!tipsLabel_) return;
  // The rule fixes the height alone; the width follows from the left and right anchors.
  RelativeLayout::Rule tips = SizedRule({}, Dimension::Fixed(100));
  tips.top = Anchor{BackView(), Edge::Bottom, 0};
  tips.left = Anchor{nullptr, Edge::Left, 30};
  tips.right = Anchor{nullptr, Edge::Right, 30};
  SetLayoutRule(tipsLabel_, tips);
  RelativeLayout::Rule no = SizedRule({}, Dimension::Fixed(40));
  no.top = Anchor{tipsLabel_.get(), Edge::Bottom, 20};
  no.left = Anchor{nullptr, Edge::Left, 25};
  no.right = Anchor{nullptr, Edge::Right, 25};
  SetLayoutRule(noBtn_, no);
  // Starts as a copy of the refusing button's rule, so height and side margins stay equal and just
  // the top differs.
  RelativeLayout::Rule yes = no;
  yes.top = Anchor{noBtn_.get(), Edge::Bottom, 20};
  SetLayoutRule(yesBtn_, yes);
}

void QVEducationNoticeAlertView::InterfacePortraitLandscape() {
  // Half the screen on a pad, three quarters elsewhere, cut to whole points: a width of 667 gives
  // 500.25 and so 500.
  const double w =
      std::trunc(Device::Idiom() == "pad" ? ScreenWidth() * 0.5 : ScreenWidth() * 3 * 0.25);
  const Rect f = Frame();
  SetFrame({f.origin.x, f.origin.y, w, 260});
  SetBackgroundColor(Color::Clear());
  if (!tipsLabel_) return;
  // Integer division keeps the strip on whole points as well: a panel of 552 gives 1656 / 10, so
  // 165 and not 165.6.
  const double strip = static_cast<double>((static_cast<int64_t>(w) * 3) / 10);
  LayoutLandscapeStrip(strip);
  RelativeLayout::Rule tips = SizedRule({}, Dimension::Fixed(85));
  tips.top = Anchor{nullptr, Edge::Top, 40};
  tips.left = Anchor{BackView(), Edge::Right, 60};
  tips.right = Anchor{nullptr, Edge::Right, 60};
  SetLayoutRule(tipsLabel_, tips);
  RelativeLayout::Rule no = SizedRule({}, Dimension::Fixed(40));
  no.top = Anchor{tipsLabel_.get(), Edge::Bottom, 10};
  no.left = Anchor{tipsLabel_.get(), Edge::Left, 0};
  no.right = Anchor{tipsLabel_.get(), Edge::Right, 0};
  SetLayoutRule(noBtn_, no);
  RelativeLayout::Rule yes = no;
  // From the top edge the column takes 40 + 85 + 10 + 40 + 15 + 40 = 230 of the 260 points, which
  // leaves 30 below this button.
  yes.top = Anchor{noBtn_.get(), Edge::Bottom, 15};
  yes.left = Anchor{noBtn_.get(), Edge::Left, 0};
  yes.right = Anchor{noBtn_.get(), Edge::Right, 0};
  SetLayoutRule(yesBtn_, yes);
}

}  // namespace accountsdk
