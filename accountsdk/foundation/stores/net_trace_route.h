#pragma once

// One route trace: probes with rising hop limits sent to a host, each hop's answer reported as
// one line to the delegate, and an end notice ("1" when the trace ran to its end, "0" when it
// could not run). It runs on the calling thread for its whole length (the facade gives it a
// thread of its own); StopTrace may come from any thread.
//
//   auto tracer = std::make_shared<NetTraceRoute>(20, 50000, 3, 30001);
//   tracer->SetDelegate(delegate);               // a std::weak_ptr: the delegate may go first
//   bool failed = tracer->DoTraceRoute("login.svc.test");
//
// A line is the hop limit, a tab, the answering address followed by two tabs (when the first
// probe got the answer), then each answered probe's round trip as "%0.2fms" and a tab; a hop
// that does not answer gives "<ttl>\t********\t". Round trips are measured on the monotonic
// clock. Both sockets are closed on every path, and every run ends with one end notice (a
// failed switch to non-blocking reads ends it with "0").

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace accountsdk {

class NetTraceRouteDelegate {
 public:
  virtual ~NetTraceRouteDelegate() = default;
  virtual void AppendRouteLog(const std::string& line) = 0;
  virtual void AppendRouteLogName(const std::string& line, const std::string& name) = 0;
  virtual void TraceRouteDidEnd() = 0;
  virtual void TraceRouteDidEnd(const std::string& status) = 0;
};

class NetTraceRoute {
 public:
  static constexpr const char* kNoHostAddress = "TraceRoute>>> Could not get host address";
  static constexpr const char* kNoReceiveSocket = "TraceRoute>>> Could not create recv socket";
  static constexpr const char* kNoSendSocket = "TraceRoute>>> Could not create xmit socket";
  static constexpr const char* kHopLimitFailed = "TraceRoute>>> setsockopt failled";
  // The wait for each probe's answer, in microseconds.
  static constexpr int64_t kReplyWaitMicros = 99999;

  NetTraceRoute(int32_t maxTTL, int32_t timeout, int32_t maxAttempts, int32_t port);

  // True when the run was marked as failed (a hop limit not set, a probe not sent, a receive
  // error, the non-blocking switch); false otherwise and when the run could not start.
  bool DoTraceRoute(const std::string& host);
  void StopTrace();
  bool IsRunning() const;
  void SetDelegate(std::weak_ptr<NetTraceRouteDelegate> delegate);

  int32_t UdpPort() const { return udpPort_; }
  int32_t MaxTTL() const { return maxTTL_; }
  int32_t ReadTimeout() const { return readTimeout_; }
  int32_t MaxAttempts() const { return maxAttempts_; }

 private:
  void Append(const std::string& line) const;
  void End(const std::string& status) const;

  const int32_t udpPort_;
  const int32_t maxTTL_;
  const int32_t readTimeout_;
  const int32_t maxAttempts_;
  mutable std::mutex running_;
  bool isrunning_ = false;
  std::weak_ptr<NetTraceRouteDelegate> delegate_;
};

}  // namespace accountsdk
