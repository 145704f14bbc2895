#pragma once

// What the mainland consent panels share when the player refuses: the confirmation tip ("我要取消"
// confirms, "我再想想" only closes it) and the ending, which asks the game first
// (willExitAppCallBack: false keeps the application running) and then leaves through the host's
// exit path with status 0, so the game saves before the process ends.
//
//   ConsentRefusal::Ask(kRejectTip, [weak] { if (auto p = weak.lock()) p->Refused(); });
//   ConsentRefusal::ExitUnlessDeclined(delegateCallback_);
//
// Main thread only.

#include <functional>

namespace accountsdk {

class QuorvelCallBackDelegate;

class ConsentRefusal {
 public:
  static void Ask(const char* tips, std::function<void()> confirmed);
  // True when the application is ending.
  static bool ExitUnlessDeclined(QuorvelCallBackDelegate* delegate);
  // No internet connection reachable.
  static bool Offline();
};

}  // namespace accountsdk
