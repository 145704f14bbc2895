// The Base64 and hex readers over arbitrary text: the phone layer's strict decoder, the SDK's
// lenient one and the SDK's hex reader refuse or decode, and what they decode encodes back.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "platform/phone/codecs.h"
#include "platform/phone/digests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto strict = platform::phone::Base64DecodeStrict(text)) {
    if (platform::phone::Base64Encode(*strict) != text) __builtin_trap();
    // Canonical text is also lenient text.
    if (accountsdk::AESUtil::DataWithBase64EncodedString(text) != strict) __builtin_trap();
  }
  if (const auto lenient = accountsdk::AESUtil::DataWithBase64EncodedString(text)) {
    const auto again = platform::phone::Base64DecodeStrict(platform::phone::Base64Encode(*lenient));
    if (!again || *again != *lenient) __builtin_trap();
  }
  if (const auto hex = accountsdk::DESUtil::DataWithHexString(text)) {
    if (hex->size() * 2 != size) __builtin_trap();
    if (accountsdk::DESUtil::DataWithHexString(platform::phone::HexUpper(*hex)) != hex) {
      __builtin_trap();
    }
  }
  return 0;
}
