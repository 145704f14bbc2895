/*
 * Answers the questions that come up when following a redirect from the arguments alone, keeping
 * no state between calls.
 */
#include "base/http_redirect.h"

#include <algorithm>
#include <cctype>

namespace base {
namespace {

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts keep a negative char out of std::tolower, where it is undefined behaviour.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool HttpRedirect::IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool HttpRedirect::BecomesGet(long status, std::string_view method) {
  return (status == 303 && method != "HEAD") ||
         ((status == 301 || status == 302) && method == "POST");
}

bool HttpRedirect::IsCrossOriginSafe(std::string_view name) {
  return std::any_of(kCrossOriginSafe.begin(), kCrossOriginSafe.end(),
                     [name](std::string_view safe) { return EqualsIgnoreCase(safe, name); });
}

bool HttpRedirect::KeepsHeader(std::string_view name, bool bodyDropped, bool sameOrigin) {
  // Comes before the origin test, so that a POST turned into a GET on the same origin does not
  // keep the length of a body it no longer sends.
  if (bodyDropped &&
      (EqualsIgnoreCase(name, "Content-Type") || EqualsIgnoreCase(name, "Content-Length"))) {
    return false;
  }
  return sameOrigin || IsCrossOriginSafe(name);
}

}  // namespace base
