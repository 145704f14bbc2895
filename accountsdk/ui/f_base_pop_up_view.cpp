#include "accountsdk/ui/f_base_pop_up_view.h"

#include <cmath>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/ui/f_button.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/device.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

bool IsPad() { return Device::Idiom() == "pad"; }

}  // namespace

std::shared_ptr<FBasePopUpView> FBasePopUpView::Make(
    const std::string& title, const std::string& message,
    const std::vector<QVAlerActionContent>& actions) {
  auto popUp = Create<FBasePopUpView>();
  popUp->InitWith(title, message, actions);
  return popUp;
}

bool FBasePopUpView::StatusBarLandscape() {
  int32_t bar = Application::Shared().StatusBarOrientation();
  return bar == 3 || bar == 4;
}

Label* FBasePopUpView::TextMessage() {
  if (!textMessage_) {
    textMessage_ = std::make_shared<Label>();
    textMessage_->SetIdentifier(ElementId("message"));
    textMessage_->SetNumberOfLines(0);
  }
  return textMessage_.get();
}

void FBasePopUpView::InitWith(const std::string& title, const std::string& message,
                              const std::vector<QVAlerActionContent>& actions) {
  TitleLable()->SetText(title);
  TitleLable()->SetFont(Font::BoldSystem(18));
  message_ = message;
  ConfigLable(message);
  arrayAction_ = actions;
  BaseLayout()->AddSubview(Shared(TextMessage()));
  if (MobileUtil::IsCurrentLanguageEn()) TextMessage()->SetTextAlignment(TextAlignment::Left);
  for (std::size_t i = 0; i < arrayAction_.size(); ++i) {
    auto b = FButton::GetBlueBackButton(arrayAction_[i].title);
    b->SetIdentifier(ElementId("button"));
    b->SetTag(static_cast<int64_t>(i));
    Button* raw = b.get();
    b->AddTarget(kControlEventTouchUpInside, [this, raw](Control&) { ButtonClick(*raw); });
    arrayBtn_.push_back(std::move(b));
  }
  built_ = true;
  if (StatusBarLandscape()) {
    InterfacePortraitLandscape();
  } else {
    InterfacePortraitUpsideDown();
  }
  Closebutton()->SetHidden(true);
}

void FBasePopUpView::Show() {
  ViewManage::ShareInstance().PushView(std::static_pointer_cast<View>(shared_from_this()));
}

void FBasePopUpView::ButtonClick(Button& button) {
  if (isQuit_) ViewManage::ShareInstance().PopView();
  auto index = static_cast<std::size_t>(button.Tag());
  if (index < arrayAction_.size() && arrayAction_[index].alertAction) {
    arrayAction_[index].alertAction(button.CurrentTitle());
  }
}

void FBasePopUpView::BackButtonClick() {
  QVBaseView::BackButtonClick();
  isShowBackBtn_ = false;
  QVAlertView::ShareInstance().SetIsShowBackBtn(false);
}

void FBasePopUpView::SetIsShowBackBtn(bool show) {
  isShowBackBtn_ = show;
  QvBackButton()->SetHidden(!show);
  if (MobileUtil::IsCurrentLanguageEn() && LanguageManage::ShareInstance().LocalizedStringByKey(
                                               "QVHttpNetError", "Localizable") == message_) {
    TextMessage()->SetTextAlignment(TextAlignment::Center);
  }
}

void FBasePopUpView::ConfigLable(const std::string& text) {
  TextAttributes a;
  a.color = Color::FromRgb255(100, 100, 100);
  a.font = Font::System(StatusBarLandscape() ? 16 : 13);
  Label* label = TextMessage();
  label->SetAttributedText(AttributedString(text, a));
  label->SetFont(*a.font);
  label->SetTextColor(*a.color);
  label->SetTextAlignment(LanguageManage::ShareInstance().GetLanguage() == 3
                              ? TextAlignment::Left
                              : TextAlignment::Center);
  label->SizeToFit();
}

