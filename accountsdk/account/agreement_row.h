#pragma once

// The agreement line of a form: the tick box with its sentence "阅读并同意" (its tag 1 unticked,
// 2 ticked), the user agreement's link, "和" and the privacy policy's link, each as wide as its
// text, so that no text lies under another. The links open the user agreement ("license") and
// the privacy policy over the panels.
//
//   agreement_.Build(*this, false, Color::Black(), AgreementRow::Open::kLaidOver);  // CreateViews
//   agreement_.Layout(x, y, 20, 290);                                              // layouts
//   if (!agreement_.Ticked()) { SdkNotice::Toast(AgreementRow::kAgree, 1.5); return; }
//
// Elements: <panel>.check (the box and its sentence), .protocol, .privacy.

#include <memory>

#include "accountsdk/ui/check_box_button.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/button.h"
#include "platform/phone/color.h"
#include "platform/phone/label.h"

namespace accountsdk {

class AgreementRow {
 public:
  static constexpr const char* kAgree = "请同意勾选：阅读并同意接受《用户协议》与《隐私政策》";
  // How a document comes over the panels: laid over the stack, or pushed on it.
  enum class Open { kLaidOver, kPushed };

  void Build(QVBaseView& panel, bool ticked, platform::phone::Color textColor, Open open);
  // The box (`box` square) at (x, y), the sentence and the links after it on its 30-point line,
  // within `textWidth` after the box (smaller where they would not fit).
  void Layout(double x, double y, double box, double textWidth);

  bool Ticked() const { return checkBtn_ && checkBtn_->Ticked(); }
  void Toggle();
  void OpenDocument(int32_t type, const char* name) const;

  platform::phone::Button* CheckBtn() const { return checkBtn_.get(); }
  platform::phone::Button* ProtocolBtn() const { return protocolBtn_.get(); }
  platform::phone::Button* PrivacyBtn() const { return privacyBtn_.get(); }

 private:
  QVBaseView* panel_ = nullptr;
  Open open_ = Open::kPushed;
  std::shared_ptr<CheckBoxButton> checkBtn_;
  std::shared_ptr<platform::phone::Label> andLabel_;
  std::shared_ptr<platform::phone::Button> protocolBtn_;
  std::shared_ptr<platform::phone::Button> privacyBtn_;
};

}  // namespace accountsdk
