#include "accountsdk/account/agreement_row.h"

#include <string>

#include "accountsdk/account/account_panels.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

void AgreementRow::Build(QVBaseView& panel, bool ticked, Color textColor, Open open) {
  panel_ = &panel;
  open_ = open;
  checkBtn_ = Button::Make();
  checkBtn_->SetIdentifier(std::string(panel.ClassName()) + ".check");
  checkBtn_->SetTag(ticked ? 2 : 1);
  checkBtn_->SetBackgroundImage(
      QVBaseView::BundleImage(ticked ? "light_selce_pre" : "light_selce_nor"), kControlStateNormal);
  checkBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { Toggle(); });
  panel.AddSubview(checkBtn_);

  readLabel_ = std::make_shared<Label>();
  readLabel_->SetText("阅读并同意" + std::string(22, ' ') + "和");
  readLabel_->SetTextColor(textColor);
  readLabel_->SetFont(Font::System(14));
  readLabel_->SetTextAlignment(TextAlignment::Left);
  panel.AddSubview(readLabel_);

  auto link = [this, &panel](const char* element, const char* title, int32_t type,
                             const char* name) {
    auto button = Button::Make();
    button->SetIdentifier(std::string(panel.ClassName()) + "." + element);
    button->SetTitle(title, kControlStateNormal);
    button->TitleLabel()->SetFont(Font::System(14));
    button->SetTitleColor(AccountPanels::Accent(), kControlStateNormal);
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
  checkBtn_->SetFrame({x, y + (30 - box) / 2, box, box});
  readLabel_->SetFrame({x + box + 5, y, textWidth, 30});
  protocolBtn_->SetFrame({x + box + 68, y, 100, 30});
  privacyBtn_->SetFrame({x + box + 163, y, 100, 30});
}

void AgreementRow::Toggle() {
  const bool tick = !Ticked();
  checkBtn_->SetTag(tick ? 2 : 1);
  checkBtn_->SetBackgroundImage(
      QVBaseView::BundleImage(tick ? "light_selce_pre" : "light_selce_nor"), kControlStateNormal);
}

void AgreementRow::OpenDocument(int32_t type, const char* name) const {
  auto document = PanelFactory::Current().MakeShowProtocolView(1, type, name);
  if (!document || panel_ == nullptr) return;
  ViewManage& stack = panel_->Stack();
  if (open_ == Open::kLaidOver) {
    stack.AddView(document);
  } else {
    stack.PushView(document);
  }
}

}  // namespace accountsdk
