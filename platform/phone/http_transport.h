#pragma once

// The sessions' transport (internal to the layer): libcurl transfers driven by one I/O thread
// of their own (a curl multi handle), so waiting for replies never takes a pool thread.
// Bodies are read whole (at most 16 MiB) and handed over at the end.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/phone/url_request.h"

namespace platform::phone {

// An in-memory cookie jar shared by the transfers of one session.
struct CookieJar;

// The setting that lets transfers use plain http (default false: https only). Tests against the
// local plain-HTTP server set it; a deployment that needs it says so in its settings file.
inline constexpr const char* kAllowPlainHttpSetting = "http.allow_plain_http";
std::shared_ptr<CookieJar> MakeCookieJar();

struct TransferRequest {
  UrlRequest request;
  // Real seconds (already scaled).
  double timeoutSeconds = 60;
  // Null: no cookie engine.
  std::shared_ptr<CookieJar> jar;
};

struct TransferOutcome {
  std::optional<UrlResponse> response;
  Bytes body;
  std::optional<UrlError> error;
};

class HttpTransport {
 public:
  static constexpr std::size_t kMaxBodyBytes = 16u << 20;
  static HttpTransport& Shared();

  // Starts the transfer; `done` runs once, on the I/O thread (also after Cancel, with
  // kUrlErrorCancelled). Returns an id for Cancel.
  uint64_t Start(TransferRequest wanted, std::function<void(TransferOutcome)> done);
  void Cancel(uint64_t id);

 private:
  HttpTransport();
  struct State;
  void Run();
  // Ends the I/O thread and joins it, its transfers dropped unfinished: run at exit, before the
  // TLS library's own exit handler frees what the thread's connections still use.
  void Stop();
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace platform::phone
