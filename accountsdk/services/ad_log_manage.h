#pragma once

// The attribution-log class's heartbeat: while a mainland player is signed in, one signed
// multipart post to the log-monitor service every ten minutes, the first 10 to 60 seconds
// after the start. The facade starts it for a mainland login result whose online
// isOpenHeartBeat is "1" and stops it otherwise.
//
//   ADLogManage::ShareInstance().PostHeartBeatLog();    // (re)starts the schedule
//   ADLogManage::ShareInstance().CloseHeartBeatLog();   // stops it, the pending first send too
//
// Replies are only logged; nothing is retried or stored. Without a mainland account a beat
// sends nothing. Start and stop come from any thread; the timers run on the main loop.

#include <cstdint>
#include <memory>
#include <mutex>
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

  static ADLogManage& ShareInstance();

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

  mutable std::mutex mutex_;
  std::shared_ptr<platform::phone::Timer> first_;
  std::shared_ptr<platform::phone::Timer> timer_;
};

}  // namespace accountsdk
