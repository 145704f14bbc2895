#pragma once

// What the binding and password panels share: their colours (grey in grey mode), the filled
// main button, the underlined link, and the verification-code button's countdown.
//
//   auto submit = AccountPanels::MainButton("下一步");
//   AccountPanels::StartCountdown(shared_from_this(), *codeBtn_, 120);   // "120s重新获取" …
//
// The countdown is a chain of one-shot 1-second timers on the main run loop that hold the panel
// weakly: a panel that has left the stack is freed and its chain stops with it.

#include <memory>
#include <string>

#include "platform/phone/button.h"
#include "platform/phone/color.h"
#include "platform/phone/view.h"

namespace accountsdk {

class AccountPanels {
 public:
  static constexpr const char* kResendTitle = "重新获取";

  static platform::phone::Color Accent();
  // The frame around an entry.
  static platform::phone::Color FrameColor();
  // The "遇到问题" link.
  static platform::phone::Color LinkColor();
  static platform::phone::Color LightGrey();

  static std::shared_ptr<platform::phone::Button> MainButton(const std::string& title);
  static std::shared_ptr<platform::phone::Button> Link(const std::string& title,
                                                       platform::phone::Color color,
                                                       double fontSize);

  // Disables the button and counts `seconds` down in its title ("%ds重新获取", light grey);
  // at the end it is enabled again with the accent colour and "重新获取".
  static void StartCountdown(const std::shared_ptr<platform::phone::View>& panel,
                             platform::phone::Button& button, int seconds);
};

}  // namespace accountsdk
