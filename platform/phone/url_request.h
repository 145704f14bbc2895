#pragma once

// The records of one HTTP exchange: the request that goes out, the response head that comes
// back and the error that ends a failed transfer.
//
//   UrlRequest req;
//   req.url = "https://login.svc.test/sdk/login.do";
//   req.method = "POST";
//   req.SetHeader("Content-Type", "application/json");
//   req.timeout = 5;   // seconds; 0 takes the session's
//
// Error codes follow the platform's URL error numbering, which callers compute with (the
// configuration manager adds 256 to a transport error and 512 to a status).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/phone/types.h"

namespace platform::phone {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

inline constexpr int kUrlErrorCancelled = -999;
inline constexpr int kUrlErrorBadUrl = -1000;
inline constexpr int kUrlErrorTimedOut = -1001;
inline constexpr int kUrlErrorUnsupportedUrl = -1002;
inline constexpr int kUrlErrorCannotFindHost = -1003;
inline constexpr int kUrlErrorCannotConnectToHost = -1004;
inline constexpr int kUrlErrorNetworkConnectionLost = -1005;
inline constexpr int kUrlErrorTooManyRedirects = -1007;
inline constexpr int kUrlErrorNotConnectedToInternet = -1009;
inline constexpr int kUrlErrorBadServerResponse = -1011;
// A plain-http URL where the setting "http.allow_plain_http" does not allow one.
inline constexpr int kUrlErrorSecureConnectionRequired = -1022;
inline constexpr int kUrlErrorDataLengthExceedsMaximum = -1103;
inline constexpr int kUrlErrorSecureConnectionFailed = -1200;
inline constexpr int kUrlErrorServerCertificateUntrusted = -1202;

enum class CachePolicy {
  UseProtocolCachePolicy = 0,
  ReloadIgnoringLocalCacheData = 1,
};

struct UrlRequest {
  std::string url;
  std::string method = "GET";
  HeaderList headers;
  Bytes body;
  // Seconds; 0 means the session's time-out.
  double timeout = 0;
  CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy;
  bool handleCookies = true;
  // Marks that URL-protocol handlers attach ("URLProtocolHandledKey"); an object or null.
  Value properties;

  // Replaces every header of that name (names compare without letter case).
  void SetHeader(std::string_view name, std::string value);
  std::optional<std::string> Header(std::string_view name) const;
  void SetBody(std::string_view text) { body.assign(text.begin(), text.end()); }

  // The URL without its query and fragment: what logs may show.
  std::string LoggableUrl() const;
};

struct UrlResponse {
  std::string url;
  int status = 0;
  HeaderList headers;
  std::string mimeType;
  // -1 when the reply did not say.
  int64_t expectedContentLength = -1;
  std::optional<std::string> textEncodingName;

  std::optional<std::string> Header(std::string_view name) const;
};

struct UrlError {
  int code = 0;
  std::string description;
};

// What a finished transfer hands back: data and response, or an error (with the response when
// one had arrived).
struct UrlResult {
  std::optional<Bytes> data;
  std::optional<UrlResponse> response;
  std::optional<UrlError> error;
};

// The platform's wording of an error code ("The request timed out.").
std::string UrlErrorDescription(int code);
UrlError MakeUrlError(int code);

// A URL text without its query and fragment.
std::string StripQuery(std::string_view url);

}  // namespace platform::phone
