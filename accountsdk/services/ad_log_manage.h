#pragma once

// The attribution logs of the log-monitor service, and its heartbeat.
//
// Logs. Each is a JSON payload (pretty-printed) sent as the one form field "params" and signed
// with an MD5 digest: the active log (first activation), the registration log (once per
// mainland user id), the consent log, the device-identifier error log, the attribution error
// log and the battery log. A send returns at once; the exchange runs on the URL session's
// threads and is only logged.
//
//   ADLogManage::ShareInstance().PostRegisterLog(1);          // a fresh payload
//   ADLogManage::ShareInstance().PostGDPRLog(0, "1");         // the one a failure kept
//
// A delivered log is an HTTP 200 answer with a JSON body, whatever it says. The active,
// registration and consent logs keep a payload whose post failed in the keychain (the active
// and consent logs also set a failure flag in the user defaults) until a later send of the
// same kind delivers one: the kept payload is deleted only then, and only when it is still the
// one that was sent, so a payload is never lost to a post that does not arrive. A send of the
// kept payload when none is kept sends nothing. The error and battery logs keep nothing.
//
// Heartbeat: while a mainland player is signed in, one signed multipart post to the log-monitor
// service every ten minutes, the first 10 to 60 seconds after the start. The facade starts it
// for a mainland login result whose online isOpenHeartBeat is "1" and stops it otherwise.
//
//   ADLogManage::ShareInstance().PostHeartBeatLog();    // (re)starts the schedule
//   ADLogManage::ShareInstance().CloseHeartBeatLog();   // stops it, the pending first send too
//
// Heartbeat replies are only logged; nothing is retried or stored. Without a mainland account a
// beat sends nothing. Start and stop come from any thread; the timers run on the main loop.
// Identifiers are never logged, only the lengths of payloads.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/phone/types.h"

namespace platform::phone {
class Timer;
}

namespace accountsdk {

class ADLogManage {
 public:
  static constexpr int64_t kFirstDelayMinSeconds = 10;
  static constexpr int64_t kFirstDelayMaxSeconds = 60;
  static constexpr double kIntervalSeconds = 600;
  static constexpr double kTimeoutSeconds = 5;
  // The multipart boundary (14 lower-case letters).
  static constexpr const char* kBoundary = "qvheartbeatsep";
  static constexpr const char* kPath = "heartbeat!report.action";

  // Log kinds, their pending payloads (keychain), failure flags (user defaults, "1") and success
  // markers (keychain).
  static constexpr uint32_t kActiveKind = 0;
  static constexpr uint32_t kMgActiveKind = 1;
  static constexpr uint32_t kRegisterKind = 2;
  static constexpr uint32_t kConsentKind = 3;
  static constexpr const char* kActiveParams = "QUORVL_ADLOG_ACTIVE_PARAMS";
  static constexpr const char* kMgActiveParams = "QUORVEL_MG_ADLOG_ACTIVE_PARAMS";
  static constexpr const char* kRegisterParams = "QUORVL_ADLOG_REGISTER_PARAMS";
  static constexpr const char* kConsentParams = "QUORVL_ADLOG_GDPR_PARAMS";
  static constexpr const char* kActiveFail = "UPLOAD_FAIL";
  static constexpr const char* kMgActiveFail = "UPLOAD_MG_FAIL";
  static constexpr const char* kConsentFail = "UPLOAD_GDPR_FAIL";
  static constexpr const char* kActiveDone = "QUORVEL_ADLOG_HAS_ACTIVE_DATA";
  static constexpr const char* kMgActiveDone = "QUORVEL_MG_ADLOG_HAS_ACTIVE_DATA";
  // A dictionary from user id to "YES".
  static constexpr const char* kRegisterDone = "QUORVEL_ADLOG_HAS_REGISTER_DATA";
  static constexpr const char* kConsentDone = "QUORVEL_ADLOG_HAS_GDPR_DATA";
  // Paths under the mainland log-monitor API address.
  static constexpr const char* kActivePath = "sdk_log!addActivateLog.action";
  static constexpr const char* kRegisterPath = "sdk_log!addRegisterLog.action";
  static constexpr const char* kScreenPath = "sdk_log!addScreenLog.action";
  // The consent path when the online configuration has no ifLogGDPR.
  static constexpr const char* kConsentPath = "log_report!gdprAgreeLog.action";
  static constexpr const char* kMacError = "保存mac失败";

  static ADLogManage& ShareInstance();

  // `fresh` non-zero: a payload built now; zero: the kept one (nothing is sent without one).
  void PostActiveLog(uint32_t fresh);
  // Sends nothing when the mainland user id was reported already.
  void PostRegisterLog(uint32_t fresh);
  void PostGDPRLog(uint32_t fresh, const std::string& node);
  void PostMacErrorLog();
  void PostADErrorLog(const std::string& error);
  void PostBatteryLog(const std::string& battery);
  // Sends nothing.
  void PostPLOVErrorLog(const std::string& text);
  // Sends the kept active and registration payloads.
  void PostFailParams();

  // The payloads.
  static std::string ActiveParams();
  static std::string RegisterParams();
  static std::string MacErrorParams();
  static std::string GdprParams(const std::string& node);
  static std::string AdErrorParams(const std::string& error);
  static std::string PlovErrorParams(const std::string& text);
  static std::string BatteryParams(const std::string& battery);

  // The bookkeeping of a delivered payload (`sent`: the text that went out) and of a failed one.
  void DealSuccessResponse(uint32_t kind, const std::optional<std::string>& userId,
                           const std::string& sent);
  void DealFailResponse(uint32_t kind, const std::string& payload);

  void PostHeartBeatLog();
  void CloseHeartBeatLog();
  void RepeatHeartBeat();
  void SendHeartBeatRequest();
  // Whether the first send is pending or the repeating timer runs.
  bool IsRunning() const;

  // The heartbeat's fields, in order, and their multipart body.
  static platform::phone::Value HeartBeatFields();
  static std::string MultipartBody(const platform::phone::Value& fields);

 private:
  ADLogManage() = default;

  // Sends a payload of a kind that keeps failures; `userId` for the registration dictionary.
  void PostKept(uint32_t kind, uint32_t fresh, std::string payload, const std::string& url,
                const char* what, std::optional<std::string> userId);

  mutable std::mutex mutex_;
  // The bookkeeping's read-modify-write of the kept items.
  std::mutex bookkeeping_;
  std::shared_ptr<platform::phone::Timer> first_;
  std::shared_ptr<platform::phone::Timer> timer_;
};

}  // namespace accountsdk
