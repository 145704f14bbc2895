#include "platform/phone/url_request.h"

#include <strings.h>

namespace platform::phone {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> Find(const HeaderList& headers, std::string_view name) {
  for (const auto& [n, v] : headers) {
    if (SameName(n, name)) return v;
  }
  return std::nullopt;
}

}  // namespace

void UrlRequest::SetHeader(std::string_view name, std::string value) {
  for (auto it = headers.begin(); it != headers.end();) {
    if (SameName(it->first, name)) {
      it->second = std::move(value);
      ++it;
      // Later duplicates go; the first keeps its place in the order.
      for (auto rest = it; rest != headers.end();) {
        rest = SameName(rest->first, name) ? headers.erase(rest) : rest + 1;
      }
      return;
    }
    ++it;
  }
  headers.emplace_back(std::string(name), std::move(value));
}

std::optional<std::string> UrlRequest::Header(std::string_view name) const {
  return Find(headers, name);
}

std::string UrlRequest::LoggableUrl() const { return StripQuery(url); }

std::optional<std::string> UrlResponse::Header(std::string_view name) const {
  return Find(headers, name);
}

std::string StripQuery(std::string_view url) {
  const auto cut = url.find_first_of("?#");
  return std::string(url.substr(0, cut));
}

std::string UrlErrorDescription(int code) {
  switch (code) {
    case kUrlErrorCancelled:
      return "cancelled";
    case kUrlErrorBadUrl:
      return "unsupported URL";
    case kUrlErrorTimedOut:
      return "The request timed out.";
    case kUrlErrorUnsupportedUrl:
      return "unsupported URL";
    case kUrlErrorCannotFindHost:
      return "A server with the specified hostname could not be found.";
    case kUrlErrorCannotConnectToHost:
      return "Could not connect to the server.";
    case kUrlErrorNetworkConnectionLost:
      return "The network connection was lost.";
    case kUrlErrorTooManyRedirects:
      return "too many HTTP redirects";
    case kUrlErrorNotConnectedToInternet:
      return "The Internet connection appears to be offline.";
    case kUrlErrorBadServerResponse:
      return "The server returned a bad response.";
    case kUrlErrorSecureConnectionRequired:
      return "A secure connection is required; plain http is not allowed.";
    case kUrlErrorDataLengthExceedsMaximum:
      return "The resource exceeds the maximum size.";
    case kUrlErrorSecureConnectionFailed:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case kUrlErrorServerCertificateUntrusted:
      return "The certificate for this server is invalid.";
    default:
      return "The operation couldn't be completed.";
  }
}

UrlError MakeUrlError(int code) { return UrlError{code, UrlErrorDescription(code)}; }

}  // namespace platform::phone
