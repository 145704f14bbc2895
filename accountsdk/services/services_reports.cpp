/*
 * Routes the foundation's install, device and error reports, and consents recorded overseas, to
 * the services that send them. The constructor makes the object reachable through SdkReports and
 * GDPRManage, and the destructor clears both hooks in reverse order. The Send methods only
 * dispatch and keep no state; device or error reports they do not recognise are logged as warnings
 * and dropped.
 */
#include "accountsdk/services/services_reports.h"

#include <spdlog/spdlog.h>

#include "accountsdk/services/ad_log_manage.h"
#include "accountsdk/services/asa_attribution.h"
#include "accountsdk/services/gdpr_manage.h"
#include "accountsdk/services/kochava_manage.h"
#include "accountsdk/services/logmonitor_manager.h"
#include "base/logging.h"

namespace accountsdk {
namespace {

auto ServicesReportsLog() { return base::GetLogger("ServicesReports"); }

}  // namespace

ServicesReports::ServicesReports() {
  SdkReports::Install(this);
  GDPRManage::SetConsentLogSender([](int32_t kind, const std::string& node) {
    // A negative kind is sent as 0. A bare cast would turn -1 into 4294967295.
    ADLogManage::ShareInstance().PostGDPRLog(kind < 0 ? 0u : static_cast<uint32_t>(kind), node);
  });
}

ServicesReports::~ServicesReports() {
  GDPRManage::SetConsentLogSender({});
  SdkReports::Install(nullptr);
}

void ServicesReports::SendInstallReport(InstallReport report) {
  switch (report) {
    case InstallReport::kCaidQuery:
      LogmonitorManager::ShareInstance().GetCAID({});
      return;
    case InstallReport::kConsentLogResend:
      ADLogManage::ShareInstance().PostGDPRLog(0, "1");
      return;
    case InstallReport::kMainlandAttribution:
      ASAAttribution::Run();
      return;
    case InstallReport::kOverseasAttribution:
      ADClientManage::ShareInstance().RequestAttributionDetails();
      KochavaManage::ShareInstance().InstallEvent();
      return;
  }
}

void ServicesReports::SendDeviceReport(const platform::phone::Value& facts) {
  const auto battery = facts.find(SdkReports::kBatteryFact);
  // The battery fact must be text; a number falls through to the warning just as a missing fact
  // does.
  if (battery != facts.end() && battery->is_string()) {
    ADLogManage::ShareInstance().PostBatteryLog(battery->get<std::string>());
    return;
  }
  ServicesReportsLog()->warn("a device report without facts this build sends");
}

void ServicesReports::SendErrorReport(const std::string& what, const platform::phone::Value&) {
  if (what == SdkReports::kMacError) {
    ADLogManage::ShareInstance().PostMacErrorLog();
    return;
  }
  ServicesReportsLog()->warn("error report {}: not one this build sends", what);
}

}  // namespace accountsdk
