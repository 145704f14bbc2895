#include "accountsdk/ui/log_view.h"

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"

namespace accountsdk {

using namespace platform::phone;

void LogView::CreateViews() {
  textView_ = std::make_shared<Label>(Rect{30, 0, ScreenWidth() - 80, ScreenHeight()});
  textView_->SetIdentifier(ElementId("text"));
  textView_->SetNumberOfLines(0);
  textView_->SetFont(Font::System(18));
  textView_->SetTextColor(Color::Black());
  textView_->SetBackgroundColor(Color::Clear());
  textView_->SetTextAlignment(TextAlignment::Left);
  AddSubview(textView_);
}

void LogView::InterfacePortrait() {
  SetFrame({40, 30, ScreenWidth(), ScreenHeight()});
  // Black text over a clear panel is unreadable on a dark game: the panel, which fills the
  // screen once centred, is the log's light ground, and the text lies inside it.
  SetBackgroundColor(SdkTheme::kPanel);
  if (TitleImg() != nullptr) TitleImg()->RemoveFromSuperview();
  if (Line() != nullptr) Line()->RemoveFromSuperview();
}

void LogView::ShowText(const std::string& text) {
  textView_->SetText(textView_->Text() + "\n " + text);
}

void LogView::Dismiss() {
  if (ViewManageController() != nullptr) ViewManageController()->PopView();
  if (delegateCallback_ != nullptr) delegateCallback_->DisMisLogViewCallBack();
}

void LogView::BackButtonClick() { Dismiss(); }

void LogView::CloseButtonClick() { Dismiss(); }

}  // namespace accountsdk
