#pragma once

// What the binding and password panels share: their colours (grey in grey mode), the filled
// main button, the underlined link, and the verification-code button's countdown.
//
//   auto submit = AccountPanels::MainButton("下一步");
//   AccountPanels::StartCountdown(shared_from_this(), *codeBtn_, 120);   // "120s重新获取" …
//
// The countdown is a chain of one-shot 1-second timers on the main run loop that hold the panel
// weakly: a panel that has left the stack is freed and its chain stops with it.

#include <functional>
#include <memory>
#include <string>

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "platform/phone/button.h"
#include "platform/phone/color.h"
#include "platform/phone/view.h"

namespace accountsdk {

class AccountPanels {
 public:
  static constexpr const char* kResendTitle = "重新获取";

  // ASCII letters in lower case (names and codes are compared so).
  static std::string Lower(std::string text);
  // The end of an upgrade or binding: nothing when it failed (the service showed why); status
  // "1" closes every panel, greets and hands the login to `delegate`; another (the account logs
  // in anew) opens the main login panel over the panels with `logInAgain` for 1 s.
  static void FinishAccountLogin(const LoginCallBackBean& result, QuorvelCallBackDelegate* delegate,
                                 const char* logInAgain);

  static platform::phone::Color Accent();
  // The frame around an entry.
  static platform::phone::Color FrameColor();

  static std::shared_ptr<platform::phone::Button> MainButton(const std::string& title);
  // The white background of an entry row, framed in FrameColor.
  static std::shared_ptr<platform::phone::View> EntryBack();
  // The "遇到问题" link at the panel's top right.
  static std::shared_ptr<platform::phone::Button> HelpLink(const std::string& identifier,
                                                           std::function<void()> onTap);
  static std::shared_ptr<platform::phone::Button> Link(const std::string& title,
                                                       platform::phone::Color color,
                                                       double fontSize);

  // The verification-code entry (digits and punctuation, filled from a received code) and the
  // button that asks for a code; `identifier` is the panel's element id of each.
  static std::shared_ptr<QVTextField> CodeField(const std::string& identifier,
                                                const std::string& placeholder,
                                                platform::phone::TextFieldDelegate* delegate);
  static std::shared_ptr<platform::phone::Button> CodeButton(const std::string& identifier,
                                                             std::function<void()> onTap);

  // The first problem of a typed phone number in its area, of a typed code (empty, or shorter
  // than six), or nullptr; and `Passes`, which toasts a problem for 1.5 s.
  static const char* PhoneProblem(const std::string& area, const std::string& number,
                                  const char* empty, const char* bad, const char* badOverseas);
  static const char* CodeProblem(const std::string& code, const char* empty, const char* bad);
  static bool Passes(const char* problem);

  // Disables the button and counts `seconds` down in its title ("%ds重新获取", light grey);
  // at the end it is enabled again with the accent colour and "重新获取".
  static void StartCountdown(const std::shared_ptr<platform::phone::View>& panel,
                             platform::phone::Button& button, int seconds);
  // Runs `send` (the code request) on the login queue; when it answers true, `code` takes the
  // focus and `button` counts `seconds` down.
  static void RequestCode(const std::shared_ptr<platform::phone::View>& panel,
                          std::function<bool()> send, QVTextField& code,
                          platform::phone::Button& button, int seconds);
  // The chain under it: `tick(panel, left)` a second apart with left = seconds − 1 … 1, then
  // with 0; a tick that answers false ends the chain early. Nothing runs once the panel is gone.
  static void Countdown(const std::shared_ptr<platform::phone::View>& panel, int seconds,
                        std::function<bool(platform::phone::View&, int left)> tick);
};

}  // namespace accountsdk
