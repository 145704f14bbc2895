#pragma once

// The redirect rule both HTTP layers (the engine's web requests and the phone layer's URL
// sessions) follow, kept in one place so that the two never differ on what a redirected request
// becomes or carries.
//
//   if (!base::HttpRedirect::IsRedirect(status)) return response;
//   const bool toGet = base::HttpRedirect::BecomesGet(status, "POST");     // 302: true
//   if (!base::HttpRedirect::KeepsHeader(name, toGet, sameOrigin)) drop it;
//
// To another origin (scheme, host, port) only the headers in kCrossOriginSafe go on. The rule is
// a list of what is safe, not of what is secret: credentials travel in headers of any name (a
// session token in "token", a user id in "un", Authorization, Proxy-Authorization, Cookie), and
// a name nobody listed as a credential must not leak by default. What stays only describes what
// the client accepts and who it is (the request-header names that browsers let any page send to
// any origin, plus User-Agent and the cache directives). A request body never goes to another
// origin, so the headers that describe one (Content-Type, Content-Length) do not stay either.

#include <array>
#include <string_view>

namespace base {

class HttpRedirect {
 public:
  static constexpr std::array<std::string_view, 6> kCrossOriginSafe = {
      "Accept", "Accept-Language", "Content-Language", "User-Agent", "Cache-Control", "Pragma",
  };

  // 301, 302, 303, 307 and 308: the statuses whose Location is followed.
  static bool IsRedirect(long status);
  // Whether a redirect of this status turns a request of this method (compared exactly, as
  // HTTP methods are) into a GET without its body, as browsers do: a 303 (but after a HEAD),
  // and a 301 or 302 after a POST. Every other redirect sends the method and the body again.
  static bool BecomesGet(long status, std::string_view method);
  // Whether a header of this name (compared without regard to case) may go to another origin.
  static bool IsCrossOriginSafe(std::string_view name);
  // Whether a request header goes on to where the redirect leads: the headers that describe the
  // body stay behind with the body, and to another origin only the safe ones go.
  static bool KeepsHeader(std::string_view name, bool bodyDropped, bool sameOrigin);
};

}  // namespace base
