#include "accountsdk/foundation/stores/sdk_reports.h"

#include <spdlog/spdlog.h>

#include <atomic>

#include "base/logging.h"

namespace accountsdk {
namespace {

std::atomic<SdkReports*> g_reports{nullptr};

auto SdkReportsLog() { return base::GetLogger("SdkReports"); }

}  // namespace

void SdkReports::Install(SdkReports* reports) { g_reports = reports; }

const char* SdkReports::Name(InstallReport report) {
  switch (report) {
    case InstallReport::kCaidQuery:
      return "CAID query";
    case InstallReport::kMainlandAttribution:
      return "mainland install attribution";
    case InstallReport::kOverseasAttribution:
      return "overseas install attribution";
    case InstallReport::kConsentLogResend:
      return "consent log resend";
  }
  return "unknown report";
}

void SdkReports::ReportInstall(InstallReport report) {
  if (SdkReports* reports = g_reports.load()) return reports->SendInstallReport(report);
  SdkReportsLog()->info("{}: no reports wired", Name(report));
}

void SdkReports::ReportDevice(const platform::phone::Value& facts) {
  if (SdkReports* reports = g_reports.load()) return reports->SendDeviceReport(facts);
  SdkReportsLog()->info("device report, no reports wired");
}

void SdkReports::ReportError(const std::string& what, const platform::phone::Value& details) {
  if (SdkReports* reports = g_reports.load()) return reports->SendErrorReport(what, details);
  SdkReportsLog()->info("error report ({}), no reports wired", what);
}

}  // namespace accountsdk
