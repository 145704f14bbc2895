#pragma once

// The check of a new password, which tells the player what is wrong as a 1.5-second toast.
// Lengths count UTF-16 units, as the panels do.
//
//   if (!PwdUtil::CheckPwd(text)) return;   // the toast has been shown

#include <string_view>

namespace accountsdk {

class PwdUtil {
 public:
  // 6 to 16 characters of letters, digits and ~!?@#$%^&*_,.;'/ mixing at least two of the three
  // kinds.
  static bool CheckPwd(std::string_view password);
};

}  // namespace accountsdk
