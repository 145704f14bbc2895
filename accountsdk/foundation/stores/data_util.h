#pragma once

// Two small answers for the login and phone panels: which base URL a login request goes to
// (each kind of login request keeps a domain kind here), and how a phone text that begins with
// its area code in parentheses splits, and what an area code is called.
//
//   std::string base = DataUtil::GetLoginDomainByType(DataUtil::ShareInstance().SdkLoginUrlType());
//   DataUtil::GetAreaAndPhone("(86)13800000000");   // {"86", "13800000000"}
//   DataUtil::GetAreaName("+86");                    // the list's name for 86
//
// Domain kinds: 0 the region's regular login server, 1 and 2 the two alternative login hosts
// (the online configuration's loginUrlAli / loginUrlBRUX, else the built-in bases of the
// settings "sdk.builtin_login_url_ali" / "sdk.builtin_login_url_brux"). Base URLs end with "/".
// The properties are atomic: any thread.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "accountsdk/foundation/stores/login_domain_source.h"

namespace accountsdk {

struct AreaAndPhone {
  std::string area;
  std::string phone;
  friend bool operator==(const AreaAndPhone&, const AreaAndPhone&) = default;
};

class DataUtil {
 public:
  static DataUtil& ShareInstance();

  int32_t SdkLoginUrlType() const { return sdkLoginUrlType_; }
  void SetSdkLoginUrlType(int32_t v) { sdkLoginUrlType_ = v; }
  int32_t SdkGuestLoginUrlType() const { return sdkGuestLoginUrlType_; }
  void SetSdkGuestLoginUrlType(int32_t v) { sdkGuestLoginUrlType_ = v; }
  int32_t CaptchaLoginUrlType() const { return captchaLoginUrlType_; }
  void SetCaptchaLoginUrlType(int32_t v) { captchaLoginUrlType_ = v; }
  int32_t CheckLoginUrlType() const { return checkLoginUrlType_; }
  void SetCheckLoginUrlType(int32_t v) { checkLoginUrlType_ = v; }
  int32_t CheckGuestLoginUrlType() const { return checkGuestLoginUrlType_; }
  void SetCheckGuestLoginUrlType(int32_t v) { checkGuestLoginUrlType_ = v; }

  // The configuration and region the domain choice reads; not owned (nullptr: none installed,
  // every configuration value is then absent and the region is not the mainland).
  static void SetLoginDomainSource(const LoginDomainSource* source);

  static std::string GetLoginDomainByType(int32_t type);
  // Split at ")": with exactly two parts, the area is the first without "(" and the phone the
  // second; otherwise both are empty.
  static AreaAndPhone GetAreaAndPhone(std::string_view text);
  // The name of the last entry of the area list whose "area" equals the code without "+"; "".
  static std::string GetAreaName(std::string_view code);

  // Back to a new process's state.
  void ResetForTesting();

 private:
  DataUtil() = default;
  std::atomic<int32_t> sdkLoginUrlType_{0};
  std::atomic<int32_t> sdkGuestLoginUrlType_{0};
  std::atomic<int32_t> captchaLoginUrlType_{0};
  std::atomic<int32_t> checkLoginUrlType_{0};
  std::atomic<int32_t> checkGuestLoginUrlType_{0};
};

}  // namespace accountsdk
