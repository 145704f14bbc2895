#pragma once

// The login result that the panels due after a mainland login hold for the game: one one-shot
// token per result. The pipeline holds the result when it shows its panels; a panel hands it
// on only once it has left the stack and no SDK panel is left (the panels beneath hand it on
// otherwise), and only the first time. A panel that ends the login another way (the player
// cancels the verification, is logged out) spends it without handing it on.
//
//   HeldLoginResult::Hold(json);                       // the pipeline, with its panels
//   stack->PopView();
//   HeldLoginResult::HandOnIfLast(delegate, json);     // a panel, as it closes
//
// A text that is not the held one (a panel opened outside the pipeline) is handed on as the
// panel's own rule says. Main thread.

#include <string>

namespace accountsdk {

class QuorvelCallBackDelegate;

class HeldLoginResult {
 public:
  static void Hold(const std::string& text);
  // Hands the held result to the delegate's LoginCallBack when the panel stack is empty and it
  // was not handed on or spent; any other text is handed on at once. Returns whether it was.
  static bool HandOnIfLast(QuorvelCallBackDelegate* delegate, const std::string& text);
  // Hands `text` on unless it is a held result already handed on or spent.
  static bool HandOn(QuorvelCallBackDelegate* delegate, const std::string& text);
  // Marks the held result as used when it is `text`; false when it was used before (a text
  // that is not held gives true).
  static bool Spend(const std::string& text);
  // Whether `text` is the held result and still unspent.
  static bool Pending(const std::string& text);
};

}  // namespace accountsdk
