#pragma once

// URL sessions over libcurl: asynchronous data tasks and a blocking synchronous send.
//
//   auto task = UrlSession::Shared()->DataTask(request,
//       [](std::optional<Bytes> data, std::optional<UrlResponse> resp,
//          std::optional<UrlError> error) { ... });   // on the session's queue, once
//   task->Resume();
//
//   UrlResult r = UrlSession::Shared()->SendSynchronous(request);   // blocks the caller
//
// Rules:
// - The time-out (the request's, else the session's) times the setting "http.timeout_scale" is
//   the transfer's total time-out. The asked (unscaled) time-out is what the test observer sees.
// - A session made with handleCookies keeps its own in-memory cookie jar (the shared session
//   too); a cookie-less session, or a request with handleCookies false, sends and stores none.
// - There is no HTTP cache; the cache policy is only carried.
// - Redirects are followed (at most 10; then kUrlErrorTooManyRedirects); each hop passes the
//   URL-protocol registry again. The delegate may decline one (url_session_data_task.h). A
//   redirect from https to plain http is never followed (the task ends with the redirect's
//   response), nor is one to another origin (scheme, host, port) that would send the body again
//   (307, 308, and any that keeps the method). A redirect to another origin goes with only the
//   headers base::HttpRedirect lists (Accept, User-Agent ...): no credential, whatever its
//   name (Authorization, Cookie, a session token).
// - Plain http is refused (kUrlErrorSecureConnectionRequired) unless the setting
//   "http.allow_plain_http" is true: a test against the local plain-HTTP server, or a
//   deployment's settings file, says so explicitly.
// - Hosts named in the setting "network.hosts" ({"login.svc.test": "127.0.0.1"}) resolve to
//   the address given; no proxy is used; TLS peers are checked against "tls.ca_file" when set,
//   else the system's store.
// - A non-2xx status is not an error at this layer. Offline (network_conditions.h) every
//   transfer fails with kUrlErrorNotConnectedToInternet.
// - Completion and delegate events run on the session's serial delegate queue (a queue of its
//   own unless one is given), never on main unless main is given.
// - SendSynchronous blocks its caller until the transfer ends. On the main thread the blocked
//   time is logged (logger "UrlSession") and summed in MainThreadBlocks(): the SDK's
//   synchronous exchanges run there and their cost must be known.
// - Logs show URLs without their query; bodies and headers are never logged.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "platform/phone/url_request.h"
#include "platform/phone/url_session_data_task.h"

namespace platform::phone {

class DispatchQueue;
struct CookieJar;

struct UrlSessionConfiguration {
  // Seconds, for requests that ask none.
  double timeout = 60;
  bool handleCookies = true;
};

struct MainThreadBlockStats {
  uint64_t count = 0;
  double totalSeconds = 0;
  double longestSeconds = 0;
};

class UrlSession : public std::enable_shared_from_this<UrlSession> {
 public:
  using Completion = UrlSessionDataTask::Completion;
  using Observer = std::function<void(const UrlRequest&, double askedTimeout)>;

  static std::shared_ptr<UrlSession> Shared();
  static std::shared_ptr<UrlSession> Create(UrlSessionConfiguration config = {},
                                            std::shared_ptr<UrlSessionDelegate> delegate = {},
                                            std::shared_ptr<DispatchQueue> queue = {});
  // The main queue as a delegate queue.
  static std::shared_ptr<DispatchQueue> MainQueue();

  // A suspended task. With a completion, the delegate gets only redirect decisions.
  std::shared_ptr<UrlSessionDataTask> DataTask(UrlRequest request, Completion completion = {});
  UrlResult SendSynchronous(UrlRequest request);

  // Takes no new tasks; lets the running ones finish, then lets the delegate go.
  void FinishTasksAndInvalidate();
  // The same, cancelling the running tasks.
  void InvalidateAndCancel();

  const UrlSessionConfiguration& Configuration() const { return config_; }
  const std::shared_ptr<DispatchQueue>& DelegateQueue() const { return queue_; }
  std::shared_ptr<UrlSessionDelegate> Delegate() const;

  // Every task's request at Resume with its asked time-out; nullptr removes it. Tests.
  static void SetObserverForTesting(Observer observer);
  static MainThreadBlockStats MainThreadBlocks();
  static void ResetMainThreadBlocksForTesting();
  // Tasks resumed and not yet completed, all sessions (the main loop's Quiesce waits for 0).
  static int64_t TasksInFlight();

  UrlSession(UrlSessionConfiguration config, std::shared_ptr<UrlSessionDelegate> delegate,
             std::shared_ptr<DispatchQueue> queue);
  ~UrlSession();

 private:
  friend class UrlSessionDataTask;
  void TaskStarted(const std::shared_ptr<UrlSessionDataTask>& task);
  void TaskEnded(const UrlSessionDataTask* task);
  double EffectiveTimeout(const UrlRequest& request) const;
  static void Observe(const UrlRequest& request, double askedTimeout);

  const UrlSessionConfiguration config_;
  std::shared_ptr<DispatchQueue> queue_;
  std::shared_ptr<CookieJar> jar_;
  mutable std::mutex mutex_;
  std::shared_ptr<UrlSessionDelegate> delegate_;
  std::set<std::shared_ptr<UrlSessionDataTask>> running_;
  bool invalidated_ = false;
};

}  // namespace platform::phone
