#pragma once

// One request's task in a URL session, and the session delegate that follows its events.
//
// A task is made suspended by UrlSession::DataTask and starts with Resume(). At Resume, and
// again for every redirect it follows, the request passes the application-wide URL-protocol
// registry (url_protocol.h): a registered handler that takes it loads it, else the session's
// transport sends it. Events reach the delegate on the session's serial delegate queue, in the
// order response, data, completion; a task completes exactly once. Cancel() ends a running
// task with kUrlErrorCancelled (the loading handler is told to stop).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/phone/url_request.h"

namespace platform::phone {

class UrlProtocol;
class UrlSession;
class UrlSessionDataTask;

class UrlSessionDelegate {
 public:
  virtual ~UrlSessionDelegate() = default;
  virtual void DidReceiveResponse(UrlSessionDataTask&, const UrlResponse&) {}
  virtual void DidReceiveData(UrlSessionDataTask&, const Bytes&) {}
  // A 3xx with a Location: the request to load next (`next` as the session would follow it),
  // or nothing, which ends the task with the redirect response and its body.
  virtual std::optional<UrlRequest> WillRedirect(UrlSessionDataTask&, const UrlResponse&,
                                                 UrlRequest next) {
    return next;
  }
  // Nothing on success; a non-2xx status is a success at this layer.
  virtual void DidComplete(UrlSessionDataTask&, const std::optional<UrlError>&) {}
};

class UrlSessionDataTask : public std::enable_shared_from_this<UrlSessionDataTask> {
 public:
  using Completion = std::function<void(std::optional<Bytes>, std::optional<UrlResponse>,
                                        std::optional<UrlError>)>;
  enum class State { Suspended, Running, Canceling, Completed };

  void Resume();
  void Cancel();
  State GetState() const;
  uint64_t Identifier() const { return id_; }
  const UrlRequest& OriginalRequest() const { return original_; }
  // The request now loading (after redirects, and as a protocol handler made it canonical).
  UrlRequest CurrentRequest() const;
  std::optional<UrlResponse> Response() const;

  // Made by UrlSession only.
  UrlSessionDataTask(std::shared_ptr<UrlSession> session, UrlRequest request, Completion completion,
                     bool deliverInline);
  ~UrlSessionDataTask();

 private:
  friend class TaskProtocolClient;
  static constexpr int kMaxRedirects = 10;

  void StartLoad(UrlRequest request);
  void LoadNative(const UrlRequest& request, uint64_t generation);
  void OnResponse(uint64_t generation, const UrlResponse& response);
  void OnData(uint64_t generation, const Bytes& data);
  void OnFinish(uint64_t generation, std::optional<UrlError> error);
  void OnRedirect(uint64_t generation, UrlRequest next, const UrlResponse& response, Bytes body);
  void Finish(std::optional<UrlError> error);
  void Deliver(std::function<void()> fn);
  bool Current(uint64_t generation) const;

  const uint64_t id_;
  std::shared_ptr<UrlSession> session_;
  const UrlRequest original_;
  Completion completion_;
  const bool inline_;

  mutable std::mutex mutex_;
  State state_ = State::Suspended;
  uint64_t generation_ = 0;
  uint64_t transferId_ = 0;
  std::shared_ptr<UrlProtocol> protocol_;
  UrlRequest current_;
  std::optional<UrlResponse> response_;
  Bytes data_;
  int redirects_ = 0;
  bool finished_ = false;
};

}  // namespace platform::phone
