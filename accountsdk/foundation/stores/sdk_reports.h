#pragma once

// The reports the foundation starts but the reporting services above it send: the install-time
// reports of the first-install bookkeeping, device reports and error reports. The reporting
// layer installs its implementation at start-up; until then each call is only logged (with a
// note that no reports are wired). Any thread.
//
//   SdkReports::ReportInstall(SdkReports::InstallReport::kMainlandAttribution);
//   SdkReports::ReportDevice({{SdkReports::kBatteryFact, "80,79,78,77,76"}});
//
// Payloads never carry tokens, passwords or device identifiers: the reporting layer adds the
// identifiers it must send itself.

#include <string>

#include "platform/phone/types.h"

namespace accountsdk {

class SdkReports {
 public:
  enum class InstallReport {
    // Later launches, when the online configuration's launchCAID is "1": ask the log-monitor
    // service for the device's CAID.
    kCaidQuery,
    // First install in the mainland: the search-ads attribution.
    kMainlandAttribution,
    // First install overseas: the attribution details and the install event.
    kOverseasAttribution,
    // Overseas, while a consent-log upload is pending: send it again (no log, node "1").
    kConsentLogResend,
  };

  // The device report of the battery observation: {"battery": five levels joined by ","}.
  static constexpr const char* kBatteryFact = "battery";
  // The error report of a device identifier the keychain refused (no details).
  static constexpr const char* kMacError = "mac";

  virtual ~SdkReports() = default;
  virtual void SendInstallReport(InstallReport report) = 0;
  virtual void SendDeviceReport(const platform::phone::Value& facts) = 0;
  virtual void SendErrorReport(const std::string& what, const platform::phone::Value& details) = 0;

  // Not owned; nullptr removes it. Keep the object alive while it is installed.
  static void Install(SdkReports* reports);
  static void ReportInstall(InstallReport report);
  static void ReportDevice(const platform::phone::Value& facts);
  static void ReportError(const std::string& what, const platform::phone::Value& details);

  static const char* Name(InstallReport report);
};

}  // namespace accountsdk
