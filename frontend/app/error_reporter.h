#pragma once

// Posts the errors, failed assertions and exceptions of the engine log to the operators'
// reporting service, each as a multipart form of ten labelled device and application lines and
// the report text (cut to kMaxReportUnits UTF-16 units). Active only outside the overseas
// region: registered while the component is enabled.
//
//   Ref<ErrorReporter> reporter = go->AddComponent<ErrorReporter>();   // registers on enable
//   Debug::LogError("save failed");   // posted to serviceAddress + addressPart + kAddressSuffix
//
// Our rules (the reports leave the device):
// - The ten lines keep their labels, but the user name, the device name and the device's unique
//   identifier are never sent: their lines carry kWithheld.
// - Secrets are scrubbed from the report text before it is posted (ScrubSecrets: values of
//   password, token, secret, digest, salt, signature, session, cookie and authorization fields,
//   bearer credentials and anything shaped like a JSON Web Token become kMask).
// - A report already posted or still being posted is not posted again; at most
//   kMaxReportsPerMinute reports start per minute of real time (the rest are dropped); the set
//   of reported texts keeps the kMaxRememberedReports newest.
// Failures of a post are written as plain log lines, which this reporter ignores. Main thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/web/www_form.h"

namespace frontend {

class ErrorReporter final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ErrorReporter);

  static constexpr std::string_view kAddressSuffix = "/submit";
  static constexpr std::string_view kQuerySeparator = "?q=";
  static constexpr std::string_view kTypeSeparator = ": ";
  static constexpr std::string_view kStackSeparator = "\n";
  static constexpr std::string_view kLineSeparator = "\n";
  static constexpr std::string_view kFieldName = "report";
  static constexpr std::string_view kFileName = "report.txt";
  static constexpr std::string_view kMimeType = "text/plain";
  // Taken out of the form's content type: its quotes around the boundary.
  static constexpr std::string_view kRemovedFromContentType = "\"";
  static constexpr std::string_view kTimeFormat = "%Y-%m-%d %H:%M:%S";
  static constexpr std::string_view kTimeReplaced = " ";
  static constexpr std::string_view kTimeReplacement = "T";
  static constexpr std::string_view kWithheld = "(withheld)";
  static constexpr std::string_view kMask = "***";
  static constexpr std::size_t kMaxReportUnits = 199800;
  static constexpr int32_t kMaxReportsPerMinute = 10;
  static constexpr std::size_t kMaxRememberedReports = 256;
  // The labels of the ten device lines, in order.
  static constexpr std::string_view kLabels[10] = {
      "Product: ", "Version: ", "Platform: ", "Engine: ",     "System: ",
      "User: ",    "Device: ",  "Model: ",    "Time (UTC): ", "Device id: "};

  // Settings (the deployment's; defaults are ours).
  // The local services (apps/local_services); a deployment sets its own.
  std::string serviceAddress = "https://localhost:47615";
  std::string addressPart = "/errors";
  std::string productText = "deposits";
  std::optional<std::string> queryValue;
  // The report texts whose post reached completion (newest last, capped).
  std::vector<std::string> reportedTexts;

  void Register();
  void Unregister();
  void OnLogMessage(const std::string& condition, const std::string& stackTrace,
                    platform::engine::LogType type);
  platform::engine::IEnumerator PostReport(std::string reportText);
  std::vector<std::string> BuildDeviceInfo() const;
  platform::engine::WWWForm BuildForm(const std::string& reportText) const;

  // The text with the values of secret-bearing fields, bearer credentials and tokens masked.
  static std::string ScrubSecrets(std::string_view text);
  // "Error", "Assert", "Warning", "Log", "Exception".
  static std::string_view LogTypeName(platform::engine::LogType type);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool IsKnown(const std::string& report) const;
  void Remember(const std::string& report);
  bool TakeRateSlot();

  bool addressCompleted_ = false;
  base::Subscription subscription_;
  std::set<std::string> inFlight_;
  std::deque<double> recentStarts_;
};

}  // namespace frontend
