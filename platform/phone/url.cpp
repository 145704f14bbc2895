#include "platform/phone/url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform::phone {
namespace {

struct UrlHandle {
  CURLU* h = curl_url();
  ~UrlHandle() { curl_url_cleanup(h); }
};

std::optional<std::string> Part(CURLU* h, CURLUPart part, unsigned flags = 0) {
  char* out = nullptr;
  if (curl_url_get(h, part, &out, flags) != CURLUE_OK || !out) return std::nullopt;
  std::string text(out);
  curl_free(out);
  return text;
}

}  // namespace

// Parses through curl's URL API, which accepts exactly what the transfers accept.
std::optional<Url> Url::Parse(std::string_view text) {
  if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
  UrlHandle u;
  if (!u.h) return std::nullopt;
  const std::string copy(text);
  if (curl_url_set(u.h, CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  return FromHandle(u.h);
}

std::optional<Url> Url::Resolve(std::string_view base, std::string_view reference) {
  if (reference.find('\0') != std::string_view::npos) return std::nullopt;
  UrlHandle u;
  if (!u.h) return std::nullopt;
  const std::string b(base), r(reference);
  if (curl_url_set(u.h, CURLUPART_URL, b.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  if (curl_url_set(u.h, CURLUPART_URL, r.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  return FromHandle(u.h);
}

std::optional<Url> Url::FromHandle(void* handle) {
  auto* h = static_cast<CURLU*>(handle);
  auto text = Part(h, CURLUPART_URL);
  auto scheme = Part(h, CURLUPART_SCHEME);
  auto host = Part(h, CURLUPART_HOST);
  auto port = Part(h, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!text || !scheme || !host || host->empty()) return std::nullopt;
  int portNumber = 0;
  if (port) {
    for (char c : *port) {
      if (c < '0' || c > '9' || portNumber > 65535) return std::nullopt;
      portNumber = portNumber * 10 + (c - '0');
    }
  }
  Url url;
  url.text_ = std::move(*text);
  url.scheme_ = std::move(*scheme);
  std::transform(url.scheme_.begin(), url.scheme_.end(), url.scheme_.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  url.host_ = std::move(*host);
  url.port_ = portNumber;
  url.path_ = Part(h, CURLUPART_PATH).value_or("/");
  url.query_ = Part(h, CURLUPART_QUERY).value_or("");
  return url;
}

}  // namespace platform::phone
