/*
 * Forwards the UTF-8 check and the UTF-16 measures to the base helpers, and turns GB18030 bytes
 * into UTF-8 with one iconv call into a buffer sized for the worst case.
 */
#include "platform/phone/text_encoding.h"

#include <errno.h>
#include <iconv.h>

#include "base/utf16.h"

namespace platform::phone {

bool IsValidUtf8(std::string_view text) { return base::IsValidUtf8(text); }

std::size_t Utf16Length(std::string_view utf8) { return base::Utf16Length(utf8); }

std::string Utf16Substr(std::string_view utf8, std::size_t start, std::size_t length) {
  return base::Utf16Substr(utf8, start, length);
}

std::string Utf16Substr(std::string_view utf8, Utf16Range range) {
  return base::Utf16Substr(utf8, range.location, range.length);
}

std::optional<std::string> DecodeGb18030(std::span<const uint8_t> bytes) {
  iconv_t cd = iconv_open("UTF-8", "GB18030");
  // iconv_open reports failure as -1 cast to the handle type, not as null, and then there is
  // nothing to close.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  // GB18030 takes at least one byte per character and UTF-8 at most four.
  out.resize(bytes.size() * 4 + 4);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
  std::size_t inLeft = bytes.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  const std::size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
  const bool ok = r != static_cast<std::size_t>(-1) && inLeft == 0;
  iconv_close(cd);
  if (!ok) return std::nullopt;
  // iconv lowers outLeft by what it wrote. Four input bytes holding "中国" get a buffer of 20, leave
  // 14 and keep 6.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace platform::phone
