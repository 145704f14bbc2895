#pragma once

// SealedBox: a store's bytes sealed at rest with authenticated encryption (AES-256-GCM, a fresh
// random nonce per seal), so that the file holds none of its secrets and any change to it is
// found. The purpose, a fixed text of the store ("online login record"), is bound into the
// seal: bytes sealed for one store do not open as another's, even under the same key.
//
// The sealed form, 44 bytes more than the plain:
//   "DPSEAL01"   8 bytes: the form and its version
//   key id       8 bytes: SealingKey::id() of the key that sealed it
//   nonce       12 bytes
//   ciphertext   as long as the plain bytes
//   tag         16 bytes
// The first 28 bytes and the purpose are the authenticated data.
//
//   std::vector<uint8_t> sealed = base::SealedBox::Seal(plain, key, "keychain items");
//   if (base::SealedBox::IsSealed(bytes)) {
//     auto id = base::SealedBox::KeyIdOf(bytes);            // which key to find
//     auto plain = base::SealedBox::Open(bytes, key, "keychain items", &error);
//   }
//
// A reader of outside bytes: Open checks every length before it reads, and fails with a reason
// for bytes too short, of another form, of another key or altered.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/sealing/sealing_key.h"

namespace base {

class SealedBox {
 public:
  static constexpr std::string_view kMagic = "DPSEAL01";
  static constexpr std::size_t kNonceSize = 12;
  static constexpr std::size_t kTagSize = 16;
  static constexpr std::size_t kHeaderSize = kMagic.size() + sizeof(SealingKey::Id) + kNonceSize;
  static constexpr std::size_t kOverhead = kHeaderSize + kTagSize;

  // Whether the bytes start as a sealed form does (plain stores written before never do).
  static bool IsSealed(std::span<const uint8_t> bytes);
  // The id of the key that sealed the bytes; nothing when they are not a whole sealed form.
  static std::optional<SealingKey::Id> KeyIdOf(std::span<const uint8_t> bytes);

  // Throws std::runtime_error when the cipher or the random source fails.
  static std::vector<uint8_t> Seal(std::span<const uint8_t> plain, const SealingKey& key,
                                   std::string_view purpose);
  // The plain bytes; nothing (with `error` set) when the bytes are not sealed, were sealed with
  // another key or for another purpose, or were altered.
  static std::optional<std::vector<uint8_t>> Open(std::span<const uint8_t> sealed,
                                                  const SealingKey& key, std::string_view purpose,
                                                  std::string* error = nullptr);

  // Overwrites and empties plain bytes once they are no longer needed, so that no freed memory
  // keeps the secrets.
  static void Wipe(std::vector<uint8_t>& plain);
  static void Wipe(std::string& plain);
};

}  // namespace base
