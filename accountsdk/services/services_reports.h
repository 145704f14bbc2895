#pragma once

// The reporting services' side of the foundation's reports: while an instance lives it is the
// installed SdkReports and the overseas consent-log sender, and it sends each report with the
// service that carries it.
//
//   ServicesReports reports;   // at SDK start-up, for the life of the SDK
//
//   install report         sent as
//   kCaidQuery             LogmonitorManager::GetCAID
//   kConsentLogResend      ADLogManage::PostGDPRLog(0, "1") (the kept consent log)
//   kMainlandAttribution   ASAAttribution::Run (its result goes out as the activation log)
//   kOverseasAttribution   ADClientManage::RequestAttributionDetails, then
//                          KochavaManage::InstallEvent
//   device {"battery": t}  ADLogManage::PostBatteryLog(t)
//   error "mac"            ADLogManage::PostMacErrorLog
//
// A consent recorded overseas (GDPRManage) goes out as ADLogManage::PostGDPRLog(kind, node).
// Any thread; every send returns at once.

#include <string>

#include "accountsdk/foundation/stores/sdk_reports.h"

namespace accountsdk {

class ServicesReports : public SdkReports {
 public:
  ServicesReports();
  ~ServicesReports() override;
  ServicesReports(const ServicesReports&) = delete;
  ServicesReports& operator=(const ServicesReports&) = delete;

  void SendInstallReport(InstallReport report) override;
  void SendDeviceReport(const platform::phone::Value& facts) override;
  void SendErrorReport(const std::string& what, const platform::phone::Value& details) override;
};

}  // namespace accountsdk
