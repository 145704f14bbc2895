#pragma once

// The mainland's consent records on this device: whether the privacy policy and the user
// agreement were accepted (user defaults, so a reinstall asks again), whether their consent logs
// went through the log-monitor client (keychain, so they are sent once per device), and whether
// a newer text version was announced by the online switch file and waits to be accepted.
//
//   if (CHNGDPRManage::NeedShowPrivacyProtocolView() || CHNGDPRManage::NeedShowAgainPrivacy()) {
//     ShowPrivacyPrompt();
//   }
//   CHNGDPRManage::UpdateProtocolVersion();   // asks the switch file; returns at once
//
// A marker counts when it is stored and not empty; its content is never compared. Text versions
// compare by their dot-separated numbers ("1.10" is past "1.9") and are never lowered; the first
// version seen is stored without asking again. Any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/types.h"

namespace accountsdk {

class CHNGDPRManage {
 public:
  static constexpr const char* kPrivacyKey = "PRIVACYKEY";
  static constexpr const char* kProtocolKey = "PROTOCOLKEY";
  // What "PROTOCOLKEY" holds once the agreement is accepted.
  static constexpr const char* kProtocolValue = "GDPRKEY";
  static constexpr const char* kPrivacyLog = "PRIVACYLOG";
  static constexpr const char* kProtocolLog = "PROTOCOLLOG";
  static constexpr const char* kPrivacyShowAgain = "PRIVACYSHOWAGAIN";
  static constexpr const char* kProtocolShowAgain = "PROTOCOLSHOWAGAIN";
  static constexpr const char* kPrivacyVersion = "PRIVACYVERSION";
  static constexpr const char* kLicenseVersion = "LICENSEVERSION";
  // Below the static-content base URL.
  static constexpr const char* kSwitchPath = "protocols/quorvel/switch/switch.txt";
  static constexpr double kSwitchTimeoutSeconds = 3;

  static void AddPrivacy();
  static void DeletePrivacy();
  static bool NeedShowPrivacyProtocolView();
  static void AddProtocol();
  static void DeleteProtocol();
  static bool NeedShowUserProtocolView();
  static void AddPrivacyLog();
  static void DeletePrivacyLog();
  static bool NeedPostPrivacyLog();
  static void AddProtocolLog();
  static void DeleteProtocolLog();
  static bool NeedPostProtocolLog();
  static void AddShowAgainPrivacy();
  static void DeleteShowAgainPrivacy();
  static bool NeedShowAgainPrivacy();
  static void AddShowAgainProtocol();
  static void DeleteShowAgainProtocol();
  static bool NeedShowAgainProtocol();

  // GETs the switch file (3 s, no cache) and applies the version rule to its reply on the URL
  // session's queue; a failed request or an unexpected reply changes nothing.
  static void UpdateProtocolVersion();
  // The version rule over a switch file's JSON text, for the game code and the application's
  // short version ("1.0.4").
  static void ApplySwitchFile(std::string_view json, const std::string& game,
                              const std::string& appVersion);

  // The static-content base URL: the online configuration's staticUrl, else the setting.
  static std::string StaticBaseUrl();
  // -1, 0 or 1 as `a` is below, equal to or past `b`, number by number between the dots (a
  // missing or non-numeric part counts as 0).
  static int CompareVersions(std::string_view a, std::string_view b);
};

}  // namespace accountsdk
