/*
 * Encodes text byte by byte against a 256-entry table of allowed bytes. The named sets share one
 * alphanumeric base and differ in punctuation; combining or narrowing a set returns a new one and
 * leaves the original unchanged. The URL and form encoders choose a set and leave the escaping to
 * PercentEncode.
 */
#include "platform/phone/percent_encoding.h"

namespace platform::phone {
namespace {

CharacterSet AlphaNumericPlus(std::string_view extra) {
  std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  chars += extra;
  return CharacterSet::Of(chars);
}

}  // namespace

CharacterSet CharacterSet::UrlQueryAllowed() { return AlphaNumericPlus("!$&'()*+,-./:;=?@_~"); }

CharacterSet CharacterSet::UrlHostAllowed() { return AlphaNumericPlus("!$&'()*+,-.:;=[]_~"); }

CharacterSet CharacterSet::Unreserved() { return AlphaNumericPlus("-._~"); }

CharacterSet CharacterSet::Of(std::string_view chars) {
  CharacterSet set;
  // char may be signed: without the cast a byte such as 0xE4 could become a huge index, and
  // bitset::set would throw.
  for (const char c : chars) set.allowed_.set(static_cast<uint8_t>(c));
  return set;
}

CharacterSet CharacterSet::AllowedExcept(std::string_view chars) const {
  CharacterSet set = *this;
  for (const char c : chars) set.allowed_.reset(static_cast<uint8_t>(c));
  return set;
}

CharacterSet CharacterSet::Union(const CharacterSet& other) const {
  CharacterSet set = *this;
  set.allowed_ |= other.allowed_;
  return set;
}

std::string PercentEncode(std::string_view utf8, const CharacterSet& allowed) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    const auto b = static_cast<uint8_t>(c);
    if (allowed.Contains(b)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  }
  return out;
}

std::string EscapeWholeUrl(std::string_view url) {
  // With "%" kept, "a%20b" passes unchanged instead of turning into "a%2520b".
  static const CharacterSet kKept =
      CharacterSet::Unreserved().Union(CharacterSet::Of(":/?#[]@!$&'()*+,;=%"));
  return PercentEncode(url, kKept);
}

std::string FormUrlEncode(const std::vector<std::pair<std::string, std::string>>& pairs) {
  // This set lacks "&" and "=", so the pair "a b", "c&d" becomes "a%20b=c%26d" and the separators
  // stay unambiguous.
  const CharacterSet set = CharacterSet::Unreserved();
  std::string out;
  for (const auto& [name, value] : pairs) {
    // A finished pair adds at least "=", so this holds from the second pair on, even after an
    // empty name and value.
    if (!out.empty()) out.push_back('&');
    out += PercentEncode(name, set);
    out.push_back('=');
    out += PercentEncode(value, set);
  }
  return out;
}

}  // namespace platform::phone
