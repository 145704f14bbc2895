#include "accountsdk/ui/held_login_result.h"

#include <mutex>
#include <optional>

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/ui/view_manage.h"

namespace accountsdk {
namespace {

struct Held {
  std::mutex mutex;
  std::optional<std::string> text;
  bool spent = false;
};

Held& State() {
  static Held* held = new Held();
  return *held;
}

// Spends the held text; false when it was spent before. Texts that are not held pass.
bool Take(const std::string& text) {
  Held& held = State();
  std::lock_guard lock(held.mutex);
  if (held.text != text) return true;
  if (held.spent) return false;
  held.spent = true;
  return true;
}

bool IsHeld(const std::string& text) {
  Held& held = State();
  std::lock_guard lock(held.mutex);
  return held.text == text;
}

}  // namespace

void HeldLoginResult::Hold(const std::string& text) {
  Held& held = State();
  std::lock_guard lock(held.mutex);
  held.text = text;
  held.spent = false;
}

bool HeldLoginResult::HandOnIfLast(QuorvelCallBackDelegate* delegate, const std::string& text) {
  if (IsHeld(text) && !ViewManage::ShareInstance().LogicalViews().empty()) return false;
  return HandOn(delegate, text);
}

bool HeldLoginResult::HandOn(QuorvelCallBackDelegate* delegate, const std::string& text) {
  if (delegate == nullptr || !Take(text)) return false;
  delegate->LoginCallBack(text);
  return true;
}

bool HeldLoginResult::Spend(const std::string& text) { return Take(text); }

bool HeldLoginResult::Pending(const std::string& text) {
  Held& held = State();
  std::lock_guard lock(held.mutex);
  return held.text == text && !held.spent;
}

}  // namespace accountsdk
