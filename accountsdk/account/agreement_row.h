#pragma once

// The agreement line of a form: the tick box (its tag 1 unticked, 2 ticked), "阅读并同意 … 和"
// with room for the first link, and the two document links, which open the user agreement
// ("license") and the privacy policy over the panels.
//
//   agreement_.Build(*this, false, Color::Black(), AgreementRow::Open::kLaidOver);  // CreateViews
//   agreement_.Layout(x, y, 20, 290);                                              // layouts
//   if (!agreement_.Ticked()) { SdkNotice::Toast(AgreementRow::kAgree, 1.5); return; }
//
// Elements: <panel>.check, .protocol, .privacy.

#include <memory>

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
  // The box (`box` square) at (x, y), the text and the links on its line.
  void Layout(double x, double y, double box, double textWidth);

  bool Ticked() const { return checkBtn_ && checkBtn_->Tag() == 2; }
  void Toggle();
  void OpenDocument(int32_t type, const char* name) const;

  platform::phone::Button* CheckBtn() const { return checkBtn_.get(); }
  platform::phone::Button* ProtocolBtn() const { return protocolBtn_.get(); }
  platform::phone::Button* PrivacyBtn() const { return privacyBtn_.get(); }

 private:
  QVBaseView* panel_ = nullptr;
  Open open_ = Open::kPushed;
  std::shared_ptr<platform::phone::Button> checkBtn_;
  std::shared_ptr<platform::phone::Label> readLabel_;
  std::shared_ptr<platform::phone::Button> protocolBtn_;
  std::shared_ptr<platform::phone::Button> privacyBtn_;
};

}  // namespace accountsdk
