/*
 * Converts text between UTF-8 and UTF-16, and measures or cuts UTF-8 by UTF-16 unit. The functions
 * that read UTF-8 walk it with DecodeUtf8, which moves the caller's position forward by at least
 * one byte per call, so their loops end even on malformed input. Cutting first turns unit
 * positions into byte offsets, then decodes and re-encodes what lies between them through
 * AppendUtf8. No state is kept between calls.
 */
#include "base/utf16.h"

#include <cstdint>

namespace base {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// `pos` must be below text.size(): the lead byte is read before any bounds check, and the callers
// here ensure it in their loop conditions.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
    minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  if (pos + extra >= text.size()) {  // the sequence runs past the end
    ++pos;
    return kReplacement;
  }
  for (std::size_t i = 1; i <= extra; ++i) {
    if (!IsContinuation(at(pos + i))) {
      // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh: E4
      // 61 62 gives U+FFFD, then 'a' and 'b'.
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (at(pos + i) & 0x3F);
  }
  // `minimum` catches overlong forms: C0 AF yields 0x2F, below 0x80. F4 90 80 80 yields 0x110000
  // and fails the upper limit.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t cp = DecodeUtf8(text, pos);
    // A real U+FFFD is three bytes long; a replacement for a bad byte advances one.
    if (cp == kReplacement && pos - start == 1) return false;
  }
  return true;
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) units += Utf16UnitsOf(DecodeUtf8(utf8, pos));
  return units;
}

std::size_t Utf16OffsetToByte(std::string_view utf8, std::size_t unit) {
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const std::size_t next = units + Utf16UnitsOf(DecodeUtf8(utf8, pos));
    if (next > unit) return start;  // `unit` is this code point's start or its second half
    units = next;
  }
  return utf8.size();
}

std::string Utf16Substr(std::string_view utf8, std::size_t start, std::size_t length) {
  const std::size_t from = Utf16OffsetToByte(utf8, start);
  std::size_t to = utf8.size();
  // The subtraction keeps start + length from wrapping round to a small unit; a sum that would
  // overflow leaves `to` at the end of the text.
  if (length != std::string_view::npos && length <= SIZE_MAX - start) {
    to = Utf16OffsetToByte(utf8, start + length);
  }
  std::string out;
  // Both offsets are code point starts or the text's end, so the loop stops exactly at `to`.
  // Re-encoding can lengthen the text: one bad byte becomes the three bytes of U+FFFD.
  std::size_t pos = from;
  while (pos < to) AppendUtf8(out, DecodeUtf8(utf8, pos));
  return out;
}

std::string Utf16Truncate(std::string_view utf8, std::size_t maxUnits) {
  return Utf16Substr(utf8, 0, maxUnits);
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    if (cp > 0xFFFF) {
      // For U+1F600, v is 0xF600: its top bits 0x3D give 0xD83D and its low ten bits 0x200 give
      // 0xDE00.
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string FromUtf16(std::u16string_view utf16) {
  std::string out;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    // The size test must precede the reads of utf16[i + 1], or a high surrogate at the very end
    // would read past the view.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                          (static_cast<char32_t>(utf16[i + 1]) - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, u);  // lone surrogates become U+FFFD
    }
  }
  return out;
}

}  // namespace base
