/*
 * Looks a header name up in the fixed list kSafe without regard to case; a name that is not listed
 * is refused.
 */
#include "base/cross_origin_headers.h"

#include <algorithm>
#include <cctype>

namespace base {

bool CrossOriginHeaders::IsSafe(std::string_view name) {
  return std::any_of(kSafe.begin(), kSafe.end(), [name](std::string_view safe) {
    // The sizes must match first, because std::equal is given no end for name and would read past
    // a shorter one.
    return safe.size() == name.size() &&
           std::equal(safe.begin(), safe.end(), name.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  });
}

}  // namespace base
