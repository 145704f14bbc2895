#pragma once

// The account reports the SDK login flow sends over the current event channel
// (QuorvelEventChannel::Current), each a record written as JSON with its field names as keys.
//
//   QuorvelSdkReports::ReportLogin(accountKey);            // after a successful SDK login
//   QuorvelSdkReports::ReportRole(login, accountKey);      // after the online service accepted it
//   LoginReportRepeater on a persistent object repeats the login report on resume.
//
// The identity values are the online service's: its user name (text) and user id (integer,
// sent as decimal text). The three profile reports send a ProfileReportRecord of the online
// service's report values (its server-information reply's number and text). Reporting never
// throws to the caller. Main thread only.

#include <string>
#include <string_view>

#include "frontend/app/profile_report_record.h"
#include "frontend/core/login_result.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class QuorvelSdkReports {
 public:
  static constexpr std::string_view kLoginEvent = "sdk_login";
  static constexpr std::string_view kRoleEvent = "sdk_role";
  static constexpr std::string_view kDeviceEvent = "sdk_device";
  static constexpr std::string_view kTimePattern = ProfileReportRecord::kTimePattern;
  // The property NormalizeDeviceJson adds; its value is the SDK's success status.
  static constexpr std::string_view kNormalizedProperty = "normalized";

  static void ReportLogin(const std::string& accountKey);
  static void ReportLoginAgain();
  static void ReportRole(const LoginResult& login, const std::string& accountKey);
  static void ReportDevice(const std::string& accountKey);
  static void ReportProfileA();
  static void ReportProfileB();
  static void ReportProfileC();
  // An empty text unchanged; otherwise the JSON object with the property added. A text that is
  // not a JSON object comes back unchanged.
  static std::string NormalizeDeviceJson(const std::string& text);

  // The JSON texts of the records (for the reports above and their tests).
  static std::string LoginReportJson(const std::string& accountKey, int32_t type);
  static std::string RoleReportJson(const LoginResult& login, const std::string& accountKey);
  static std::string DeviceReportJson(const std::string& accountKey);
  // The three profile reports in order: A, B (the timed form) and C.
  enum class ProfileReport { kFirst, kTimed, kThird };
  static std::string ProfileReportJson(ProfileReport report);
};

// Repeats the login report when the application resumes or regains focus.
class LoginReportRepeater final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LoginReportRepeater);

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
};

}  // namespace frontend
