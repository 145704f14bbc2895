#pragma once

// The SDK's AES service: AES-128 with the SDK's key (and IV for CBC) from the settings, PKCS#7
// padding, Base64 text. The encrypted JSON exchanges and the replies' "data" members use it.
// Stateless; any thread.
//
//   std::string body = AESUtil::AesEncryptDic({{"phone", "13800000000"}});   // "" on failure
//   platform::phone::Value data = AESUtil::AesDecryptDic(reply["data"]);      // {} on failure
//
// Failures come back as values, never exceptions: the empty text, the empty dictionary or list,
// or nothing. No failure ever hands back the plain text: an exchange must not send a request
// whose body came back empty.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/phone/types.h"

namespace accountsdk {

class AESUtil {
 public:
  // JSON of a dictionary (compact), AES-128-CBC, Base64; "" for anything but a dictionary, or
  // when the key settings are missing.
  static std::string AesEncryptDic(const platform::phone::Value& value);
  // Base64 → AES-128-CBC → JSON object; {} on any failure, for empty plain bytes, or for JSON
  // that is not an object (top-level scalars are read, then refused).
  static platform::phone::Value AesDecryptDic(std::optional<std::string_view> text);
  // The same, but nothing on any failure: an empty object stays apart from a text that does
  // not open.
  static std::optional<platform::phone::Value> AesDecryptObject(
      std::optional<std::string_view> text);
  // UTF-8 bytes, AES-128-ECB (key only), Base64; nothing on failure.
  static std::optional<std::string> AesEncrypt(std::string_view text);
  // Base64 → AES-128-ECB → UTF-8 text; nothing on failure or when the bytes are not UTF-8.
  static std::optional<std::string> AesDecrypt(std::optional<std::string_view> text);
  // Base64 → AES-128-ECB → JSON list; [] on failure or for JSON that is not a list.
  static platform::phone::Value AesDecryptArray(std::optional<std::string_view> text);

  // Base64 with "=" padding and no line breaks; "" for no bytes.
  static std::string Base64EncodedStringFrom(std::span<const uint8_t> bytes);
  // The SDK's lenient Base64 reading: white space and "=" are skipped wherever they stand; any
  // other character outside the alphabet, a text that is not ASCII, or a last group of one
  // character give nothing. Nothing for an absent text, no bytes for an empty one.
  static std::optional<platform::phone::Bytes> DataWithBase64EncodedString(
      std::optional<std::string_view> text);
};

}  // namespace accountsdk
