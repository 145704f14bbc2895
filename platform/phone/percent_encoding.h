#pragma once

// Percent-encoding with explicit character sets: every byte outside the set becomes "%XX"
// (upper-case hex), UTF-8 bytes included.
//
//   PercentEncode("a b&c", CharacterSet::UrlQueryAllowed())                    // "a%20b&c"
//   PercentEncode("a b&c", CharacterSet::UrlQueryAllowed().AllowedExcept("&"))  // "a%20b%26c"
//   EscapeWholeUrl("https://h/p?q=中")    // keeps "/?&=", escapes the rest

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::phone {

class CharacterSet {
 public:
  // Letters, digits and "!$&'()*+,-./:;=?@_~": what may stand in a URL's query.
  static CharacterSet UrlQueryAllowed();
  // Letters, digits and "!$&'()*+,-.:;=[]_~": what may stand in a URL's host.
  static CharacterSet UrlHostAllowed();
  // Letters, digits and "-._~".
  static CharacterSet Unreserved();
  // The characters of `chars` (ASCII).
  static CharacterSet Of(std::string_view chars);

  // This set without the characters of `chars`.
  CharacterSet AllowedExcept(std::string_view chars) const;
  CharacterSet Union(const CharacterSet& other) const;
  bool Contains(uint8_t byte) const { return allowed_[byte]; }

 private:
  std::bitset<256> allowed_;
};

std::string PercentEncode(std::string_view utf8, const CharacterSet& allowed);
// Escapes the bytes outside unreserved ∪ reserved (":/?#[]@!$&'()*+,;=") ∪ "%": blanks,
// non-ASCII bytes, quotes, "<>\^`{|}". An existing escape stays as it is.
std::string EscapeWholeUrl(std::string_view url);
// name=value pairs joined by "&", both sides encoded with the unreserved set.
std::string FormUrlEncode(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace platform::phone
