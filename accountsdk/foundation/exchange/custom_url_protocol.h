#pragma once

// The application-wide request interception: once registered, every HTTP(S) request of the
// application (the game's included) is held until the IP-country service has placed its
// destination host. "CN", "unKnow" and every failed lookup let it through; any other country
// fails the request with kBlockedErrorCode, and it is never sent.
//
//   CustomURLProtocol::RegisterIfConfigured(config.catchAllRequest);   // at start-up
//
// Interception is off unless the online configuration turns it on: a value that is absent,
// empty or "0" registers nothing (each intercepted request sends its destination's address to
// the country service). A let-through request is marked "URLProtocolHandledKey", so it is not
// taken again; a redirect of it loses the mark and is decided afresh. The lookup itself
// (a URL containing "getIpContry") is never taken. The country service answers on the mainland
// login host (SdkEndpoints' login_host). Intercepted URLs are never logged.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/phone/url_protocol.h"
#include "platform/phone/url_session.h"

namespace accountsdk {

class CustomURLProtocol : public platform::phone::UrlProtocol,
                          public platform::phone::UrlSessionDelegate,
                          public std::enable_shared_from_this<CustomURLProtocol> {
 public:
  static constexpr const char* kHandledKey = "URLProtocolHandledKey";
  // The failure of a blocked request (the platform's "resource unavailable").
  static constexpr int kBlockedErrorCode = -1008;

  // Registers once per process; whether interception is on after the call.
  static bool RegisterIfConfigured(const std::optional<std::string>& catchAllRequest);
  static bool IsRegistered();
  static void UnregisterForTesting();

  static bool CanInitWithRequest(const platform::phone::UrlRequest& request);
  static platform::phone::UrlRequest CanonicalRequestForRequest(
      platform::phone::UrlRequest request);
  // The country of an IP-country reply ({"status": "success", "data": code}), or "" for any
  // other reply.
  static std::string CountryFromReply(std::span<const uint8_t> reply);
  // The first IPv4 address of the URL's host, or "".
  static std::string GetIpFromURL(std::string_view url);

  CustomURLProtocol(platform::phone::UrlRequest request,
                    std::shared_ptr<platform::phone::UrlProtocolClient> client);

  void StartLoading() override;
  void StopLoading() override;

  // The let-through task's events, forwarded to the client.
  void DidReceiveResponse(platform::phone::UrlSessionDataTask&,
                          const platform::phone::UrlResponse& response) override;
  void DidReceiveData(platform::phone::UrlSessionDataTask&,
                      const platform::phone::Bytes& data) override;
  std::optional<platform::phone::UrlRequest> WillRedirect(
      platform::phone::UrlSessionDataTask&, const platform::phone::UrlResponse& response,
      platform::phone::UrlRequest next) override;
  void DidComplete(platform::phone::UrlSessionDataTask&,
                   const std::optional<platform::phone::UrlError>& error) override;

 private:
  void StartRequst();
  // The destination's country, or "" when it cannot be had.
  std::string LookUpCountry(const std::string& ip);

  const platform::phone::UrlRequest request_;
  std::shared_ptr<platform::phone::UrlProtocolClient> client_;
  std::mutex mutex_;
  std::shared_ptr<platform::phone::UrlSessionDataTask> dataTask_;
  std::optional<platform::phone::UrlResponse> response_;
  bool stopped_ = false;
};

}  // namespace accountsdk
