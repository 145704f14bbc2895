#include "accountsdk/foundation/stores/string_util.h"

namespace accountsdk {

std::string StringUtil::StringTrim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string StringUtil::EscapeSpecials(std::string_view text) {
  static constexpr std::string_view kSpecials = "#%<>[\\]^`{|}\"+";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (kSpecials.find(c) == std::string_view::npos) {
      out += c;
      continue;
    }
    const auto b = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

}  // namespace accountsdk
