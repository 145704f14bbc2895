/*
 * Converts between UTF-8 and texts of one element per code point, and folds and replaces within
 * the wide form. Both directions check against the same IsScalar, so what one accepts the other
 * can write back. Malformed input throws as soon as it is met and no partial text is returned. The
 * one instance holds no state, and ReplaceAll alone changes its argument.
 */
#include "accountsdk/services/wordfilter/char_util.h"

namespace accountsdk {
namespace {

// Continuation bytes have the form 10xxxxxx, so the top two bits decide.
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

bool IsScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

const CharUtil& CharUtil::Instance() {
  static const CharUtil* instance = new CharUtil();
  return *instance;
}

std::u32string CharUtil::Utf8ToWide(std::string_view utf8) const {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      // `least` is the smallest code point that needs this length; a smaller result is an overlong
      // form, such as C0 80 for 0.
      length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, least = 0x10000;
    } else {
      throw CharConversionError("malformed UTF-8: a stray byte");
    }
    // Checked before the bytes are read, so utf8[i + k] stays inside the text.
    if (utf8.size() - i < length) throw CharConversionError("malformed UTF-8: cut short");
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(utf8[i + k]);
      if (!IsContinuation(b)) throw CharConversionError("malformed UTF-8: a missing byte");
      // Adds six bits per byte: C3 A9 starts with 3, and 3 << 6 | 0x29 is 0xE9.
      c = (c << 6) | (b & 0x3F);
    }
    if (c < least) throw CharConversionError("malformed UTF-8: an overlong form");
    if (!IsScalar(c)) throw CharConversionError("malformed UTF-8: no character");
    out.push_back(c);
    i += length;
  }
  return out;
}

std::string CharUtil::WideToUtf8(std::u32string_view wide) const {
  std::string out;
  out.reserve(wide.size());
  for (const char32_t c : wide) {
    if (!IsScalar(c)) throw CharConversionError("no UTF-8 form for the code point");
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u32string CharUtil::ToHalfWidth(std::u32string_view text) const {
  std::u32string out(text);
  for (char32_t& c : out) c = HalfWidth(c);
  return out;
}

int32_t CharUtil::ReplaceAll(std::u32string& text, std::u32string_view find,
                             std::u32string_view replacement) const {
  // An empty text is found at every position, so the loop below would not end.
  if (find.empty()) return 0;
  int32_t count = 0;
  std::size_t at = 0;
  while ((at = text.find(find, at)) != std::u32string::npos) {
    text.replace(at, find.size(), replacement);
    // Going on behind the replacement keeps "a" to "aa" from matching its own output.
    at += replacement.size();
    if (count < INT32_MAX) ++count;
  }
  return count;
}

}  // namespace accountsdk
