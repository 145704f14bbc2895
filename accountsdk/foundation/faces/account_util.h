#pragma once

// Account questions of the post-login steps: whether a name is the temporary (guest) account,
// the stored account's phone binding, and two per-device counters of the stored mainland
// account: logins without a password (behind the set-password suggestion) and whether this is
// the account's common device. The counters read, change and write back whole stores, so they
// run under one lock: two threads counting at once both count.
//
//   int32_t n = AccountUtil::GetLoginCount();   // 1, 2, 3, 4, 5, 1, ... for one account

#include <cstdint>
#include <optional>
#include <string>

#include "accountsdk/foundation/stores/phone_bean.h"

namespace accountsdk {

class AccountUtil {
 public:
  static constexpr const char* kLoginCount = "LOGINCOUNT";
  static constexpr const char* kCommonDevice = "COMMONDEVICE";
  static constexpr const char* kTempUserName = "templetUsername";
  static constexpr int64_t kCommonDeviceWindowSeconds = 2'592'000;

  // True when the name equals the user-defaults "templetUsername" or the account store's
  // temporary name; an absent name is no guest.
  static bool IsGuestAccount(const std::optional<std::string>& name);
  // The facade's answer (the binding service's, for the stored mainland account).
  static PhoneBean HasBindPhone();
  // 0 for a guest, an account with a stored password, or no stored account id.
  static int32_t GetLoginCount();
  // True for a guest; false without a stored account id.
  static bool IsCommonDevice();
};

}  // namespace accountsdk
