/*
 * Builds the row's controls on a panel once, places them whenever the panel is laid out, and
 * answers their taps. Build comes first, since it stores the panel and the way of opening that
 * OpenDocument later reads. The tick itself is kept in the check box, not in the row.
 */
#include "accountsdk/account/agreement_row.h"

#include <string>

#include "accountsdk/account/account_panels.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

// The tap handlers hold this row's address, so the row must stay in place for as long as its
// buttons can be tapped.
void AgreementRow::Build(QVBaseView& panel, bool ticked, Color textColor, Open open) {
  panel_ = &panel;
  open_ = open;
  checkBtn_ = CheckBoxButton::Make("阅读并同意", 20, Font::System(14), textColor);
  checkBtn_->SetIdentifier(std::string(panel.ClassName()) + ".check");
  checkBtn_->SetTicked(ticked);
  checkBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { Toggle(); });
  panel.AddSubview(checkBtn_);

  andLabel_ = std::make_shared<Label>();
  andLabel_->SetText("和");
  andLabel_->SetTextColor(textColor);
  andLabel_->SetFont(Font::System(14));
  panel.AddSubview(andLabel_);

  auto link = [this, &panel](const char* element, const char* title, int32_t type,
                             const char* name) {
    auto button = Button::Make();
    button->SetIdentifier(std::string(panel.ClassName()) + "." + element);
    button->SetTitle(title, kControlStateNormal);
    button->TitleLabel()->SetFont(Font::System(14));
    button->SetTitleColor(AccountPanels::Accent(), kControlStateNormal);
    // `type` and `name` are copied because the tap comes after Build has returned; the name
    // pointer stays good as both callers pass literals.
    button->AddTarget(kControlEventTouchUpInside,
                      [this, type, name](Control&) { OpenDocument(type, name); });
    panel.AddSubview(button);
    return button;
  };
  protocolBtn_ = link("protocol", "《用户协议》", 3, "license");
  privacyBtn_ = link("privacy", "《隐私政策》", 2, "privacy");
}

void AgreementRow::Layout(double x, double y, double box, double textWidth) {
  if (!checkBtn_) return;
  checkBtn_->SetBoxSide(box);
  // The line starts from its own font each time: a narrower layout may have shrunk it.
  const Font font = Font::System(14);
  checkBtn_->TitleLabel()->SetFont(font);
  andLabel_->SetFont(font);
  protocolBtn_->TitleLabel()->SetFont(font);
  privacyBtn_->TitleLabel()->SetFont(font);
  // `textWidth` starts after the box, so the box and gap are added to get the whole line's width:
  // 20 and 290 give 310 plus kGap.
  CheckBoxButton::LayOutLine(
      {x, y}, 30, box + CheckBoxButton::kGap + textWidth,
      {checkBtn_.get(), protocolBtn_.get(), andLabel_.get(), privacyBtn_.get()});
}

void AgreementRow::Toggle() { checkBtn_->Toggle(); }

void AgreementRow::OpenDocument(int32_t type, const char* name) const {
  auto document = PanelFactory::Current().MakeShowProtocolView(1, type, name);
  // A null document, or a tap before Build, opens nothing.
  if (!document || panel_ == nullptr) return;
  ViewManage& stack = panel_->Stack();
  if (open_ == Open::kLaidOver) {
    stack.AddView(document);
  } else {
    stack.PushView(document);
  }
}

}  // namespace accountsdk
