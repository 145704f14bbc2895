#pragma once

// The application-wide URL-protocol registry: every task of every session, synchronous sends
// included, asks the registered handler classes (newest first) whether one takes its request;
// the first that does loads it instead of the transport. This is the interception hook.
//
//   RegisterUrlProtocol({
//       .name = "Interceptor",
//       .canInit = [](const UrlRequest& r) { return !r.properties.contains("Handled"); },
//       .canonical = [](UrlRequest r) { r.properties["Handled"] = true; return r; },
//       .make = [](UrlRequest r, std::shared_ptr<UrlProtocolClient> c) {
//         return std::make_shared<MyProtocol>(std::move(r), std::move(c)); }});
//
// StartLoading runs on an elastic loader pool (4 to 32 threads), so a handler may block there
// (name resolution, a lookup of its own). The handler reports through its client; after
// WasRedirected the task drops the handler (StopLoading) and loads the new request afresh,
// asking the registry again. Cancel calls StopLoading. Client calls from a stopped handler are
// ignored. Thread-safe.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/phone/url_request.h"

namespace platform::phone {

class UrlProtocolClient {
 public:
  virtual ~UrlProtocolClient() = default;
  virtual void DidReceiveResponse(const UrlResponse& response, bool cacheAllowed) = 0;
  virtual void DidLoad(const Bytes& data) = 0;
  virtual void DidFinish() = 0;
  virtual void DidFail(const UrlError& error) = 0;
  virtual void WasRedirected(UrlRequest next, const UrlResponse& redirect) = 0;
};

class UrlProtocol {
 public:
  virtual ~UrlProtocol() = default;
  virtual void StartLoading() = 0;
  virtual void StopLoading() = 0;
};

struct UrlProtocolClass {
  std::string name;
  std::function<bool(const UrlRequest&)> canInit;
  // The request the handler loads (a copy with its marks); nullptr keeps the request.
  std::function<UrlRequest(UrlRequest)> canonical;
  std::function<std::shared_ptr<UrlProtocol>(UrlRequest, std::shared_ptr<UrlProtocolClient>)> make;
};

// Returns an id for UnregisterUrlProtocol (registrations normally last the process).
uint64_t RegisterUrlProtocol(UrlProtocolClass protocolClass);
void UnregisterUrlProtocol(uint64_t id);
void ResetUrlProtocolsForTesting();

// Marks on a request ("URLProtocolHandledKey"): the value, or null.
Value UrlProtocolProperty(const UrlRequest& request, const std::string& key);
void SetUrlProtocolProperty(UrlRequest& request, const std::string& key, Value value);
void RemoveUrlProtocolProperty(UrlRequest& request, const std::string& key);

namespace detail {
// The handler class that takes the request, newest first, or nothing.
std::shared_ptr<const UrlProtocolClass> FindUrlProtocol(const UrlRequest& request);
// Runs work on the loader pool.
void RunOnLoaderPool(std::function<void()> work);
}  // namespace detail

}  // namespace platform::phone
