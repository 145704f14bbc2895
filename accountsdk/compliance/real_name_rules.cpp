/*
 * Judges the text typed into the real-name panels: whether a name is short enough and of an
 * accepted form, and whether a phone or SMS code can be sent on. A name is decoded to code points
 * and tried against one form after another until one fits. Phone and code are trimmed first and
 * answered with a message, which is empty when there is nothing to report. No state is kept
 * between calls.
 */
#include "accountsdk/compliance/real_name_rules.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "base/utf16.h"

namespace accountsdk {
namespace {

std::vector<char32_t> CodePoints(std::string_view text) {
  const std::u16string units = base::ToUtf16(text);
  std::vector<char32_t> out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // Joins a surrogate pair: D840 DC00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000. Left apart,
    // both halves would lie inside Wide's range and one character would count as two.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                    (static_cast<char32_t>(units[i + 1]) - 0xDC00));
      ++i;
    } else {
      out.push_back(u);
    }
  }
  return out;
}

bool Wide(char32_t c) { return (c >= 0x2E80 && c <= 0xFE4F) || c == 0x00B7 || c == U's'; }
bool Latin(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool Space(char32_t c) {
  return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

using Span = std::vector<char32_t>;

// True for an empty range, so callers test the length as well.
template <typename Pred>
bool All(const Span& s, std::size_t from, std::size_t to, Pred pred) {
  for (std::size_t i = from; i < to; ++i) {
    if (!pred(s[i])) return false;
  }
  return true;
}

}  // namespace

bool RealNameRules::TooLong(std::string_view name) {
  return base::Utf16Length(name) > kMaxNameUnits;
}

bool RealNameRules::NameMatches(std::string_view name) {
  const Span s = CodePoints(name);
  const std::size_t n = s.size();
  // Runs of the wide class (joined by "·", itself of the class).
  if (n >= 2 && All(s, 0, n, Wide)) return true;
  // One Latin word of three letters or more.
  if (n >= 3 && All(s, 0, n, Latin)) return true;
  // Two Latin words with white space between.
  std::size_t a = 0;
  while (a < n && Latin(s[a])) ++a;
  // "Li Ming" gives a = 2, b = 3 and n = 7, so n - b leaves 4 letters for the second word. b
  // cannot pass n, so the subtraction never wraps.
  std::size_t b = a;
  while (b < n && Space(s[b])) ++b;
  if (a >= 2 && b > a && n - b >= 2 && All(s, b, n, Latin)) return true;
  // Two wide runs joined by "•", which the wide class lacks: the first "•" is the only one.
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] == 0x2022)
      return i >= 2 && n - i - 1 >= 2 && All(s, 0, i, Wide) && All(s, i + 1, n, Wide);
  }
  return false;
}

namespace {
std::string TrimLower(std::string_view text) {
  std::string out = StringUtil::StringTrim(text);
  // The cast matters for UTF-8 bytes: tolower is undefined for a negative char other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::string RealNameRules::PhoneProblem(std::string_view phone) {
  const std::string p = TrimLower(phone);
  if (p.empty()) return "请输入手机号码";
  if (!MobileUtil::CheckMobile(p)) return "请输入正确的手机号码";
  return std::string();
}

std::string RealNameRules::CodeProblem(std::string_view code) {
  const std::string c = TrimLower(code);
  if (c.empty()) return "请输入验证码";
  // Length is the whole test here: "12345" is refused and "12ab56" passes.
  if (base::Utf16Length(c) <= 5) return "请输入正确的验证码";
  return std::string();
}

std::string RealNameRules::MaskBoundPhone(std::string_view phone) {
  return MobileUtil::MaskPhoneMiddle(phone);
}

}  // namespace accountsdk
