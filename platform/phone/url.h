#pragma once

// A parsed absolute URL (on libcurl's URL parser, the one the transfers use).
//
//   auto u = Url::Parse("https://login.svc.test:8443/sdk/a.do?x=1");
//   u->Host();   // "login.svc.test"
//   u->Port();   // 8443 (the scheme's default when the URL names none)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::phone {

class Url {
 public:
  // Nothing for a text that is not an absolute URL with a scheme and a host.
  static std::optional<Url> Parse(std::string_view text);
  // `reference` (absolute, or relative to `base` as a redirect's Location may be).
  static std::optional<Url> Resolve(std::string_view base, std::string_view reference);

  const std::string& Text() const { return text_; }
  const std::string& Scheme() const { return scheme_; }  // lower case
  const std::string& Host() const { return host_; }
  int Port() const { return port_; }
  const std::string& Path() const { return path_; }
  const std::string& Query() const { return query_; }  // without "?"

 private:
  // From a filled curl URL handle (CURLU*).
  static std::optional<Url> FromHandle(void* handle);
  std::string text_, scheme_, host_, path_, query_;
  int port_ = 0;
};

}  // namespace platform::phone
