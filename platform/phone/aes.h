#pragma once

// AES-128 with PKCS#7 padding, in CBC and ECB mode, on OpenSSL 3. The layer holds no key: the
// caller passes the key bytes (the SDK reads its key from the settings).
//
//   std::optional<Bytes> c = AesCbcEncrypt(key, iv, plain);
//   std::optional<Bytes> p = AesCbcDecrypt(key, iv, *c);   // nothing for bad length or padding

#include <cstdint>
#include <optional>
#include <span>

#include "platform/phone/types.h"

namespace platform::phone {

using AesKey = std::span<const uint8_t, 16>;
using AesIv = std::span<const uint8_t, 16>;

std::optional<Bytes> AesCbcEncrypt(AesKey key, AesIv iv, std::span<const uint8_t> plain);
std::optional<Bytes> AesCbcDecrypt(AesKey key, AesIv iv, std::span<const uint8_t> cipher);
std::optional<Bytes> AesEcbEncrypt(AesKey key, std::span<const uint8_t> plain);
std::optional<Bytes> AesEcbDecrypt(AesKey key, std::span<const uint8_t> cipher);

}  // namespace platform::phone
