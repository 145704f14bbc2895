#pragma once

// The client of the log-monitor service: the MG logs (event types 1 to 5: activation,
// registration, role creation, login, charge) and the ad log (type 7), the mainland consent log,
// and the CAID query, each a form post over HTTPS to a URL made from the online configuration.
//
//   LogmonitorManager::ShareInstance().PostMGLog("AppStore", "2", "", [](const std::string& r) {
//     // r: {"status":"1"} when the service took the log, {"status":"0"} when it did not
//   });
//
// A log is posted once and, when that exchange fails, up to three times more on a serial queue
// of its own; its callback runs exactly once, on a background thread: "1" when the service
// answered "success", "0" otherwise (also for a reply that is not "success" and for a failed
// activation log, which also leaves the flag REPORT_MG_ACTIVATE_FAIL). The consent log without a
// mainland account sends nothing and calls nothing back. Fields are form-encoded; signatures are
// made over the raw values. Identifiers are logged only by name and length.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/types.h"

namespace accountsdk {

class LogmonitorManager {
 public:
  // The callback's text: {"status": "1"} or {"status": "0"}.
  using Callable = std::function<void(const std::string& result)>;

  static constexpr const char* kEncodeChannel = "EncodeLogMonitor";
  static constexpr const char* kActivateFail = "REPORT_MG_ACTIVATE_FAIL";
  static constexpr const char* kRegisterFail = "REPORT_MG_REGISTER_FAIL";
  static constexpr const char* kRoleFail = "REPORT_MG_ROLE_FAIL";
  static constexpr const char* kPayFail = "REPORT_MG_PAY_FAIL";
  static constexpr const char* kCaidFail = "GET_CAID_FAIL";
  static constexpr int32_t kConsentType = 6;
  static constexpr int32_t kAdType = 7;
  static constexpr int kRetries = 3;
  static constexpr int kCaidAttempts = 3;
  // An attempt waits for its exchange at most this long (the exchange's own time-out is 10 s).
  static constexpr double kAttemptWaitSeconds = 30;
  static constexpr const char* kCheckNetKey = "CHECKNET";
  // The report's trace is cut to this many characters.
  static constexpr std::size_t kMaxTraceCharacters = 65535;

  static LogmonitorManager& ShareInstance();

  // An MG log (or, for the key "7", the ad log): the key is the event type, the value the
  // caller's parameters as the JSON text of an object (may be empty).
  void PostMGLog(const std::string& channel, const std::string& key, const std::string& value,
                 Callable done);
  // The mainland consent log: click "1" agreed / "2" refused, type "1" agreement / "2" privacy.
  void PostGDPRLog(const std::string& click, const std::string& type, Callable done);
  // The CAID query: up to three attempts; a reply of status 0 is kept in the keychain ("CAID").
  void GetCAID(Callable done);
  // A CAID reply: when its status reads as 0, its "data" is kept in the keychain ("CAID") and
  // the result is true.
  static bool KeepCaidReply(const platform::phone::Value& reply);
  // The network diagnosis report: the device's and the network's facts and the stored route
  // trace ("CHECKNET") as one text, posted once after the outer address is known; "1" when the
  // service answered {"ret": "0"}.
  void PostTracerouteLog(Callable done);

  // The request parameters as JSON texts, and the URL of an event type (nothing for another).
  std::string GetAllParams(const std::string& channel, int32_t type, const std::string& value);
  std::string GetAdParams(const std::string& channel, const std::string& value);
  std::string GdprParams(const std::string& click, const std::string& type);
  std::optional<std::string> GetUrlString(int32_t type);
  // The CAID query's twelve device facts, in order.
  platform::phone::Value CaidFields();
  // The network report's facts gathered before the outer address is known, and its text.
  struct NetworkFacts {
    std::string phone, system, cpu, memory, identify, disk, freeDisk, inner, dns, gateway, wifiName,
        wifiMac, mask, netType;
    std::vector<std::string> carrier;
  };
  static NetworkFacts GatherNetworkFacts();
  // `outer`: the outside answer [address, place], or nothing; `wifiAtAnswer`: the network type
  // is Wi-Fi when it came.
  static std::string ReportText(const NetworkFacts& facts,
                                const std::optional<std::vector<std::string>>& outer,
                                bool wifiAtAnswer,
                                const std::optional<platform::phone::Value>& trace);
  // Removes the failure flags a success of the type clears.
  static void DealSuccessResponse(int32_t type);
  // The form fields of a log: {"params": text}, or the ad log's members.
  static platform::phone::Value FormFields(int32_t type, const std::string& params);

 private:
  LogmonitorManager() = default;
  void PostFailADLogThreeTimes(int32_t type, const platform::phone::Value& fields, Callable done);
};

}  // namespace accountsdk
