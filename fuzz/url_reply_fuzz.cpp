// What the network layers read from outside: a redirect's Location against a base URL, a URL
// text, the IP-country service's reply and a JSON reply of the asynchronous requests. Each gives
// a value of its promised kind or refuses; a reply reaches exactly one of its two handlers.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "accountsdk/foundation/exchange/custom_url_protocol.h"
#include "accountsdk/foundation/exchange/qv_http_request.h"
#include "platform/phone/url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto url = platform::phone::Url::Resolve("https://login.svc.test:8443/a/b?c=d", text)) {
    if (url->Host().empty() || url->Port() < 0 || url->Port() > 65535) __builtin_trap();
  }
  if (const auto url = platform::phone::Url::Parse(text)) {
    if (url->Scheme().empty() || url->Host().empty()) __builtin_trap();
  }
  const std::string country =
      accountsdk::CustomURLProtocol::CountryFromReply(std::span<const uint8_t>(data, size));
  if (country.size() > size) __builtin_trap();
  int handled = 0;
  accountsdk::QVHTTPRequest::DealWithSuccessData(
      platform::phone::Bytes(data, data + size), std::nullopt,
      [&](const platform::phone::Value&, const accountsdk::ResponseOpt&) { ++handled; },
      [&](const accountsdk::ErrorOpt& e, const accountsdk::ResponseOpt& r) {
        if (!e || r) __builtin_trap();
        ++handled;
      });
  if (handled != 1) __builtin_trap();
  return 0;
}