void FBasePopUpView::InterfacePortraitUpsideDown() {
  double w = std::trunc(IsPad() ? ScreenWidth() * 0.5 : ScreenWidth() - 40);
  SetFrame({0, 0, w, 350});
  SetBackgroundColor(Color::Clear());
  if (!built_) return;
  RelativeLayout::Rule m =
      SizedRule({}, Dimension::Fixed(MobileUtil::IsCurrentLanguageEn() ? 90 : 88));
  m.left = Anchor{nullptr, Edge::Left, 25};
  m.right = Anchor{nullptr, Edge::Right, 25};
  m.top = Anchor{TitleLable(), Edge::Bottom, 10};
  SetLayoutRule(Shared(TextMessage()), m);
  PlaceButtons(false, 0, 0);
}

void FBasePopUpView::InterfacePortraitLandscape() {
  double w = std::trunc(IsPad() ? ScreenWidth() * 0.5 : ScreenWidth() * 3 / 4);
  SetFrame({0, 0, w, 260});
  SetBackgroundColor(Color::Clear());
  if (!built_) return;
  const auto wi = static_cast<int64_t>(w);
  const int64_t s = (3 * wi) / 10;
  const int64_t c = wi - s;
  const auto sd = static_cast<double>(s);
  LayoutLandscapeStrip(sd);
  RelativeLayout::Rule t = SizedRule({}, Dimension::Fixed(25));
  t.top = Anchor{nullptr, Edge::Top, 20};
  t.left = Anchor{nullptr, Edge::Left, sd + 30};
  t.right = Anchor{nullptr, Edge::Right, 30};
  SetLayoutRule(Shared(TitleLable()), t);
  RelativeLayout::Rule m =
      SizedRule({}, Dimension::Fixed(MobileUtil::IsCurrentLanguageEn() ? 100 : 50));
  m.left = Anchor{nullptr, Edge::Left, sd + 36};
  m.right = Anchor{nullptr, Edge::Right, 36};
  m.top = Anchor{TitleLable(), Edge::Bottom, 20};
  SetLayoutRule(Shared(TextMessage()), m);
  PlaceButtons(true, s, c);
}

void FBasePopUpView::PlaceButtons(bool landscape, int64_t s, int64_t c) {
  const double height = landscape ? 45 : 40;
  const double gap = landscape ? 35 : 15;
  const auto sd = static_cast<double>(s);
  if (arrayBtn_.size() == 1) {
    RelativeLayout::Rule r = SizedRule({}, Dimension::Fixed(height));
    r.top = Anchor{TextMessage(), Edge::Bottom, gap};
    if (landscape) {
      const auto m =
          static_cast<double>(static_cast<int64_t>((static_cast<double>(c) - 200) * 0.5));
      r.left = Anchor{nullptr, Edge::Left, sd + m};
      r.right = Anchor{nullptr, Edge::Right, m};
    } else {
      r.left = Anchor{nullptr, Edge::Left, 25};
      r.right = Anchor{nullptr, Edge::Right, 25};
    }
    SetLayoutRule(arrayBtn_[0], r);
  } else if (arrayBtn_.size() == 2) {
    Dimension width = Dimension::Fraction(0.38);
    if (landscape) {
      width = Dimension::Fixed(
          static_cast<double>(static_cast<int64_t>((static_cast<double>(c) - 90) * 0.5)));
    }
    RelativeLayout::Rule first = SizedRule(width, Dimension::Fixed(height));
    first.right = Anchor{nullptr, Edge::Right, landscape ? 30.0 : 25.0};
    first.top = Anchor{TextMessage(), Edge::Bottom, gap};
    SetLayoutRule(arrayBtn_[0], first);
    RelativeLayout::Rule second = SizedRule(width, Dimension::Fixed(height));
    second.left = Anchor{nullptr, Edge::Left, landscape ? sd + 30 : 25.0};
    second.top = Anchor{arrayBtn_[0].get(), Edge::Top, 0};
    SetLayoutRule(arrayBtn_[1], second);
  }
}

}  // namespace accountsdk
