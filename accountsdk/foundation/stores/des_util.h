#pragma once

// The SDK's DES service: single DES, ECB, PKCS#7, keyed by the first 8 bytes of the key text's
// UTF-8 form (zero-padded), hexadecimal text. Callers pass the DES-key setting
// (SdkSettings::DesKey). The online configuration and the password field of the login and
// registration requests use it. Stateless; any thread.
//
//   std::optional<std::string> hex = DESUtil::EncryptUseDES(password, *SdkSettings::DesKey());
//
// The first form of each direction works in a 10,240-byte buffer and falls back to the "long"
// form with 40,960 bytes; plain texts of more than 40,952 bytes cannot be encrypted.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

class DESUtil {
 public:
  static constexpr std::size_t kShortBufferBytes = 10'240;
  static constexpr std::size_t kLongBufferBytes = 40'960;

  // Lower-case hex of the cipher text; on failure logs "DES加密失败" and tries the long form.
  static std::optional<std::string> EncryptUseDES(std::string_view text,
                                                  const platform::phone::Secret& key);
  // Nothing (after logging "DES加密失败") when the cipher text would exceed 40,960 bytes.
  static std::optional<std::string> EncryptUseDESWithLongLength(std::string_view text,
                                                                const platform::phone::Secret& key);
  // "" for an absent text; a failure, or a result that is no text or empty, tries the long form.
  static std::optional<std::string> DecryptUseDES(std::optional<std::string_view> hex,
                                                  const platform::phone::Secret& key);
  // "" for an absent text; nothing on failure or when the plain bytes are not UTF-8.
  static std::optional<std::string> DecryptUseDESWithLongLength(std::optional<std::string_view> hex,
                                                                const platform::phone::Secret& key);
  // Two hex digits (either case) per byte; nothing for an odd length or any other character.
  static std::optional<platform::phone::Bytes> DataWithHexString(std::string_view text);
};

}  // namespace accountsdk
