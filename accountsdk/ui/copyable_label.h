#pragma once

// A label the player can copy from: once made copyable, a long press makes it first responder
// and shows the shared edit menu with the one item "复制" over the label's frame; choosing it
// puts on the general pasteboard the expected text when one is set, else the label's text (an
// attributed text's plain string). Main thread only.
//
//   auto id = std::make_shared<CopyableLabel>();
//   id->SetText("QV-12345");
//   id->SetIsCopyable(true);      // interactive, with its long-press recogniser

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/label.h"

namespace accountsdk {

class CopyableLabel : public platform::phone::Label {
 public:
  static constexpr const char* kCopyTitle = "复制";
  static constexpr const char* kCopyAction = "copyText:";

  using Label::Label;
  const char* ClassName() const override { return "CopyableLabel"; }

  bool IsCopyable() const { return copyable_; }
  // Stores the flag, then attaches the long-press handler (whatever the flag).
  void SetIsCopyable(bool copyable);
  // Copied in place of the label's text when set.
  const std::optional<std::string>& ExpectedText() const { return expectedText_; }
  void SetExpectedText(std::optional<std::string> text) { expectedText_ = std::move(text); }

  void AttachTapHandler();
  void ShowCopyMenu();
  void CopyText() const;
  bool CanBecomeFirstResponder() const override { return copyable_; }
  // Only copying is offered.
  static bool CanPerformAction(std::string_view action) { return action == kCopyAction; }

 private:
  bool copyable_ = false;
  bool attached_ = false;
  std::optional<std::string> expectedText_;
};

}  // namespace accountsdk
