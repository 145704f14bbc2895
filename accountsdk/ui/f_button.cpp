#include "accountsdk/ui/f_button.h"

#include "accountsdk/ui/sdk_theme.h"

namespace accountsdk {

using namespace platform::phone;

std::shared_ptr<Button> FButton::GetBlueBackButton(const std::string& title) {
  auto b = Button::Make(Button::Type::Custom);
  b->SetTitle(title, kControlStateNormal);
  b->SetBackgroundColor(SdkTheme::kOverseasBlue);
  b->TitleLabel()->SetFont(Font::System(16));
  b->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  b->GetLayer().cornerRadius = 6;
  b->GetLayer().masksToBounds = true;
  b->SetClipsToBounds(true);
  return b;
}

std::shared_ptr<Button> FButton::GetUnderLineButton(const std::string& title, Font font,
                                                    Color color) {
  auto b = Button::Make(Button::Type::Custom);
  TextAttributes a;
  a.underline = true;
  a.color = color;
  a.font = std::move(font);
  b->SetAttributedTitle(AttributedString(title, a), kControlStateNormal);
  return b;
}

}  // namespace accountsdk
