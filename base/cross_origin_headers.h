#pragma once

// Which request headers may follow a redirect to another origin (scheme, host, port). Both HTTP
// layers (the engine's web requests and the phone layer's URL sessions) ask this one list, so a
// request that a server sends elsewhere never carries what was meant for the server the caller
// chose.
//
//   if (!base::CrossOriginHeaders::IsSafe(name)) drop it;   // "Accept" stays, "token" goes
//
// The rule is a list of what is safe, not of what is secret: credentials travel in headers of
// any name (a session token in "token", a user id in "un", Authorization, Proxy-Authorization,
// Cookie), and a name nobody listed as a credential must not leak by default. What stays only
// describes what the client accepts and who it is (the request-header names that browsers let
// any page send to any origin, plus User-Agent and the cache directives). A request body never
// goes to another origin, so the headers that describe one (Content-Type, Content-Length) do not
// stay either.

#include <array>
#include <string_view>

namespace base {

class CrossOriginHeaders {
 public:
  static constexpr std::array<std::string_view, 6> kSafe = {
      "Accept", "Accept-Language", "Content-Language", "User-Agent", "Cache-Control", "Pragma",
  };

  // Whether a header of this name (compared without regard to case) may go to another origin.
  static bool IsSafe(std::string_view name);
};

}  // namespace base
