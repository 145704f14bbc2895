#pragma once

// The region decision: the mainland (true) or overseas (false), decided once per installation
// and stored under "QV_ISCHN"; every part of the SDK reads it through IsCHN().
//
//   bool mainland = UserLocationManger::ShareInstance().IsCHN();

#include <atomic>
#include <string_view>

#include "accountsdk/foundation/quorvel_callback_delegate.h"

namespace accountsdk {

class UserLocationManger {
 public:
  static constexpr const char* kIsChnKey = "QV_ISCHN";

  static UserLocationManger& ShareInstance();

  // The object told DidLocateUserCallBack (the facade); not owned, nullptr for none.
  void SetDelegateCallback(QuorvelCallBackDelegate* delegate) { delegate_ = delegate; }
  QuorvelCallBackDelegate* DelegateCallback() const { return delegate_; }

  // The stored region; false while none is stored.
  bool IsCHN();

 private:
  UserLocationManger() = default;
  std::atomic<QuorvelCallBackDelegate*> delegate_{nullptr};
};

}  // namespace accountsdk
