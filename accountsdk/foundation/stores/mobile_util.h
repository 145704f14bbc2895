#pragma once

// Format checks of the SDK's panels: e-mail addresses, mainland and international phone
// numbers, 18-character identity-card numbers, and the masked user name shown in banners. Each
// check matches the whole text. The matchers are hand-written and linear (no regular
// expressions), so a long hostile input costs no more than its length; digits and blanks are
// ASCII ones.
//
//   MobileUtil::CheckMobile("13800000000");          // true
//   MobileUtil::IsMobileGuoJi("+1 (415) 555-0100");  // true
//   MobileUtil::GetMaskUserName("13800001234");      // "138****1234"

#include <optional>
#include <string>
#include <string_view>

namespace accountsdk {

class MobileUtil {
 public:
  // [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}
  static bool CheckEmail(std::string_view text);
  // 11 digits beginning with 1.
  static bool CheckMobile(std::string_view text);
  // More than 6 characters: an optional "+", then groups of digits, bracketed or not, separated
  // by blanks and at most one hyphen each.
  static bool IsMobileGuoJi(std::string_view text);
  // After trimming blanks and line breaks: 18 characters of area, birth date (a real day of a
  // year 19xx or 20xx), sequence, and the ISO 7064 MOD 11-2 check character (x read as X).
  static bool CheckIdentityCard(std::string_view text);
  // More than 5 characters: 4 of them, from (length − 4) / 2, become "****"; otherwise the first
  // character stays and each other one becomes "*". Absent or empty: "".
  static std::string GetMaskUserName(std::optional<std::string_view> name);
};

}  // namespace accountsdk
