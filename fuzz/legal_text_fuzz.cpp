// Legal texts from outside: any bytes become rich text without reading past the end (links and
// attachments only on units that exist), and the image split gives at most its cap of addresses,
// none holding a quote or a line break; taking "jpg" out never lengthens a text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "accountsdk/compliance/protocol_texts.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const auto picture =
      platform::phone::Image::Filled({2, 2}, 1, platform::phone::Color::WhiteColor());
  const auto rich = platform::phone::AttributedString::FromHtml(
      text, [](const std::string& src) { return src.size() % 2 == 0 ? picture : nullptr; });
  for (const auto& run : rich.Runs()) {
    if (run.range.End() > rich.Length()) __builtin_trap();
  }
  if (rich.LinkAt(rich.Length()).has_value()) __builtin_trap();
  for (const auto& attachment : rich.Attachments()) {
    if (!attachment || !attachment->image) __builtin_trap();
  }
  const auto addresses = accountsdk::ProtocolTexts::ImageAddresses(text);
  if (addresses.size() > accountsdk::ProtocolTexts::kMaxImages) __builtin_trap();
  for (const std::string& a : addresses) {
    if (a.find('"') != std::string::npos || a.find('\n') != std::string::npos) __builtin_trap();
  }
  if (accountsdk::ProtocolTexts::RemoveJpg(std::string(text)).size() > size) __builtin_trap();
  return 0;
}
