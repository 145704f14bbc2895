#include "accountsdk/foundation/stores/mobile_util.h"

#include <array>

#include "base/utf16.h"
#include "platform/phone/text_encoding.h"

namespace accountsdk {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int Digit(char c) { return c - '0'; }
int Two(std::string_view s, std::size_t at) { return Digit(s[at]) * 10 + Digit(s[at + 1]); }

bool AllDigits(std::string_view s) {
  for (const char c : s) {
    if (!IsDigit(c)) return false;
  }
  return !s.empty();
}

// One digit group at `i`: digits, or "(" blanks digits blanks ")". Moves `i` past it.
bool Group(std::string_view s, std::size_t& i) {
  std::size_t j = i;
  const auto blanks = [&] {
    while (j < s.size() && IsBlank(s[j])) ++j;
  };
  const bool bracketed = j < s.size() && s[j] == '(';
  if (bracketed) {
    ++j;
    blanks();
  }
  const std::size_t start = j;
  while (j < s.size() && IsDigit(s[j])) ++j;
  if (j == start) return false;
  if (bracketed) {
    blanks();
    if (j >= s.size() || s[j] != ')') return false;
    ++j;
  }
  i = j;
  return true;
}

// The birth date part: yyyyMMdd of a real day in 1900..2099, as the pattern spells it.
bool BirthDate(std::string_view d) {
  const int century = Two(d, 0);
  if (century != 19 && century != 20) return false;
  const int yy = Two(d, 2);
  const int month = Two(d, 4);
  const int day = Two(d, 6);
  if (month == 2 && day == 29) {
    // (19|20)(0[48]|[2468][048]|[13579][26]), or 20000229.
    const int tens = yy / 10;
    const int ones = yy % 10;
    const bool leap = (tens == 0 && (ones == 4 || ones == 8)) ||
                      (tens % 2 == 0 && tens != 0 && (ones == 0 || ones == 4 || ones == 8)) ||
                      (tens % 2 == 1 && (ones == 2 || ones == 6));
    return leap || (century == 20 && yy == 0);
  }
  if (day < 1) return false;
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return day <= 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return day <= 30;
    case 2:
      return day <= 28;
    default:
      return false;
  }
}

bool AreaCode(int code) {
  return (code >= 11 && code <= 15) || (code >= 21 && code <= 23) || (code >= 31 && code <= 37) ||
         (code >= 41 && code <= 46) || (code >= 50 && code <= 54) || (code >= 61 && code <= 65) ||
         code == 82 || code == 83 || code == 71 || code == 81 || code == 91;
}

}  // namespace

bool MobileUtil::CheckEmail(std::string_view text) {
  const auto at = text.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  for (const char c : text.substr(0, at)) {
    if (!IsLetter(c) && !IsDigit(c) &&
        std::string_view("._%+-").find(c) == std::string_view::npos) {
      return false;
    }
  }
  const auto domain = text.substr(at + 1);
  for (const char c : domain) {
    if (!IsLetter(c) && !IsDigit(c) && c != '.' && c != '-') return false;
  }
  // The top-level part is all letters, so the dot before it is the domain's last dot.
  const auto dot = domain.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const auto top = domain.substr(dot + 1);
  if (top.size() < 2 || top.size() > 4) return false;
  for (const char c : top) {
    if (!IsLetter(c)) return false;
  }
  return true;
}

bool MobileUtil::CheckMobile(std::string_view text) {
  return text.size() == 11 && text[0] == '1' && AllDigits(text);
}

bool MobileUtil::IsMobileGuoJi(std::string_view s) {
  if (platform::phone::Utf16Length(s) <= 6) return false;
  std::size_t i = 0;
  const auto blanks = [&] {
    while (i < s.size() && IsBlank(s[i])) ++i;
  };
  blanks();
  if (i < s.size() && s[i] == '+') ++i;
  blanks();
  if (!Group(s, i)) return false;
  while (true) {
    const std::size_t before = i;
    blanks();
    if (i < s.size() && s[i] == '-') {
      ++i;
      blanks();
    }
    if (!Group(s, i)) {
      i = before;
      break;
    }
  }
  blanks();
  return i == s.size();
}

bool MobileUtil::CheckIdentityCard(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\n\r\v\f");
  if (first == std::string_view::npos) return false;
  const auto last = text.find_last_not_of(" \t\n\r\v\f");
  const std::string_view id = text.substr(first, last - first + 1);
  if (id.size() != 18 || !AllDigits(id.substr(0, 17))) return false;
  const char check = id[17];
  if (!IsDigit(check) && check != 'X' && check != 'x') return false;
  if (!AreaCode(Two(id, 0)) || !BirthDate(id.substr(6, 8))) return false;
  static constexpr std::array<int, 17> kWeights = {7, 9, 10, 5,  8, 4, 2, 1, 6,
                                                   3, 7, 9,  10, 5, 8, 4, 2};
  int sum = 0;
  for (std::size_t k = 0; k < 17; ++k) sum += Digit(id[k]) * kWeights[k];
  const char expected = "10X98765432"[sum % 11];
  return expected == (check == 'x' ? 'X' : check);
}

std::string MobileUtil::GetMaskUserName(std::optional<std::string_view> name) {
  if (!name || name->empty()) return {};
  const std::size_t length = platform::phone::Utf16Length(*name);
  if (length > 5) {
    const std::size_t start = (length - 4) / 2;
    return platform::phone::Utf16Substr(*name, 0, start) + "****" +
           platform::phone::Utf16Substr(*name, start + 4);
  }
  std::size_t pos = 0;
  const char32_t firstChar = base::DecodeUtf8(*name, pos);
  std::string out(name->substr(0, pos));
  out.append(length - base::Utf16UnitsOf(firstChar), '*');
  return out;
}

std::string MobileUtil::MaskPhoneMiddle(std::string_view phone) {
  const std::size_t length = platform::phone::Utf16Length(phone);
  if (length <= 3) return std::string(phone);
  std::string out = platform::phone::Utf16Substr(phone, 0, 3) + "****";
  if (length > 7) out += platform::phone::Utf16Substr(phone, 7);
  return out;
}

}  // namespace accountsdk
